/*
 * Brings up the display and window, then draws cleared frames until the requested count is reached
 * or an exit is asked for. runFrames reads the pad script first, so an unreadable script ends the
 * run before any window opens. The exit callback and the loop share one flag, tested between
 * frames, so a frame that has begun is always finished.
 */
#include "game/app/FrameLoop.h"

#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/io/igWindow.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/context/VideoModeRecord.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/math/igVec4f.h"
#include "platform/ctrl/padScript.h"
#include "platform/display/display.h"
#include "platform/kernel/callback.h"
#include "platform/power/exit.h"

namespace {

using Gap::Core::igMetaObject;
using Gap::Core::igWindow;

// Set by the exit callback, which runs in the frame loop's vertical-blank
// waits.
bool gExitRequested = false;

// Only raises the flag; runClearedFrames leaves its loop at the next test.
int onExitRequest(int, int, void*) {
  gExitRequested = true;
  return 0;
}

void startDisplay(const CommandLine& line) {
  platform::display::Settings settings;
  if (line.headless) {
    settings.pacing = platform::display::Pacing::kLockStep;
    settings.window = false;
    settings.captureFrames = line.captureBlanks;
  }
  platform::display::start(settings);
}

}  // namespace

Gap::Gfx::igVisualContext* openScreen(const CommandLine& line) {
  startDisplay(line);
  // A failed creation gives a negative id, which is not registered; the run goes on without exit
  // requests.
  const SceUID exitCallback = sceKernelCreateCallback("koru2 exit", &onExitRequest, nullptr);
  if (exitCallback > 0) sceKernelRegisterExitCallback(exitCallback);
  Gap::Gfx::igRegisterGfxLibraries();

  auto* window = static_cast<igWindow*>(igMetaObject::createInstance(igWindow::getClassMeta()));
  if (!window || !window->open("koru2", 480, 272)) {
    std::fprintf(stderr, "koru2: the window cannot be opened\n");
    return nullptr;
  }
  Gap::Gfx::igVisualContext* context = window->getVisualContext();
  Gap::Gfx::VideoModeRecord mode{};
  mode.refreshRate = 30.0f;
  // Two vertical blanks per frame: about 60 blanks a second give the 30 frames set above.
  mode.swapInterval = 2;
  context->setVideoMode(mode);
  return context;
}

void runClearedFrames(Gap::Gfx::igVisualContext* context, const CommandLine& line,
                      platform::ctrl::PadScriptPlayer* pad) {
  context->setClearColor(Gap::Math::igVec4f(0.0f, 0.0f, 0.0f, 1.0f));
  // A count of 0 means no limit; with 3, frames 0, 1 and 2 are drawn.
  for (unsigned int frame = 0; (line.frames == 0 || frame < line.frames) && !gExitRequested; ++frame) {
    // The script's input is set before the frame begins, so it belongs to this frame's number.
    if (pad) pad->playFrame(frame);
    context->beginScene();
    context->clear(3);
    context->endScene();
  }
  if (line.headless) {
    // The last frame needs its vertical blanks to be shown (and captured).
    for (int blank = 0; blank < 4; ++blank) sceDisplayWaitVblankStart();
  }
}

int runFrames(const CommandLine& line) {
  platform::ctrl::PadScript script;
  if (!line.padScript.empty()) {
    std::string error;
    if (!platform::ctrl::loadPadScript(line.padScript, script, error)) {
      std::fprintf(stderr, "koru2: pad script %s\n", error.c_str());
      return 2;
    }
  }
  Gap::Gfx::igVisualContext* context = openScreen(line);
  if (!context) return 1;
  platform::ctrl::PadScriptPlayer pad(std::move(script));
  // The player exists even without a script, but null is passed then, so no scripted input is
  // played.
  runClearedFrames(context, line, line.padScript.empty() ? nullptr : &pad);
  return 0;
}
