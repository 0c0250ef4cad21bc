// Edit mode's mode function: from its start menu it sets an edit play type
// (6 to 9), lends its session's play scene and enters the play mode, which
// returns here. Until edit mode exists a mode that hands over to it asks the
// program to end.
#pragma once

#include "game/app/ModeSlots.h"

// Phase 0 reports that edit mode is not there yet, asks the system to end
// the program and frees its record.
void EditModeEntry(ModeRecord* record);
