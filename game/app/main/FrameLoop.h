// The program's host side (display, sound output, and what makes a headless
// run repeat) and its frame loop.
#pragma once

#include <cstdint>

#include "game/app/RunFrame.h"
#include "game/app/main/CommandLine.h"

namespace platform::ctrl {
class PadScriptPlayer;
}
namespace platform::utility {
class DialogScriptPlayer;
}

// Headless: the microseconds the system time moves at each vertical blank
// (the console's 59.94 Hz, rounded down), the local time the real-time
// clock starts at (2026-01-01 00:00:00, seconds since 1970), and the
// wireless MAC address (locally administered).
constexpr int64_t kHeadlessBlankMicroseconds = 16683;
constexpr uint64_t kHeadlessStartTime = 1767225600;
constexpr uint8_t kHeadlessEtherAddr[6] = {0x02, 0x4B, 0x52, 0x55, 0x00, 0x01};

// Starts the display (lock step without a window when headless, with the
// frames to capture) and the sound output: one audio device in a windowed
// run; headless, the mix rendered as far as the vertical blanks have gone,
// into the line's WAV file when it names one (also finished when the program
// is ended at once). Headless, also: the system time becomes a manual clock
// moved kHeadlessBlankMicroseconds at each vertical blank, the real-time
// clock starts at kHeadlessStartTime, the MAC address is kHeadlessEtherAddr
// and the calling thread's exit requests are held until the end of their
// frame, so that a headless run repeats exactly. False, with the reason and
// how to run headless on the standard error, when a windowed run (not
// headless) gets no window that a screen shows; the sound output is then not
// started.
bool startHost(const CommandLine& line);

// Runs the frames on the program's rendering context: per frame (counted
// from 0) the pad script's changes and the dialog script's answers of the
// frame, AppUpdate, AppRender, then an exit request held during the frame
// goes to the exit callback, which ends the program; for the line's frames
// (0: until the program is ended). Headless, then waits
// the vertical blanks that show the last frame. Then finishes the sound
// output. 0; 1 with a message, nothing run, when the program has no
// rendering context (its main window was not made).
int runAppFrames(const CommandLine& line, platform::ctrl::PadScriptPlayer* pad = nullptr,
                 platform::utility::DialogScriptPlayer* dialogs = nullptr);

// Reads the pad and dialog scripts, AppInit, then runAppFrames. 2 when a
// script cannot be read (the reason, with its line, goes to the standard
// error; nothing is started); 1 when the disc cannot be read (the reason
// goes to the standard error and, in a windowed run, to the system's message
// dialog, which is shown until the player closes it; no frame of the game
// runs); else what runAppFrames answers.
int runFrames(const CommandLine& line);
