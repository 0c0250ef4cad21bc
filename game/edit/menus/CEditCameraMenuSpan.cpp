// The strip of the cursor measure's slots with the event marks of a
// category, the refresh after a change, and the span tools of the camera
// and text pages: the span line, the blinking span and the length editor.
#include <cstring>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/screens/EditMeasureBar.h"
#include "game/edit/screens/EditSlotColours.h"
#include "game/edit/screens/EditTimeDisplay.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace {

constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
// Frames of the marks (set slot 0, a zero-length event set slot 3).
constexpr int32_t kEventFrame = 35;
constexpr int32_t kCopiedFrame = 36;
// For the slots of a span after its first one.
constexpr int32_t kCoveredFrame = 43;
// For the columns past the last slot of a measure shorter than the strip.
constexpr int32_t kOutsideFrame = 41;
constexpr int32_t kZeroLengthFrame = 40;

ui::CSpriteManager& Sprites() { return ui::GetSpriteManager(); }

void PlaySound(int32_t id) { GetSoundManager().PlaySe(id, 0); }

// The length of the event of `kind` at absolute slot `slot` (a camera
// move's duration, a text line's length); -1 for the other kinds.
int32_t EventLength(const CKruEditData& edit, int32_t kind, int32_t slot) {
  // Not 0, because DrawEventMarks takes 0 as a real zero-length event and gives it a mark of its
  // own.
  int32_t length = -1;
  if (kind == kEventCamera) {
    edit.GetEventList()->GetCamera(&length, nullptr, nullptr, nullptr, nullptr, nullptr, slot);
  } else if (kind == kEventText) {
    int32_t line = 0;
    edit.GetEventList()->GetTextEvent(&line, &length, slot);
  }
  return length;
}

// Like IsCoveredBySpan, but by event kind and for a given slot, so the strip can ask about each
// column and not just the cursor.
bool CoveredAt(const CKruEditData& edit, int32_t kind, int32_t measure, int32_t slot) {
  if (kind == kEventCamera) return edit.IsInCameraSpan(measure, slot);
  if (kind == kEventText) return edit.SlotInSpan(measure, slot);
  return false;
}

}  // namespace

// Each flag redraws one part: `marks` the strip and the text preview, `values` the events in
// effect at the cursor, `bar` the measure number, the time and the name plate.
void CEditCameraMenu::Refresh(int32_t item, bool marks, bool values, bool bar) {
  const int32_t measure = edit->GetCursorMeasure();
  if (marks) {
    // The columns are 26 apart from x 134, so column 3 puts the cursor at 212.
    Sprites().SetPosition(kGroup, kColumnCursorSprite, 134.0f + 26.0f * static_cast<float>(column), 230.0f);
    // An item out of range uses the label of item 0, frame 10.
    Sprites().SetFrame(kGroup, kLabelSprite, 3, 10 + (item >= 0 && item < kItems ? item : 0));
    DrawEventMarks(GetCategoryKind(item));
    // Done on the top page only; on any other page a refresh leaves the working text as it is.
    if (item == kItemText && state == kStateTop) {
      // The text line over the cursor, for the top page's preview.
      ClearTextRecord(&workingText);
      int32_t line = -1;
      int32_t length = 0;
      int32_t colour = 0;
      uint8_t flag = 0;
      // The cursor has to be inside a text's span as well as have a text in effect, and the line
      // number is checked before it is used as an index.
      if (edit->SlotInSpan(measure, edit->GetCursorSlot()) && edit->GetTextInEffect(&line, &length, &colour, &flag) &&
          line >= 0 && line < kEditTextLines) {
        std::memcpy(workingText.text, edit->GetEventList()->texts[line], kTextBytes);
        // The whole buffer was copied as it stood, so its end is set by hand.
        workingText.text[kTextBytes - 1] = '\0';
        workingText.line = line;
        workingText.length = length;
        workingText.colour = colour;
        workingText.flag = flag;
      } else {
        // With no text here the record is set up for a new one: the first free line, or -1 if
        // there is none, and a length of one slot.
        workingText.line = FirstFreeTextLine(*edit);
        workingText.length = 1;
      }
    }
  }
  if (values) session->ApplyEventsAtCursor(true, true, true, true, true, false);
  if (!bar) return;
  DrawMeasureNumber(session, -1, 0);
  DrawTimeDisplay(session, measure, edit->GetCursorSlot(), 1, 1, 268, 202);
  // Null means there is nothing to name and hides the plate. An empty string is different: the
  // event exists but its catalogue row was not found, and the plate shows blank.
  const char* name = nullptr;
  if (state == kStateTop) {
    if (item == kItemCamera) {
      int32_t duration = 0;
      int32_t preset = 0;
      if (edit->GetCameraAtCursor(&duration, nullptr, nullptr, nullptr, nullptr, &preset)) {
        // A camera without a preset is shown with the user shot text.
        name = preset == static_cast<int32_t>(kEditNoPreset) ? edit::GetEditText(edit::kEditTextCameraUserShot)
                                                             : CameraPresetName(preset);
      }
    } else if (item == kItemStage) {
      int32_t slot = -1;
      if (edit->GetStageSetAtCursor(&slot)) {
        const stage::StageCatalogueRow* row = edit->GetStageEntry(slot);
        name = row != nullptr ? row->name : "";
      }
    } else if (item == kItemEffect) {
      int32_t slot = -1;
      float speed = 0.0f;
      if (edit->GetStageEffectAtCursor(&slot, &speed)) {
        const stage::EffectCatalogueRow* row = slot == -1 ? nullptr : edit->GetEffectEntry(slot);
        // An effect event with slot -1 is still an event and gets the no-effect text, whereas a
        // cursor without an effect event leaves the name null.
        name = slot == -1 ? edit::GetEditText(edit::kEditTextCameraNoEffect) : row != nullptr ? row->name : "";
      }
    }
  }
  Sprites().SetVisible(kGroup, kNamePlateSprite, name != nullptr ? 1 : 0);
  if (name != nullptr) ScreenPrintf(306, 58, "%s", name);
}

