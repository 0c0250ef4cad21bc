// The program's screen: the window with its rendering context, and the
// frames drawn into it.
#pragma once

#include "game/app/CommandLine.h"

// Starts the display (in lock step without a window when headless, with the
// frames to capture), registers the graphics classes, opens the window,
// whose rendering context is made and configured, sets 30 frames a second
// and runs the frames: begin, clear colour and depth, end. Answers 0, or 1
// when the window cannot be opened.
int runFrames(const CommandLine& line);
