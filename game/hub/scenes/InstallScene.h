// The title scene's mode function. Until the title itself exists it only
// plays the opening movie: it resets the game data, plays movie 0 (a fresh
// press of START, CIRCLE or CROSS stops it), closes the movie player once
// the movie has ended and hands its record back to the boot mode.
#pragma once

#include "game/app/ModeSlots.h"

// Phase 0 resets the game data and starts the movie (a movie that cannot be
// opened or started counts as ended); phase 1 waits for its end; phase 2
// installs BootMode in the same record (phase 0, step 0, active 1).
void InstallScene(ModeRecord* record);
