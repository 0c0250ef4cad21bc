// The engine started as the game starts it (game/app/EngineStart.cpp): the
// game's memory sizes, its default settings text read as "corvane.ini" and
// the pools that text configures, so that a bench measures the game's own
// pools. Once per program; the bench links game/app/EngineStart.cpp
// (tools/bench/CMakeLists.txt).
#pragma once

#include "game/app/EngineStart.h"

inline bool startEngineAsTheGame() {
  static const bool started = startEngineCore();
  return started;
}
