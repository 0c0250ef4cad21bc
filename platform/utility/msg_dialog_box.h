// What the message dialog shows over the program's picture: our own box, a
// panel in the middle of the screen with a frame and a bar for its button.
#pragma once

#include "platform/display/frame.h"

namespace platform::utility {

// The box in screen pixels.
struct MsgDialogBoxRect {
  int x;
  int y;
  int width;
  int height;
};
constexpr MsgDialogBoxRect kMsgDialogBox{80, 76, 320, 120};

// Draws the box opaque over `frame` (drawing it again changes nothing); the
// rest of the frame stays as it is. The frame's frameBytes(width, format)
// bytes from its address must be writable.
void drawMsgDialogBox(const display::Frame& frame);

}  // namespace platform::utility
