// The program's screen: the window with its rendering context, and the
// frames drawn into it.
#pragma once

#include "game/app/CommandLine.h"

namespace Gap::Gfx {
class igVisualContext;
}

// Starts the display (in lock step without a window when headless, with the
// frames to capture), registers the graphics classes, opens the window,
// whose rendering context is made and configured, and sets 30 frames a
// second. Answers the window's context, null when the window cannot be
// opened.
Gap::Gfx::igVisualContext* openScreen(const CommandLine& line);
// Runs the frames of `line` through `context`: begin, clear colour and depth
// to black, end; headless, then waits the vertical blanks that show the last.
void runClearedFrames(Gap::Gfx::igVisualContext* context, const CommandLine& line);
// openScreen, then runClearedFrames. Answers 0, or 1 when the window cannot
// be opened.
int runFrames(const CommandLine& line);
