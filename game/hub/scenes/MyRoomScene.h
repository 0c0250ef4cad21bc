// The hub's mode function. The hub itself arrives with its own scenes; until
// then a mode that hands over to it asks the program to end.
#pragma once

#include "game/app/ModeSlots.h"

// Phase 0 reports that the hub is not there yet, asks the system to end the
// program and frees its record.
void MyRoomScene(ModeRecord* record);
