// The scenes of the new-game path that other scenes enter.
#pragma once

#include "game/app/ModeSlots.h"

void SystemDataScene(ModeRecord*);
