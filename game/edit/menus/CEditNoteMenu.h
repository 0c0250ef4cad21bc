// The note menu: the edit screen's component in which the player writes
// the chart. Only what the main edit screen asks of it for its notes row
// is here so far.
#pragma once

#include <cstdint>

class CKruEditData;

class CEditNoteMenu {
 public:
  // Whether the main edit screen's notes row marks the measure: never
  // measure 0; otherwise a slot of the measure holds an event of the note
  // plane (a note or a bonus-section marker) or starts the bonus section.
  static bool HasNotesInMeasure(const CKruEditData& edit, int32_t measure);
};
