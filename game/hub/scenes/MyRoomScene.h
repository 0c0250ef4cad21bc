// The hub's mode function: builds the hub object in the game pool, sets it
// up with the application clock paused, runs it once a frame, and destroys
// it when a shift has chosen the next scene.
#pragma once

#include "game/app/ModeSlots.h"

// Phase 0 allocates the hub when none exists (nothing happens while the
// pool is full) and polls its set-up with the clock paused; phase 1 updates
// and draws; phase 2 frees the record, destroys the hub and installs the
// next scene in the same record (phase 0, step 0) when there is one.
void MyRoomScene(ModeRecord* record);