// Later steps override earlier ones in each column: the mark is hidden, then set for an event or a
// covered slot, and last replaced by the copied mark. On the way the cursor's column also sets the
// session's pending cost.
void CEditCameraMenu::DrawEventMarks(int32_t kind) {
  const int32_t measure = edit->GetCursorMeasure();
  const int32_t first = edit->MeasureStartSlot(measure);
  const int32_t slots = SlotsInCursorMeasure();
  const CKruEditEventList& events = *edit->GetEventList();
  // In words of the event list, not in slots.
  const int32_t cost = CKruEditEventList::KindLength(kind);
  for (int32_t i = 0; i < kColumns; ++i) {
    const int32_t head = kHeadSprites + i;
    const int32_t mark = kMarkSprites + i;
    if (i >= slots) {
      // Columns past the measure's end lose their colour and number, and skip the event tests, as
      // their absolute slots belong to the next measure.
      const EditSlotColour& plain = SlotColour(0);
      Sprites().SetColor(kGroup, head, plain.r, plain.g, plain.b, 255);
      Sprites().SetVisible(kGroup, kSlotNumberSprites + i, 0);
      Sprites().SetFrame(kGroup, mark, 0, kOutsideFrame);
      Sprites().SetVisible(kGroup, mark, 1);
      continue;
    }
    const EditSlotColour& c = SlotColour(edit->MeasureSlotFlag(measure, i));
    Sprites().SetColor(kGroup, head, c.r, c.g, c.b, 255);
    Sprites().SetVisible(kGroup, head, 1);
    Sprites().SetVisible(kGroup, kSlotNumberSprites + i, 1);
    // Hidden first, or a mark from the previous measure or category would stay on a slot that has
    // none now.
    Sprites().SetVisible(kGroup, mark, 0);
    const bool here = kind >= 0 && events.HasEvent(first + i, kind) != 0;
    // A slot with its own event is not counted as covered, so a span's first slot keeps the event
    // mark.
    const bool covered = !here && CoveredAt(*edit, kind, measure, i);
    if (here) {
      if (EventLength(*edit, kind, first + i) == 0) {
        Sprites().SetFrame(kGroup, mark, 3, kZeroLengthFrame);
      } else {
        Sprites().SetFrame(kGroup, mark, 0, kEventFrame);
      }
      Sprites().SetVisible(kGroup, mark, 1);
    } else if (covered) {
      Sprites().SetFrame(kGroup, mark, 0, kCoveredFrame);
      Sprites().SetVisible(kGroup, mark, 1);
    }
    // The kind and measure must match as well as the slot, so the mark shows only in the category
    // and measure that were copied from.
    if (clipboard.filled != 0 && clipboard.kind == kind && clipboard.measure == measure && clipboard.slot == i) {
      Sprites().SetFrame(kGroup, mark, 0, kCopiedFrame);
      Sprites().SetVisible(kGroup, mark, 1);
    }
    if (i == column) {
      // Where an event stands or covers the slot, its cost counts as freed and used: a cost of 6
      // frees 6 and uses 6, for no change. On an empty slot nothing is freed and 6 are used.
      session->SetPendingCostFreed(here || covered ? cost : 0);
      session->SetPendingCostUsed(cost);
    }
  }
}

