/*
 * Decides what a button press on the entry page does to the chart and carries it out through the
 * edit data, keeping no state of its own. A single or double note takes one call. A hold takes
 * several: CanBeginHold, then BeginHoldNote, which writes a start of length 0 and hands out its
 * record, then HoldEndForward and HoldEndBack, which only compute an end, and last FinishHoldNote,
 * which writes the length. ReadMeasureNotes and RestoreMeasureNotes form a pair around one
 * measure's records and flags.
 */
#include "game/edit/menus/EditNoteEntryRules.h"

#include "game/app/CKruEditData.h"
#include "game/app/EditChart.h"
#include "game/edit/menus/CEditNoteMenu.h"

namespace {

// The preset whose records give a slot's default place: x = 156 + 24 slot,
// y = 48, angle -170.
constexpr int32_t kDefaultPlaceEntry = kEditArrangementPatterns;

constexpr int32_t kButtonTriangle = 6;
constexpr int32_t kButtonSquare = 9;
// Single, double and hold types of TRIANGLE, CIRCLE, CROSS, SQUARE.
constexpr int32_t kEntryTypes[3][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}};

// The slot after the song's last: no note may be hit there.
int32_t SongEndSlot(const CKruEditData& edit) { return edit.MeasureStartSlot(kEditMeasures); }

bool HasNote(const CKruEditData& edit, int32_t slot) { return edit.GetEventList()->HasEvent(slot, kEventNote) != 0; }

const NoteRecord& DefaultPlace(int32_t slotInMeasure) {
  return GetMeasurePattern(kDefaultPlaceEntry)[slotInMeasure >= 0 && slotInMeasure < 8 ? slotInMeasure : 0];
}

}  // namespace

// The item picks the row and the button the column: hold (2) with CROSS (8) reads
// kEntryTypes[2][2], type 10.
int32_t EntryNoteType(int32_t item, int32_t button) {
  if (item < kEntrySingle || item > kEntryHold || button < kButtonTriangle || button > kButtonSquare) return -1;
  return kEntryTypes[item][button - kButtonTriangle];
}

// The slot count is tested first, so in a short measure the cells past its end do not pick up
// notes of the next measure.
void ReadMeasureNotes(const CKruEditData& edit, int32_t measure, NoteRecord notes[8], uint8_t has[8]) {
  const int32_t first = edit.MeasureStartSlot(measure);
  const int32_t slots = edit.SlotsInMeasure(measure);
  const CKruEditEventList& list = *edit.GetEventList();
  for (int32_t i = 0; i < 8; ++i) {
    NoteRecord& n = notes[i];
    has[i] = i < slots && list.HasEvent(first + i, kEventNote) != 0 &&
             list.GetNote(&n.type, &n.x, &n.y, &n.angle, &n.holdLength, first + i) != 0;
  }
}

// The cursor has to walk over the slots because removal works at the cursor; its old place is
// saved first and set again at the end.
void RestoreMeasureNotes(CKruEditData& edit, int32_t measure, const NoteRecord notes[8], const uint8_t has[8]) {
  const int32_t cursorMeasure = edit.GetCursorMeasure();
  const int32_t cursorSlot = edit.GetCursorSlot();
  const int32_t slots = edit.SlotsInMeasure(measure);
  edit.SetCursorMeasure(measure);
  for (int32_t i = 0; i < slots && i < 8; ++i) {
    edit.SetCursorSlot(i);
    if (has[i] != 0) {
      edit.PutNote(notes[i].type, notes[i].holdLength, -1, notes[i].x, notes[i].y, notes[i].angle);
    } else {
      edit.RemoveNoteAtCursor();
    }
  }
  edit.SetCursorMeasure(cursorMeasure);
  edit.SetCursorSlot(cursorSlot);
}

