// The camera menu's rules: which category may open or take a paste at the
// cursor, span ends and length steps, the blink and the effect speed. No
// sprites, sound or pad here.
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/edit/menus/CEditCameraMenu.h"

namespace {

// Cameras and texts cover a run of slots; the rules treat stages and effects as events on a single
// slot.
bool IsSpanItem(int32_t item) { return item == CEditCameraMenu::kItemCamera || item == CEditCameraMenu::kItemText; }

// The slot a span of `length` slots from `start` ends on; a length of 0
// ends where it starts.
int32_t SpanLastSlot(int32_t start, int32_t length) { return start + (length > 0 ? length - 1 : 0); }

}  // namespace

// An item without an event kind gives a negative kind and counts as having no event.
bool CEditCameraMenu::HasCategoryEvent(const CKruEditData& edit, int32_t item) {
  const int32_t kind = GetCategoryKind(item);
  return kind >= 0 && edit.GetEventList()->HasEvent(edit.GetCursorAbsoluteSlot(), kind) != 0;
}

// This length is the event's size in words of the event list, to be held against
// GetFreeEventWords; it has nothing to do with how many slots a span covers.
int32_t CEditCameraMenu::GetCategoryLength(int32_t item) {
  const int32_t kind = GetCategoryKind(item);
  return kind >= 0 ? CKruEditEventList::KindLength(kind) : 0;
}

bool CEditCameraMenu::HasRoomForCategory(const CKruEditData& edit, int32_t item) {
  // The kind is tested on its own because an item without one has length 0, which would always
  // seem to fit. An exact fit is enough: 6 free words take an event of 6.
  return GetCategoryKind(item) >= 0 && edit.GetFreeEventWords() >= GetCategoryLength(item);
}

// Does not tell a span's first slot from the later ones; callers combine it with HasCategoryEvent
// for that.
bool CEditCameraMenu::IsCoveredBySpan(const CKruEditData& edit, int32_t item) {
  const int32_t measure = edit.GetCursorMeasure();
  const int32_t slot = edit.GetCursorSlot();
  if (item == kItemCamera) return edit.IsInCameraSpan(measure, slot);
  if (item == kItemText) return edit.SlotInSpan(measure, slot);
  return false;
}

int32_t CEditCameraMenu::TextLinesInUse(const CKruEditData& edit) {
  int32_t used = 0;
  // An id of -1 marks a free text line.
  for (int32_t id : edit.GetEventList()->textIds) used += id != -1 ? 1 : 0;
  return used;
}

// Gives the lowest free line, or -1 when all are taken; Refresh passes that -1 on into the working
// text.
int32_t CEditCameraMenu::FirstFreeTextLine(const CKruEditData& edit) {
  const CKruEditEventList& events = *edit.GetEventList();
  for (int32_t line = 0; line < kEditTextLines; ++line) {
    if (events.textIds[line] == -1) return line;
  }
  return -1;
}

bool CEditCameraMenu::CanOpenCategory(const CKruEditData& edit, int32_t item) {
  if (GetCategoryKind(item) < 0) return false;
  const bool here = HasCategoryEvent(edit, item);
  // An existing event opens even when the list is full, since room is only asked for where a new
  // one would be added.
  if (!IsSpanItem(item)) return here || HasRoomForCategory(edit, item);
  // Inside a span only its first slot opens; a free slot needs room (and a
  // free text line).
  if (IsCoveredBySpan(edit, item)) return here;
  return HasRoomForCategory(edit, item) && (item != kItemText || TextLinesInUse(edit) < kEditTextLines);
}

// A paste needs the same category as the copy and free words for the event, even where an event
// already stands. The remaining tests concern spans and text lines.
bool CEditCameraMenu::MayPaste(const CKruEditData& edit, bool filled, int32_t copiedItem, int32_t extent,
                               int32_t item) {
  if (!filled || item != copiedItem || !HasRoomForCategory(edit, item)) return false;
  const bool here = HasCategoryEvent(edit, item);
  if (IsSpanItem(item)) {
    // A span may be pasted onto the first slot of another, but not into its middle.
    if (IsCoveredBySpan(edit, item) && !here) return false;
    // The copied span has to end before the next event of its kind: with 8 slots to go an extent
    // of 8 fits and 9 is refused.
    if (edit.SlotsToNextEvent(GetCategoryKind(item)) < extent) return false;
  }
  // Only a text on a slot without one needs a free text line.
  return item != kItemText || here || TextLinesInUse(edit) < kEditTextLines;
}

// `count` is the number of slots to move on, not a length, so callers pass length - 1. With
// 16-slot measures, slot 14 of the measure starting at 32 and a count of 3 give absolute slot 49,
// which is slot 1 of the next measure.
CEditCameraMenu::SlotPlace CEditCameraMenu::SpanEnd(const CKruEditData& edit, int32_t count, int32_t measure,
                                                    int32_t slot) {
  SlotPlace end{};
  end.measure = edit.SlotToMeasure(edit.MeasureStartSlot(measure) + slot + count, &end.slot);
  return end;
}