// Works from startMeasure and startSlot, not from the cursor, which may stand at the span's end.
void CEditCameraMenu::DrawSpanLine(int32_t length, bool on) {
  ui::CUiContext::ShowRect(kLineRect, on ? 1 : 0);
  if (!on) return;
  const SlotPlace end = SpanEnd(*edit, length <= 1 ? 0 : length - 1, startMeasure, startSlot);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  // Measures are printed from 1 and slots as half steps from 1: slot 0 shows as 1.0, slot 1 as
  // 1.5, and a length of 3 as 1.5.
  ScreenPrintf(5, 175, edit::GetEditText(edit::kEditTextCameraSpanLine), startMeasure + 1,
               static_cast<double>(startSlot + 2) / 2.0, end.measure + 1, static_cast<double>(end.slot + 2) / 2.0,
               SpanLinePad(length), static_cast<double>(length) / 2.0);
}

// Advances the blink by one step per call. The strip shows a single measure, and the columns are
// worked out for the one where the span ends, which is where MoveCursorToSpanEnd puts the cursor.
void CEditCameraMenu::BlinkSpan(int32_t length) {
  StepBlink(&blinkAlpha, &blinkDirection);
  const int32_t start = edit->MeasureStartSlot(startMeasure) + startSlot;
  int32_t last = 0;
  const int32_t endMeasure = edit->SlotToMeasure(start + (length > 0 ? length - 1 : 0), &last);
  // A span from an earlier measure fills this one from column 0. With 16-slot measures, start slot
  // 12 and length 8 end on slot 3 of the next measure, so columns 0 to 3 blink.
  const int32_t from = endMeasure == startMeasure ? startSlot : 0;
  for (int32_t i = 0; i < kColumns; ++i) {
    // The other columns go back to full alpha, so a slot that has left the span does not stay half
    // faded.
    const int32_t alpha = i >= from && i <= last ? blinkAlpha : 255;
    Sprites().SetColorNoShow(kGroup, kMarkSprites + i, 255, 255, 255, alpha);
  }
}

// Takes one key per call, in the order tested, and returns true only if the length changed. SQUARE
// toggles the music and returns false, as the span stays the same.
bool CEditCameraMenu::StepLength(int32_t* length, int32_t minimum, int32_t maximum, LengthWriter write) {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return false;
  int32_t key = -1;
  if (pad->IsRepeated(kPadRight)) {
    key = kLengthRight;
  } else if (pad->IsRepeated(kPadLeft)) {
    key = kLengthLeft;
  } else if (pad->IsRepeated(kPadR)) {
    key = kLengthR;
  } else if (pad->IsRepeated(kPadL)) {
    key = kLengthL;
  } else if (pad->IsPressed(kPadSquare)) {
    ToggleMusic();
    return false;
  }
  if (key < 0) return false;
  const int32_t start = edit->MeasureStartSlot(startMeasure) + startSlot;
  const int32_t next = StepLengthValue(*edit, start, *length, key, minimum, maximum);
  // At a limit there is no sound and nothing is written.
  if (next == *length) return false;
  PlaySound(2);
  *length = next;
  // The writer takes no arguments, so the new length must be stored and the cursor put back on the
  // span's first slot before it runs; otherwise it would find the cursor at the old end.
  // Afterwards the cursor moves to the new end.
  edit->SetCursorMeasure(startMeasure);
  edit->SetCursorSlot(startSlot);
  (this->*write)();
  MoveCursorToSpanEnd(next);
  return true;
}

void CEditCameraMenu::MoveCursorToSpanEnd(int32_t length) {
  // Lengths 0 and 1 both end on the starting slot.
  const SlotPlace end = SpanEnd(*edit, length <= 1 ? 0 : length - 1, startMeasure, startSlot);
  // An end past the last measure leaves the cursor and column where they are.
  if (end.measure > kLastMeasure) return;
  edit->SetCursorMeasure(end.measure);
  edit->SetCursorSlot(end.slot);
  // The column follows the cursor slot, since Refresh places the column cursor by it.
  column = end.slot;
}
