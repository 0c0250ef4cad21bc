// The catalogue's mode function, entered from the hub's shift; it always
// returns to the hub.
#pragma once

#include "game/app/ModeSlots.h"

// Phase 0 allocates the scene object from the game pool (a full pool sends
// the record back to the hub) and runs its load once a frame with the clock
// paused; the frame after the load is done starts phase 1, which updates
// the scene until it has finished; phase 2 gives back what the scene took,
// destroys it and installs MyRoomScene in the same record.
void CatalogueScene(ModeRecord* record);
