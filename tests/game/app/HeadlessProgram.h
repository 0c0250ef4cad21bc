// The program started in the test's own process as main starts it, headless
// (lock-step display, manual clock), up to and including AppInit.
#pragma once

#include "game/app/AppInit.h"
#include "game/app/EngineStart.h"
#include "game/app/FrameLoop.h"
#include "game/app/MainWindow.h"

namespace Gap::Gfx {
class igVisualContext;
}

// The program's rendering context; null when a step failed.
inline Gap::Gfx::igVisualContext* StartHeadlessProgram(unsigned int frames = 1) {
  CommandLine line;
  line.headless = true;
  line.frames = frames;
  startHost(line);
  if (!startEngineCore()) return nullptr;
  bindGamePools();
  if (!AppInit()) return nullptr;
  return GetVisualContext();
}
