// The staff roll's mode: entered after the song whose unlock opens it, and
// from the collection's page viewer. It loads the roll, runs it until its
// ending is over, tears it down and hands over to the hub when the game
// data asks to return there, else to the page viewer.
#pragma once

#include "game/app/ModeSlots.h"

// Phase 0 allocates the scene (game pool) and polls its load, then hides
// the loading indicator; phase 1 runs and draws a frame until the roll is
// finished; phase 2 releases and frees the scene, shows the loading
// indicator and installs the successor in the same record (phase 0,
// step 0).
void StaffRollMode(ModeRecord* record);
