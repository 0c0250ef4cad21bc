/*
 * Checks how igVec4f turns four float components into a 32-bit colour word and back under each
 * layout number. Packing is tested for byte order, limits and rounding, unpacking for its division
 * by 255, and the last test runs both in turn over all byte values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/igVec4f.h"

namespace {

using namespace Gap::Math;

TEST(igColorPackingTest, LayoutsPlaceTheBytes) {
  const igVec4f color{1.0f, 0.0f, 128.0f / 255.0f, 64.0f / 255.0f};  // R 255, G 0, B 128, A 64
  struct Case {
    int layout;
    uint32_t word;
  };
  // From the top byte down, layout 0 is R G B A, 1 is A B G R, 2 is B G R A and 6 is A R G B.
  // Layouts 3 and 4 drop alpha and leave the top byte zero; 5 and 7 pack to 0.
  const Case cases[] = {{0, 0xff008040u}, {1, 0x408000ffu}, {2, 0x8000ff40u}, {3, 0x00ff0080u},
                        {4, 0x008000ffu}, {5, 0u},          {6, 0x40ff0080u}, {7, 0u}};
  for (const Case& c : cases) EXPECT_EQ(igVec4f::packColor(color, c.layout), c.word) << c.layout;
}

TEST(igColorPackingTest, ComponentsAreLimitedAndRounded) {
  // Bytes from the top A, B, G, R: 255, 0, 128, 255.
  EXPECT_EQ(igVec4f::packColor({1.2f, 0.5f, -0.1f, 1.0f}, 1), 0xff0080ffu);
  // A NaN component packs as 255, not 0.
  EXPECT_EQ(igVec4f::packColor({NAN, 0.0f, 0.0f, 0.0f}, 0), 0xff000000u);
  // x 255 + 0.5 truncated: 0.498 x 255 = 126.99 rounds up, 0.496 x 255 = 126.48 down.
  EXPECT_EQ(igVec4f::packColor({0.498f, 0.496f, 0.0f, 0.0f}, 0), 0x7f7e0000u);
}

TEST(igColorPackingTest, UnpackDividesBy255) {
  struct Case {
    int layout;
    uint32_t word;
    float r, g, b, a;
  };
  // In layouts 3 and 4 the top byte 0xff is ignored and alpha reads as 0.
  const Case cases[] = {{0, 0x01020304u, 1, 2, 3, 4}, {1, 0x01020304u, 4, 3, 2, 1}, {2, 0x01020304u, 3, 2, 1, 4},
                        {3, 0xff020304u, 2, 3, 4, 0}, {4, 0xff020304u, 4, 3, 2, 0}, {6, 0x01020304u, 2, 3, 4, 1}};
  for (const Case& c : cases) {
    igVec4f color;
    igVec4f::unpackColor(color, c.layout, c.word);
    EXPECT_EQ(color.x, c.r / 255.0f) << c.layout;
    EXPECT_EQ(color.y, c.g / 255.0f) << c.layout;
    EXPECT_EQ(color.z, c.b / 255.0f) << c.layout;
    EXPECT_EQ(color.w, c.a / 255.0f) << c.layout;
  }
  // Unpacking with one of these layouts leaves the colour as it was.
  for (int layout : {5, 7, -1}) {
    igVec4f color{0.25f, 0.5f, 0.75f, 1.0f};
    igVec4f::unpackColor(color, layout, 0xffffffffu);
    EXPECT_EQ(color.x, 0.25f);
    EXPECT_EQ(color.w, 1.0f);
  }
}

TEST(igColorPackingTest, EveryByteSurvivesARoundTrip) {
  for (uint32_t byte = 0; byte < 256; ++byte) {
    igVec4f color;
    // The product repeats the byte in all four places, 0x7f giving 0x7f7f7f7f, so each component
    // meets each value.
    igVec4f::unpackColor(color, 1, byte * 0x01010101u);
    EXPECT_EQ(igVec4f::packColor(color, 1), byte * 0x01010101u) << byte;
  }
}

}  // namespace
