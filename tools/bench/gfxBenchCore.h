// The engine as the graphics benchmarks need it: the Core started quietly
// and the graphics classes registered, once per run.
#pragma once

#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/igGfxLibrary.h"

inline void startGfxBenchCore() {
  static const bool started = [] {
    Gap::Core::igSetStdOutEcho(false);
    Gap::Core::igInitializeCore(Gap::Core::kCoreHeaderVersion);
    Gap::Gfx::igRegisterGfxLibraries();
    return true;
  }();
  (void)started;
}