// `start` is an absolute slot and the lengths are in slots. A key that cannot move the end returns
// `length` unchanged, which StepLength takes as nothing to do.
int32_t CEditCameraMenu::StepLengthValue(const CKruEditData& edit, int32_t start, int32_t length, int32_t key,
                                         int32_t minimum, int32_t maximum) {
  switch (key) {
    case kLengthRight:
      return length + 1 > maximum ? maximum : length + 1;
    case kLengthLeft:
      return length - 1 < minimum ? length : length - 1;
    case kLengthR: {
      // The end takes the same column of the next measure (or its last
      // slot), within the longest length.
      const int32_t end = SpanLastSlot(start, length);
      const int32_t measure = edit.SlotToMeasure(end, nullptr);
      // Once the end lies in the measure where the longest span would end, R does nothing; it does
      // not jump to the maximum.
      if (measure == edit.SlotToMeasure(start + maximum - 1, nullptr)) return length;
      const int32_t next = edit.StepSlotByMeasure(end, 1);
      if (next < 0) return length;
      // With 16-slot measures, start 4 and length 8 end on slot 11; one measure on is 27, so the
      // length becomes 24.
      const int32_t grown = next - start + 1;
      return grown > maximum ? maximum : grown;
    }
    case kLengthL: {
      const int32_t end = SpanLastSlot(start, length);
      // An end in the starting measure has no earlier measure to go to.
      if (edit.SlotToMeasure(end, nullptr) == edit.SlotToMeasure(start, nullptr)) return length;
      const int32_t back = edit.StepSlotByMeasure(end, -1);
      if (back < 0) return length;
      // The step back can land before the start: start 10 and length 8 end on 17, which goes back
      // to 1 and gives -8, so the minimum is used.
      const int32_t shrunk = back - start + 1;
      return shrunk < minimum ? minimum : shrunk;
    }
    default:
      return length;
  }
}

// Direction 0 fades out, anything else fades in. From 255 the tenth call reaches 5 and the
// eleventh is held at 0 and turns round; the way up also takes eleven calls, as 250 + 25 is held
// at 255.
void CEditCameraMenu::StepBlink(int32_t* alpha, int32_t* direction) {
  *alpha += *direction == 0 ? -25 : 25;
  if (*alpha <= 0) {
    *alpha = 0;
    *direction = 1;
  } else if (*alpha > 254) {
    *alpha = 255;
    *direction = 0;
  }
}

// Steps by 1, or by 5 once the button has been held for kFastStepSeconds, and stays within 0 and
// kMaxEffectSpeed: 3 less 5 gives 0.
int32_t CEditCameraMenu::StepEffectSpeed(int32_t percent, int32_t direction, float held) {
  const int32_t step = held >= kFastStepSeconds ? 5 : 1;
  const int32_t next = percent + (direction < 0 ? -step : step);
  return next < 0 ? 0 : next > kMaxEffectSpeed ? kMaxEffectSpeed : next;
}

// The limits are in slots, while DrawSpanLine prints half of that: 19 shows as 9.5 and 20 as 10.0.
// Each extra digit takes away one space, which keeps the line's width steady.
const char* CEditCameraMenu::SpanLinePad(int32_t length) {
  if (length < 20) return "   ";
  if (length < 200) return "  ";
  if (length < 2000) return " ";
  return "";
}

void CEditCameraMenu::ClearTextRecord(TextRecord* record) { *record = TextRecord{}; }

// The buffer is zeroed first and at most kTextBytes - 1 bytes are copied, so the result ends in a
// zero even if the source does not. Source and destination must be different records, or the text
// is wiped before it is read.
void CEditCameraMenu::CopyTextRecord(TextRecord* destination, const TextRecord& source) {
  std::memset(destination->text, 0, sizeof destination->text);
  std::memcpy(destination->text, source.text, strnlen(source.text, kTextBytes - 1));
  destination->line = source.line;
  destination->length = source.length;
  destination->colour = source.colour;
  destination->flag = source.flag;
}

// A colour number outside the table gives the first entry, white.
CEditCameraMenu::TextColour CEditCameraMenu::TextColourOf(int32_t colour) {
  static constexpr TextColour kColours[kTextColours] = {
      {1.0f, 1.0f, 1.0f},     {1.0f, 0.847f, 0.114f}, {1.0f, 0.114f, 0.29f}, {0.0f, 0.773f, 0.165f},
      {0.114f, 0.482f, 1.0f}, {1.0f, 0.396f, 0.098f}, {1.0f, 0.184f, 0.78f}, {0.0f, 0.0f, 0.0f}};
  return colour >= 0 && colour < kTextColours ? kColours[colour] : kColours[0];
}
