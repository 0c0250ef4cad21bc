// The frame buffer the display shows and its conversion to RGB.
#pragma once

#include <cstdint>
#include <vector>

namespace platform::display {

constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 272;

struct Frame {
  uint32_t address = 0;  // console address of the top-left pixel; 0: nothing shown (black)
  int width = 512;       // pixels from one row to the next
  int format = 3;        // 0 = 565, 1 = 5551, 2 = 4444, 3 = 8888
};

// Bytes from the first to past the last visible pixel of a frame.
uint32_t frameBytes(int width, int format);
// The frame's top-left pixel in this process; null when nothing is shown
// (address 0) or the frame does not lie wholly inside console memory.
const void* framePixels(const Frame& frame);
// The screen's 480 x 272 pixels as packed RGB; black where nothing is shown.
void frameToRgb(const Frame& frame, std::vector<uint8_t>& rgb);

}  // namespace platform::display
