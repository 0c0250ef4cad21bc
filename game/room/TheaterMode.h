// Room mode's music-video theater: it sets play type 3 or 4, the song and
// the theater's availability words, enters the play mode and, as its
// successor, reads the theater result. Until room mode exists a mode that
// hands over to it asks the program to end.
#pragma once

#include "game/app/ModeSlots.h"

// Phase 0 reports that the theater is not there yet, asks the system to end
// the program and frees its record.
void TheaterMode(ModeRecord* record);
