// The program-wide pool of compressed-animation contexts, which the room
// mode creates while it runs.
#pragma once

#include "engine/sg/igKeyflowContextPool.h"

namespace ui {

// Creates the pool in the game's main pool (User0), replacing any held one.
void CreateAnimContextPool();
// Drops the program's reference; the pool goes when nobody else holds it.
void ReleaseAnimContextPool();
// The held pool, or null.
Gap::Sg::igKeyflowContextPool* GetAnimContextPool();

}  // namespace ui
