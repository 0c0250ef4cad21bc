// The screen's frame scaled into a window's own 32-bit pixels: each window
// pixel shows the nearest screen pixel, converted once into the window's
// channel layout. The window keeps its picture between presents, so screen
// pixels whose colours are the ones drawn last time are not written again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/frame.h"

namespace platform::display {

// Where a window pixel keeps its three 8-bit colours; `alpha` is set in
// every pixel (the window's alpha mask: opaque; 0 without one).
struct WindowLayout {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  uint32_t alpha = 0;
  bool operator==(const WindowLayout&) const = default;
};

// The window rows [first, end) that a draw wrote; none when first == end.
struct WindowRows {
  int first = 0;
  int end = 0;
  bool empty() const { return first >= end; }
};

class FrameScaler {
 public:
  // Writes `frame` (black where nothing is shown) into the window's pixels:
  // `width` x `height` of them, rows `pitch` bytes apart. Writes only what
  // shows screen rows that differ from the last draw's (in a window of
  // twice the screen's size, only their runs of 16 pixels that differ),
  // unless the frame's format, the pixels, their size or layout changed, or
  // forget() was called; answers the span of rows written.
  WindowRows draw(const Frame& frame, const WindowLayout& layout, void* pixels, int pitch, int width, int height);
  // The window lost its picture: the next draw writes every row.
  void forget() { _keptFormat = kNothingKept; }

 private:
  static constexpr int kNothingKept = -1;
  static constexpr int kBlackKept = -2;

  // The screen's colours drawn last (as 8888, from a frame of _keptFormat),
  // or black, or nothing.
  std::vector<uint32_t> _kept;
  int _keptFormat = kNothingKept;
  // The target of the last draw.
  WindowLayout _layout;
  void* _pixels = nullptr;
  int _pitch = 0;
  int _width = 0;
  int _height = 0;
  // The screen column each window column shows.
  std::vector<uint16_t> _columns;
};

}  // namespace platform::display
