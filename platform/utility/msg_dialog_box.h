// What the message dialog shows over the program's picture: our own box, a
// panel in the middle of the screen with a frame, the dialog's message and
// a bar for its button.
#pragma once

#include <string>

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
// Where the message stands: 12-pixel characters on 14-pixel lines, each line
// centred; what does not fit is cut.
constexpr MsgDialogBoxRect kMsgDialogTextArea{90, 84, 300, 84};
constexpr int kMsgDialogTextSize = 12;
constexpr int kMsgDialogLineHeight = 14;

// The message the box shows from now on: UTF-8 (a malformed sequence and a
// character the font lacks show as "?"), "\n" starts a line, a line too long for the area breaks after
// its last space, or between characters when it has none. Rendered here once
// through platform/font; without the font the box shows no text.
void setMsgDialogBoxText(const std::string& utf8);

// Draws the box and its message opaque over `frame` (drawing it again
// changes nothing); the rest of the frame stays as it is. The frame's
// frameBytes(width, format) bytes from its address must be writable.
void drawMsgDialogBox(const display::Frame& frame);

}  // namespace platform::utility
