// The video mode a rendering context is asked for and reports
// (igVisualContext::setVideoMode / getVideoMode).
#pragma once

#include <cstdint>

namespace Gap::Gfx {

struct VideoModeRecord {
  uint8_t firstFlag;
  uint8_t secondFlag;
  // Not read by the console's context.
  int32_t reserved0;
  int32_t reserved1;
  // Hz.
  float refreshRate;
  // Vertical blanks per frame.
  int32_t swapInterval;
  int32_t reserved2;
  int32_t reserved3;
};

static_assert(sizeof(VideoModeRecord) == 28, "two flag bytes and six words");

}  // namespace Gap::Gfx
