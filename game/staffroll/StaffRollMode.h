// The staff roll, shown after the last song unlock. Until it exists a mode
// that hands over to it asks the program to end.
#pragma once

#include "game/app/ModeSlots.h"

// Phase 0 reports that the staff roll is not there yet, asks the system to
// end the program and frees its record.
void StaffRollMode(ModeRecord* record);
