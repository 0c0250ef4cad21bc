// Vertex formats, fixed-point rules and the transform chain down to the pixel.
#include "platform/ge/raster/vertex.h"

#include <gtest/gtest.h>

#include "tests/platform/ge/raster/scene_support.h"

namespace platform::ge::testing {
namespace {

// Checks the byte offsets, vertex size and stride that decodeVertexType derives from a type word.
// Components lie in the order weights, texture coordinates, colour, normal, position, each
// starting at a multiple of its own element size.
TEST(GeVertex, LayoutOfEveryComponentFormat) {
  struct Case {
    uint32_t type;
    int weight, tex, color, normal, position, size, stride;
  };
  // In the row with three 8-bit weights, the weights fill bytes 0 to 2, the 16-bit uv skips to 4,
  // the 8-bit normal takes 8 to 10 and the float position skips to 12, which gives 24 bytes. The
  // size is also rounded up to the largest element: in the row with two float weights the position
  // ends at 22, but the size is 24.
  const Case cases[] = {
      {GeBench::kThroughType, 0, 0, 4, 0, 8, 16, 16},
      {1u << 7, 0, 0, 0, 0, 0, 3, 3},                                               // 8-bit position
      {1u << 7 | 1u, 0, 0, 0, 0, 2, 5, 5},                                          // 8-bit uv
      {2u << 7 | 4u << 2, 0, 0, 0, 0, 2, 8, 8},                                     // 565 colour
      {3u << 7 | 1u << 5 | 2u | 1u << 9 | 2u << 14, 0, 4, 0, 8, 12, 24, 24},        // 3 weights of 8 bits
      {2u << 7 | 2u << 5 | 6u << 2 | 3u << 9 | 1u << 14, 0, 0, 8, 10, 16, 24, 24},  // 2 float weights, 4444
      {3u << 7 | 7u << 2 | 3u, 0, 0, 8, 0, 12, 24, 24},
      {2u << 7 | 5u << 2 | 1u << 18, 0, 0, 0, 0, 2, 8, 16},    // two morph targets
      {2u << 7 | 2u << 9 | 7u << 14, 0, 0, 0, 0, 16, 22, 22},  // 8 weights of 16 bits
  };
  for (const Case& c : cases) {
    VertexFormat f = decodeVertexType(c.type);
    // An offset is compared only when the decoder reports that component, so a 0 in the table for
    // an absent one is just a filler.
    if (f.weightCount) { EXPECT_EQ(f.weightOffset, c.weight); }
    if (f.texFormat) { EXPECT_EQ(f.texOffset, c.tex) << std::hex << c.type; }
    if (f.colorFormat) { EXPECT_EQ(f.colorOffset, c.color) << std::hex << c.type; }
    if (f.normalFormat) { EXPECT_EQ(f.normalOffset, c.normal) << std::hex << c.type; }
    EXPECT_EQ(f.positionOffset, c.position) << std::hex << c.type;
    EXPECT_EQ(f.size, c.size) << std::hex << c.type;
    // The stride covers all morph targets of one vertex: two targets of 8 bytes give 16, while
    // size stays at 8.
    EXPECT_EQ(f.stride, c.stride) << std::hex << c.type;
  }
}

TEST(GeVertex, FixedPointRules) {
  // Transform mode: 8-bit weights, uv, 565 colour, normal and position.
  {
    // Two weights, since the count field holds one less than the count. The twelve bytes follow
    // each other without padding.
    VertexFormat f = decodeVertexType(1u << 9 | 1u << 14 | 1u | 4u << 2 | 1u << 5 | 1u << 7);
    const uint8_t bytes[12] = {255, 128, 128, 255, 0x1F, 0x00, 64, 0xC0, 0x81, 0x40, 0x80, 0x7F};
    // weights 255, 128 | uv 128, 255 | colour 0x001F (red) | normal 64, -64, -127 | position 64, -128, 127
    RawVertex v;
    readVertex(f, bytes, v);
    EXPECT_FLOAT_EQ(v.weights[0], 1.0f);
    // Weights divide by 255, so a full byte is exactly 1. Signed components divide by 128 instead,
    // so -128 reaches -1 but 127 stops just short of 1.
    EXPECT_FLOAT_EQ(v.weights[1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(v.u, 1.0f);  // unsigned, 7 fraction bits
    EXPECT_FLOAT_EQ(v.v, 255.0f / 128.0f);
    // Red sits in the low five bits and 31 widens to 255. A 565 colour has no alpha bits, so it
    // reads as opaque.
    EXPECT_EQ(v.color, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(v.normal[0], 0.5f);
    EXPECT_FLOAT_EQ(v.normal[1], -0.5f);
    EXPECT_FLOAT_EQ(v.normal[2], -127.0f / 128.0f);
    EXPECT_FLOAT_EQ(v.position[0], 0.5f);
    EXPECT_FLOAT_EQ(v.position[1], -1.0f);
    EXPECT_FLOAT_EQ(v.position[2], 127.0f / 128.0f);
  }
  // Transform mode, 16 bits: weights by 65535, uv unsigned with 15 fraction bits.
  {
    VertexFormat f = decodeVertexType(2u << 9 | 2u | 2u << 7);
    // Weight, u, v, x, y, z. The value 65535 appears twice because the divisors differ: as a
    // weight it is 1, as u it is almost 2.
    uint16_t words[6] = {65535, 65535, 16384, 0x8000, 0x4000, 0xC000};
    RawVertex v;
    readVertex(f, reinterpret_cast<const uint8_t*>(words), v);
    EXPECT_FLOAT_EQ(v.weights[0], 1.0f);
    EXPECT_FLOAT_EQ(v.u, 65535.0f / 32768.0f);
    EXPECT_FLOAT_EQ(v.v, 0.5f);
    EXPECT_FLOAT_EQ(v.position[0], -1.0f);
    EXPECT_FLOAT_EQ(v.position[1], 0.5f);
    EXPECT_FLOAT_EQ(v.position[2], -0.5f);
  }
  // Through mode: positions in pixels, z unsigned, texture coordinates in texels; 5551 and 4444.
  {
    VertexFormat f = decodeVertexType(1u << 23 | 2u | 5u << 2 | 2u << 7);
    // u, v, colour, x, y, z. 0xFFF6 is read as signed and gives x = -10, while the z of 65535 must
    // not turn into -1.
    uint16_t words[6] = {300, 20, 0x801F, 0xFFF6, 200, 65535};
    RawVertex v;
    readVertex(f, reinterpret_cast<const uint8_t*>(words), v);
    EXPECT_FLOAT_EQ(v.u, 300.0f);
    EXPECT_FLOAT_EQ(v.v, 20.0f);
    EXPECT_EQ(v.color, 0xFF0000FFu);
    EXPECT_FLOAT_EQ(v.position[0], -10.0f);
    EXPECT_FLOAT_EQ(v.position[1], 200.0f);
    EXPECT_FLOAT_EQ(v.position[2], 65535.0f);
    VertexFormat g = decodeVertexType(1u << 23 | 6u << 2 | 2u << 7);
    uint16_t words4444[4] = {0x80F1, 1, 2, 3};
    readVertex(g, reinterpret_cast<const uint8_t*>(words4444), v);
    // The lowest nibble is red: 0x80F1 holds red 1, green 15, blue 0 and alpha 8, and each nibble
    // is repeated to fill its byte (8 becomes 0x88).
    EXPECT_EQ(v.color, 0x8800FF11u);
  }
}

// A point drawn through world, view, projection, viewport and screen offset lands on the
// pixel computed by hand.
TEST(GeVertex, PointsLandOnTheirPixels) {
  struct Case {
    const char* name;
    Mat4 world, projection;
    float x, y, z;
    int px, py;
  };
  const Mat4 perspective = Mat4::perspective(1.0471976f, 480.0f / 272.0f, 1.0f, 100.0f);
  // The expected pixel is x = 240 + 240 * X / w and y = 136 - 136 * Y / w, fractions dropped. For
  // the first perspective row w is 8 and the projection scales X by about 0.98 and Y by 1.73, so x
  // = 240 + 29.4 and y = 136 - 29.4, which is pixel (269, 106).
  const Case cases[] = {
      {"origin", Mat4::identity(), Mat4::identity(), 0, 0, 0, 240, 136},
      {"half way up right", Mat4::identity(), Mat4::identity(), 0.5f, 0.5f, 0, 360, 68},
      {"moved by the world", Mat4::translate(0.25f, -0.25f, 0), Mat4::identity(), 0, 0, 0, 300, 170},
      {"perspective", Mat4::identity(), perspective, 1, 1, -8, 269, 106},
      {"perspective, further", Mat4::translate(0, 0, -8), perspective, -2, -1, 0, 181, 165},
  };
  for (const Case& c : cases) {
    GeBench ge;
    ge.startScreen(0xFF000000);
    emitMatrix(ge, 0x3A, c.world);
    emitMatrix(ge, 0x3C, Mat4::identity());
    emitProjection(ge, c.projection);
    ge.draw(0, std::vector<FloatVertex>{{0, 0, 0xFFFFFFFF, 0, 0, 1, c.x, c.y, c.z}}, kFloatType);
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
    // Scans the whole screen instead of probing the expected pixel, so a point drawn twice or too
    // large also fails.
    int found = 0, fx = -1, fy = -1;
    for (int y = 0; y < GeBench::kHeight; ++y) {
      for (int x = 0; x < GeBench::kWidth; ++x) {
        if (ge.pixel(x, y) != 0xFF000000u) ++found, fx = x, fy = y;
      }
    }
    EXPECT_EQ(found, 1) << c.name;
    EXPECT_EQ(fx, c.px) << c.name;
    EXPECT_EQ(fy, c.py) << c.name;
  }
  // 16-bit positions (15 fraction bits) and the screen offset in 1/16 pixels.
  GeBench ge;
  ge.startScreen(0xFF000000);
  emitMatrix(ge, 0x3A, Mat4::identity());
  emitMatrix(ge, 0x3C, Mat4::identity());
  emitProjection(ge, Mat4::identity());
  ge.emit(0x55, 0xFFFFFF);
  // 2048 - 240 is the offset that puts the centre of the space at column 240. Adding 10 moves the
  // window right, so the point appears ten pixels further left.
  ge.emit(0x4C, (2048 - 240 + 10) << 4);  // ten pixels further right in the 4096 space
  struct P16 {
    int16_t x, y, z;
  };
  // This vertex type has no colour field, so the pixel takes the material colour set above. 16384
  // / 32768 gives x = 0.5.
  ge.draw(0, std::vector<P16>{{16384, 0, 0}}, 2u << 7);
  ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
  EXPECT_EQ(ge.pixel(350, 136), 0xFF000000u | 0xFFFFFFu) << "material colour, 0.5 -> 360 - 10";
}

}  // namespace
}  // namespace platform::ge::testing
