// The engine as the graphics benchmarks need it: the Core started quietly
// and the graphics classes registered, once per run; the console context
// configured for the screen.
#pragma once

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igInitializeCore.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/context/RenderDestinationDesc.h"
#include "engine/gfx/context/VideoModeRecord.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "platform/display/display.h"

inline void startGfxBenchCore() {
  static const bool started = [] {
    Gap::Core::igSetStdOutEcho(false);
    Gap::Core::igInitializeCore(Gap::Core::kCoreHeaderVersion);
    Gap::Gfx::igRegisterGfxLibraries();
    return true;
  }();
  (void)started;
}

// A new console context configured for the 480 x 272 double-buffered screen
// at 30 frames a second, the display started without a window; the caller
// owns it. The Core must be started.
inline Gap::Gfx::igPSPVisualContext* newBenchScreenContext() {
  using namespace Gap::Gfx;
  platform::display::Settings display;
  display.pacing = platform::display::Pacing::kLockStep;
  display.window = false;
  platform::display::start(display);
  auto* made =
      static_cast<igPSPVisualContext*>(Gap::Core::igMetaObject::createInstance(igVisualContext::getClassMeta()));
  const RenderDestinationDesc screen{IG_GFX_RENDERDESTINATION_DOUBLE_BUFFERED_VISUAL, 480, 272, 24, 8, 16, 0, 1.0f};
  made->createRenderDestination(&screen);
  VideoModeRecord mode{};
  mode.refreshRate = 30.0f;
  mode.swapInterval = 2;
  made->setVideoMode(mode);
  made->configure(nullptr);
  return made;
}
