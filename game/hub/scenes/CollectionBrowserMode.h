// The collection browser's mode function: the picture gallery, entered from
// the room's visual library and from the staff roll (which the browser
// offers as picture 1); it leaves to the room or to the staff roll.
#pragma once

#include "game/app/ModeSlots.h"

// Phase 0 fades to white, makes the browser (from the game pool; nothing
// happens while the pool is full), loads it with the application clock
// paused, waits a second, starts the music and fades in; phase 1 updates
// and draws the browser until it has finished, then shows the loading
// indicator and fades the music out; phase 2 gives back what the browser
// took, destroys it, restores the pad's repeat interval and installs the
// successor the browser chose, all in one frame.
void CollectionBrowserMode(ModeRecord* record);
