// Edit mode's mode function. A fresh entry (from the hub) has the game data
// allocate the edit session and the edit, resets the edit and runs the
// session loader; an entry after an edit play goes straight back to the
// screens as they were. Then the session runs once a frame until a screen
// sets its exit choice, which decides the successor: the hub (the edit
// objects are freed) or the play mode with an edit play type.
#pragma once

#include <cstdint>

#include "game/app/ModeId.h"
#include "game/app/ModeSlots.h"

void EditModeEntry(ModeRecord* record);

// What an exit choice of the session leads to.
struct EditExitRow {
  int32_t exitCode;
  int32_t playType;  // set before the successor; 0 keeps it
  bool freeEditObjects;
  ModeId successor;
};
// The row of exit choice 1 to 5, null for any other value.
const EditExitRow* FindEditExit(int32_t exitCode);
