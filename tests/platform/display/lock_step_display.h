// Starts the display as headless runs use it: no window, each frame shown in
// lock step with the vertical blanks the test waits.
#pragma once

#include "platform/display/display.h"

namespace display_test {

inline void startLockStepDisplay() {
  platform::display::Settings settings;
  settings.pacing = platform::display::Pacing::kLockStep;
  settings.window = false;
  platform::display::start(settings);
}

}  // namespace display_test
