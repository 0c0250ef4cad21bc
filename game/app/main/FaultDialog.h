// A fault the program cannot go on from, shown to a player at a window.
#pragma once

#include <string>

// Shows `message` (UTF-8, lines split by "\n") in the system's message
// dialog over a black screen, a frame at a time on the program's rendering
// context, until the player closes it. The system's callbacks run while it
// waits, so that closing the window ends the program through its exit
// callback. Nothing happens without a rendering context.
void ShowFaultDialog(const std::string& message);
