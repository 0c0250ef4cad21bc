// The edit's operations on its event list at the cursor: text lines,
// defaults, removals.
#include <cstring>

#include "game/app/CKruEditData.h"

namespace {

bool IsLine(int32_t line) { return line >= 0 && line < kEditTextLines; }

// An id of -1 is what PutTextLine looks for as a free line. Colour and flag are left alone, since
// the next text to take the line overwrites both.
void FreeLine(CKruEditEventList& events, int32_t line) {
  if (!IsLine(line)) return;
  events.textIds[line] = -1;
  std::memset(events.texts[line], 0, sizeof(events.texts[line]));
}

// The line's colour and flag, when the line is one of the table's.
void ReadLine(const CKruEditEventList& events, int32_t line, int32_t* colour, uint8_t* flag) {
  if (!IsLine(line)) return;
  if (colour != nullptr) *colour = events.textColours[line];
  if (flag != nullptr) *flag = events.textFlags[line];
}

}  // namespace

// The second argument tells whether the edit has a second singer; -1 in modules[1] means there is
// none.
int32_t CKruEditData::PutDefaultEvent(int32_t kind) { return chart_.events.PutDefault(kind, chart_.modules[1] != -1); }

// The line index goes into a local first, so that colour and flag can be read even when the caller
// passes null for line.
int32_t CKruEditData::GetTextAtCursor(int32_t* line, int32_t* span, int32_t* colour, uint8_t* flag) const {
  const int32_t slot = MeasureStartSlot(cursorMeasure_) + cursorSlot_;
  int32_t found = -1;
  if (chart_.events.GetTextEvent(&found, span, slot) == 0) return 0;
  if (line != nullptr) *line = found;
  ReadLine(chart_.events, found, colour, flag);
  return 1;
}

int32_t CKruEditData::GetTextInEffect(int32_t* line, int32_t* span, int32_t* colour, uint8_t* flag) const {
  const int32_t slot = MeasureStartSlot(cursorMeasure_) + cursorSlot_;
  int32_t found = -1;
  if (chart_.events.GetLastTextEvent(&found, span, slot, nullptr) == 0) return 0;
  if (line != nullptr) *line = found;
  ReadLine(chart_.events, found, colour, flag);
  return 1;
}

// The line number has to be read before the event goes, because the event is what says which line
// the slot shows. If Remove fails, the line stays taken by the event that still uses it.
int32_t CKruEditData::RemoveTextAtCursor() {
  const int32_t slot = MeasureStartSlot(cursorMeasure_) + cursorSlot_;
  int32_t line = -1;
  if (chart_.events.GetTextEvent(&line, nullptr, slot) == 0) return 0;
  if (chart_.events.Remove(kEventText, slot) == 0) return 0;
  FreeLine(chart_.events, line);
  return 1;
}

// The old text at the cursor is removed first, which can free the very line the search then takes;
// it stays removed even when this answers 0.
int32_t CKruEditData::PutTextLine(const char* text, int32_t span, int32_t colour, uint8_t flag) {
  CKruEditEventList& events = chart_.events;
  RemoveTextAtCursor();
  int32_t line = 0;
  while (line < kEditTextLines && events.textIds[line] != -1) ++line;
  if (line == kEditTextLines) return 0;
  events.textIds[line] = line;
  std::memset(events.texts[line], 0, sizeof(events.texts[line]));
  // Cuts the text to kEditTextLineBytes - 1 bytes, so the zero fill leaves a terminator.
  if (text != nullptr) std::memcpy(events.texts[line], text, strnlen(text, kEditTextLineBytes - 1));
  events.textColours[line] = colour;
  events.textFlags[line] = flag;
  const int32_t slot = MeasureStartSlot(cursorMeasure_) + cursorSlot_;
  if (events.PutTextEvent(line, span, slot) != 0) return 1;
  // No room for the event: a line that no event shows would stay taken
  // for good, so give it back.
  FreeLine(events, line);
  return 0;
}

bool CKruEditData::SlotInSpan(int32_t measure, int32_t slotInMeasure) const {
  const int32_t slot = MeasureStartSlot(measure) + slotInMeasure;
  int32_t span = 0;
  int32_t found = -1;
  if (chart_.events.GetLastTextEvent(nullptr, &span, slot, &found) == 0) return false;
  return slot - found < span;
}

void CKruEditData::RemoveKindFromMeasure(int32_t kind, int32_t measure) {
  for (int32_t slot = MeasureStartSlot(measure); slot < kEditPlaneSlots; ++slot) chart_.events.Remove(kind, slot);
}

void CKruEditData::RemoveHoldNotes() {
  CKruEditEventList& events = chart_.events;
  for (int32_t hit = 0; hit < kEditPlaneSlots; ++hit) {
    if (!events.HasEvent(hit, kEventNote)) continue;
    int32_t type = 12;
    int32_t hold = 0;
    events.GetNote(&type, nullptr, nullptr, nullptr, &hold, hit);
    // Only hold types with no length are removed; a hold with its length set stays. The start
    // values 12 and 0 keep an unread note in place.
    if (type >= 8 && type <= 11 && hold == 0) events.Remove(kEventNote, hit);
  }
}
