// The room mode: the player visits one singer's room. Phase 0 runs the
// room's staged set-up with the application clock paused, phase 1 the room
// until it is left, phase 2 tears it down, asks the hub to save, shows the
// loading indicator and installs the successor (the hub unless changed).
#pragma once

#include "game/app/ModeSlots.h"

namespace LumisongRoom {

void RoomMode(ModeRecord* record);

}  // namespace LumisongRoom