EntryResult PutEntryNote(CKruEditData& edit, int32_t type, int32_t noteCost) {
  NoteRecord note = DefaultPlace(edit.GetCursorSlot());
  int32_t oldType = -1;
  // Removal comes before the room check, so it still works when the chart is full.
  if (edit.GetNoteAtCursor(&oldType, &note.x, &note.y, &note.angle, &note.holdLength) && oldType == type) {
    edit.RemoveNoteAtCursor();
    return EntryResult::kRemoved;
  }
  // Also a replacement needs the room of a new note.
  if (edit.GetFreeEventWords() < noteCost) return EntryResult::kRefused;
  // Length 0 is written even over a hold, which so becomes a plain note at the same place.
  return edit.PutNote(type, 0, -1, note.x, note.y, note.angle) != 0 ? EntryResult::kPut : EntryResult::kRefused;
}

bool CanBeginHold(const CKruEditData& edit, int32_t slot) {
  return slot + 1 < SongEndSlot(edit) && !HasNote(edit, slot + 1);
}

EntryResult BeginHoldNote(CKruEditData& edit, int32_t holdType, int32_t noteCost, NoteRecord* start) {
  NoteRecord note = DefaultPlace(edit.GetCursorSlot());
  int32_t oldType = -1;
  if (edit.GetNoteAtCursor(&oldType, &note.x, &note.y, &note.angle, &note.holdLength) && oldType == holdType) {
    edit.RemoveNoteAtCursor();
    return EntryResult::kRemoved;
  }
  if (edit.GetFreeEventWords() < noteCost) return EntryResult::kRefused;
  // The lookup may have left a replaced hold's length in the record, so type and length are set
  // anew before the caller receives it.
  note.type = holdType;
  note.holdLength = 0;
  *start = note;
  return edit.PutNote(holdType, 0, -1, note.x, note.y, note.angle) != 0 ? EntryResult::kPut : EntryResult::kRefused;
}

// The length leaves out the first slot: a span of 2 is stored as 1. The angle is the default one,
// not the start record's.
void FinishHoldNote(CKruEditData& edit, int32_t holdType, int32_t start, int32_t span, const NoteRecord& startRecord) {
  int32_t slotInMeasure = 0;
  edit.SlotToMeasure(start, &slotInMeasure);
  const float angle = DefaultPlace(slotInMeasure).angle;
  edit.PutNote(holdType, span - 1, start, startRecord.x, startRecord.y, angle);
}

// The search skips start + 1, which CanBeginHold found free. With start 10 and target 25, a note
// at 20 gives end 19; with target 95 and no note, the limit of 80 slots gives end 89.
int32_t HoldEndForward(const CKruEditData& edit, int32_t start, int32_t target) {
  int32_t end = target;
  for (int32_t s = start + 2; s <= target; ++s) {
    if (HasNote(edit, s)) {
      end = s - 1;
      break;
    }
  }
  if (end - start + 1 > CEditNoteMenu::kMaxHoldSpan) end = start + CEditNoteMenu::kMaxHoldSpan - 1;
  return end;
}

// With measures of 8 slots counted from 0: start 14, old end 18 and target 10 give 15, as 18 lies
// a measure after 15. Start 16, old end 20 and target 12 keep 20, since 17 is in the same measure.
int32_t HoldEndBack(const CKruEditData& edit, int32_t start, int32_t oldEnd, int32_t target) {
  if (target > start) return target;
  if (edit.SlotToMeasure(oldEnd, nullptr) == edit.SlotToMeasure(start + 1, nullptr)) return oldEnd;
  return start + 1;
}

// From 255 ten steps reach 5 and the eleventh is held at 0, where the direction turns; the way up
// takes eleven frames too.
void StepBlink(int32_t* alpha, uint8_t* rising) {
  *alpha += *rising != 0 ? 25 : -25;
  if (*alpha <= 0) {
    *alpha = 0;
    *rising = 1;
  } else if (*alpha > 254) {
    *alpha = 255;
    *rising = 0;
  }
}
