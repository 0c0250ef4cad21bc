// The note pattern page's write into the edit: every measure from 1 to the
// last receives the chosen pattern's two notes.
#include "game/app/CKruEditData.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/menus/EditMeasurePatterns.h"
#include "game/edit/session/CKruEditSession.h"

void CKruEditSession::ApplyNotePattern() {
  const int32_t cursor = edit->GetCursorMeasure();
  edit->RemoveKindFromMeasure(kEventNote, 0);
  const EditMeasurePattern& pattern =
      GetMeasurePattern(notePattern >= 0 && notePattern < kEditArrangementPatterns ? notePattern : 0);
  const NoteRecord* notes[2] = {&pattern[0], &pattern[3]};
  const int32_t last = edit->GetSongLengthMeasures();
  for (int32_t m = 1; m <= last && m < kEditMeasures; ++m) {
    edit->SetCursorMeasure(m);
    // The second note on the measure's middle slot: 2 in 2/4, 1 in 1/4,
    // else 4.
    const int32_t signature = edit->TimeSignatureAt(m);
    const int32_t slots[2] = {0, signature == 1 ? 2 : signature == 0 ? 1 : 4};
    const int32_t first = edit->MeasureStartSlot(m);
    for (int32_t i = 0; i < 2; ++i) {
      // The note menu's locked slots: none before absolute slot 8.
      if (CEditNoteMenu::IsLockedSlot(*edit, m, slots[i])) continue;
      const int32_t slot = first + slots[i];
      edit->PutNote(notes[i]->type, notes[i]->holdLength, slot, notes[i]->x, notes[i]->y, notes[i]->angle);
    }
  }
  edit->SetCursorMeasure(patternEntryMeasure >= 0 ? patternEntryMeasure : cursor);
  patternEntryMeasure = -1;
  reloadPending = 0;
}
