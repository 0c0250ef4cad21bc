// The title scene's mode function (the scene itself is CInstallScene).
#pragma once

#include "game/app/ModeSlots.h"

// Phase 0 makes the scene object on first use (it is kept across a demo
// play) and runs its load with the application clock paused; phase 1 runs
// its update handler until it has finished; phase 2 starts the chosen demo
// in the play mode, or destroys the scene and installs its successor.
void InstallScene(ModeRecord* record);
