// The program's screen: the window with its rendering context, and the
// frames drawn into it.
#pragma once

#include "game/app/CommandLine.h"

namespace Gap::Gfx {
class igVisualContext;
}
namespace platform::ctrl {
class PadScriptPlayer;
}

// Starts the display (in lock step without a window when headless, with the
// frames to capture), registers the graphics classes, opens the window,
// whose rendering context is made and configured, and sets 30 frames a
// second. Answers the window's context, null when the window cannot be
// opened.
Gap::Gfx::igVisualContext* openScreen(const CommandLine& line);
// Runs the frames of `line` through `context`: the pad script's buttons of
// the frame (frames count from 0), begin, clear colour and depth to black,
// end; headless, then waits the vertical blanks that show the last.
void runClearedFrames(Gap::Gfx::igVisualContext* context, const CommandLine& line,
                      platform::ctrl::PadScriptPlayer* pad = nullptr);
// Reads the pad script, openScreen, then runClearedFrames. Answers 0; 1 when
// the window cannot be opened; 2 when the pad script cannot be read (the
// reason, with its line, goes to the standard error).
int runFrames(const CommandLine& line);
