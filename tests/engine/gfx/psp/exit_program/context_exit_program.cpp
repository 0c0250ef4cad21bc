// A program that igPSPVisualContextExit_test runs many times: it configures
// a console rendering context on the display as it starts by itself (in
// real time, with a window when SDL can open one), draws frames while the
// display's thread shows them, and ends as its argument says:
//
//   return     returns from main, the context still configured
//   release    releases the context, then returns from main
//   exit-game  ends through sceKernelExitGame
//
// Exit status 0; 2 for a bad argument, 3 when the context cannot be made or
// configured. Prints "window" or "no window" first.
#include <cstdio>
#include <cstring>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/RenderDestinationDesc.h"
#include "engine/gfx/context/VideoModeRecord.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igVec4f.h"
#include "platform/display/display.h"
#include "platform/power/exit.h"
#include "tests/engine/math/igMathTestCore.h"

using namespace Gap;

int main(int argc, char** argv) {
  const char* ending = argc == 2 ? argv[1] : "";
  if (std::strcmp(ending, "return") != 0 && std::strcmp(ending, "release") != 0 &&
      std::strcmp(ending, "exit-game") != 0) {
    std::fprintf(stderr, "usage: %s return|release|exit-game\n", argv[0]);
    return 2;
  }
  Math::testing::igStartMathTestCore();
  Gfx::igRegisterGfxLibraries();
  auto* context =
      static_cast<Gfx::igVisualContext*>(Core::igMetaObject::createInstance(Gfx::igVisualContext::getClassMeta()));
  if (!context) return 3;
  const Gfx::RenderDestinationDesc screen{
      Gfx::IG_GFX_RENDERDESTINATION_DOUBLE_BUFFERED_VISUAL, 480, 272, 24, 8, 16, 0, 1.0f};
  context->createRenderDestination(&screen);
  Gfx::VideoModeRecord mode{};
  mode.refreshRate = 30.0f;
  mode.swapInterval = 2;
  context->setVideoMode(mode);
  if (context->configure(nullptr) != 0) return 3;
  std::printf("%s\n", platform::display::hasWindow() ? "window" : "no window");

  context->setClearColor(Math::igVec4f(0.0f, 0.5f, 1.0f, 1.0f));
  for (int frame = 0; frame < 4; ++frame) {
    context->beginScene();
    context->clear(3);
    context->endScene();
  }
  if (std::strcmp(ending, "exit-game") == 0) sceKernelExitGame();
  if (std::strcmp(ending, "release") == 0) context->release();
  return 0;
}
