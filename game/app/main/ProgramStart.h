// The start every program built on the game makes before its first frame:
// the game itself and the tools that run the game's frames.
#pragma once

#include "game/app/main/CommandLine.h"

// Makes SIGTERM and SIGINT end the program through its exit callback
// (platform/power/signals.h), maps the line's device roots (before anything
// opens a file), starts the host (display, sound), registers the exit,
// power and disc callbacks, sets the system language, starts the engine
// core as the game sets it up and binds the game's pools. False when a
// windowed run gets no window a screen shows, or when the engine core does
// not stand; the program then ends with status 1.
bool startProgram(const CommandLine& line);
