// Where the display's frames go: a window, or PNG files of chosen frames.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/frame.h"

namespace platform::display {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // The frame shown after vertical blank `vcount`. Calls come one at a time.
  // `newFrame` is false when neither a frame buffer nor the overlay was set
  // since the last call (the first call after a start is new): the picture
  // is then the one shown last time.
  virtual void show(const Frame& frame, unsigned int vcount, bool newFrame) = 0;
};

// A window of 480 x 272 pixels times `scale` through SDL, or null when none
// can be opened (no display, or SDL fails; the reason goes to stderr). Closing
// it asks the program to exit (platform/power/exit.h).
std::unique_ptr<Presenter> openWindow(int scale);
// True when the last window opened is SDL's off-screen or dummy window
// taken for want of a display, not asked for through SDL_VIDEODRIVER.
bool openedWindowUnseen();
// What the window's connection calls when its display has gone (the X server
// ended): the display carries on without the window, which nothing may touch
// again, and the program is asked to end with status 1. Does not return.
[[noreturn]] void windowSystemLost();

// Releases all SDL holds (SDL_Quit), once no window is open any more: what
// SDL set up for the windows is undone before the program ends.
void closeWindowSystem();
// Frees what SDL keeps for the calling thread (its error text, say); a
// thread that showed frames calls it before it ends, as SDL keeps it only
// for the threads SDL itself started.
void releaseWindowThread();

// Writes the frames shown after the given vertical blanks as RGB PNG files
// "frame-NNNNNN.png" (the blank's number) into `directory`.
std::unique_ptr<Presenter> captureFrames(std::string directory, std::vector<unsigned int> vcounts);

}  // namespace platform::display
