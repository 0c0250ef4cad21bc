// The rules of the note entry page, apart from its sprites: which note a
// face button writes, what a press does to the note at the cursor, and how
// a hold note is begun, stretched along the bar and finished. Slots are
// absolute unless named "in measure"; every write goes through the edit
// data's note operations.
#pragma once

#include <cstdint>

#include "game/edit/menus/EditMeasurePatterns.h"

class CKruEditData;

// The entry page's list items.
enum NoteEntryItem : int32_t { kEntrySingle = 0, kEntryDouble = 1, kEntryHold = 2, kEntryUndo = 3, kEntryDone = 4 };

// A hold note covers 2 to 80 slots (its span; CEditNoteMenu::kMaxHoldSpan)
// and is stored with length span - 1.
inline constexpr int32_t kHoldSpanMin = 2;

// The type a face button (pad index 6 TRIANGLE, 7 CIRCLE, 8 CROSS, 9
// SQUARE) writes on the single, double or hold item; -1 for any other
// item or button.
int32_t EntryNoteType(int32_t item, int32_t button);

// What a press did to the edit.
enum class EntryResult : int32_t {
  kNothing,  // nothing may be done here
  kRefused,  // no room for a note: sound 5
  kRemoved,  // the same button took its note away again
  kPut,      // a note was written (or a hold begun)
};

// The notes of a measure's slots (set B or D of the menu): `has[i]` and
// `notes[i]` for slot i; cells past the measure's end have none.
void ReadMeasureNotes(const CKruEditData& edit, int32_t measure, NoteRecord notes[8], uint8_t has[8]);
// Puts a measure back as `notes`/`has` recorded it: the recorded notes are
// written again, every other note of the measure is removed.
void RestoreMeasureNotes(CKruEditData& edit, int32_t measure, const NoteRecord notes[8], const uint8_t has[8]);

// A single or double note of `type` at the cursor. The same type there is
// removed; another note is replaced and keeps its place and angle; a new
// note takes the slot's default place (the first button preset's record).
// `noteCost` words beyond the reserve are needed to write.
EntryResult PutEntryNote(CKruEditData& edit, int32_t type, int32_t noteCost);

// Whether a hold may begin at `slot`: a slot follows it in the song's 600
// measures and holds no note.
bool CanBeginHold(const CKruEditData& edit, int32_t slot);
// Begins a hold of `holdType` at the cursor (assumes CanBeginHold): a hold
// of the same type there is removed; otherwise its start is written with
// length 0 at the place of the note it replaces, or the slot's default
// place, which `start` receives (set C's record of the slot).
EntryResult BeginHoldNote(CKruEditData& edit, int32_t holdType, int32_t noteCost, NoteRecord* start);
// Writes the finished hold: `span` slots from `start` at the start
// record's place, the default angle of its slot.
void FinishHoldNote(CKruEditData& edit, int32_t holdType, int32_t start, int32_t span, const NoteRecord& startRecord);

// R: the new end when the cursor has stepped a measure on to `target`:
// just before the first note from start + 2 to the target, and never more
// than 80 slots from the start.
int32_t HoldEndForward(const CKruEditData& edit, int32_t start, int32_t target);
// L: the new end when the cursor has stepped a measure back from `oldEnd`
// to `target`: the target while it lies after the start; else the old end
// when that is on the measure of start + 1, else start + 1.
int32_t HoldEndBack(const CKruEditData& edit, int32_t start, int32_t oldEnd, int32_t target);

// One frame of the span's blink: the alpha moves 25 a frame between 0 and
// 255, down while not rising.
void StepBlink(int32_t* alpha, uint8_t* rising);
