// A frame a whole-program run captured, read back for assertions of what
// must be on screen: pixels of a colour in a box, and runs of light pixels
// along a row (printed text is at most a glyph cell wide where no text
// stands over it).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ge/raster/frame_image.h"
#include "tests/whole_program.h"

namespace koru2::testing {

struct Picture {
  std::vector<uint8_t> rgb;
  int width = 0;
  int height = 0;

  // The pixels of the box [x0, x1) x [y0, y1) within `tolerance` of the
  // colour in each channel.
  int Count(int x0, int y0, int x1, int y1, const uint8_t (&colour)[3], int tolerance = 8) const {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
        bool near = true;
        for (int c = 0; c < 3; ++c) near = near && std::abs(p[c] - colour[c]) <= tolerance;
        if (near) ++count;
      }
    }
    return count;
  }
  int CountAll(const uint8_t (&colour)[3], int tolerance = 8) const {
    return Count(0, 0, width, height, colour, tolerance);
  }
  // The longest run of pixels in row y between x0 and x1 whose channels all
  // reach `level`.
  int LongestLightRun(int y, int x0, int x1, int level = 160) const {
    int longest = 0, run = 0;
    for (int x = x0; x < x1; ++x) {
      const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
      run = p[0] >= level && p[1] >= level && p[2] >= level ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    return longest;
  }
};

inline Picture Captured(const std::string& runFolder, unsigned int blank) {
  Picture picture;
  const std::string path = runFolder + "/" + capturedFrameName(blank);
  EXPECT_TRUE(platform::ge::readRgbPng(path.c_str(), picture.rgb, picture.width, picture.height)) << path;
  return picture;
}

}  // namespace koru2::testing
