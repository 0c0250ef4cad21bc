// The per-pixel stage in every frame-buffer format: blend factors and equations, depth,
// alpha and stencil tests, stencil operations, masks, scissor; and golden images of
// blending, alpha test, stencil, fog, scissor and dither.
#include <gtest/gtest.h>

#include "tests/platform/ge/raster/scene_support.h"

namespace platform::ge::testing {
namespace {

constexpr int kFormats[4] = {0, 1, 2, 3};
const char* const kFormatNames[4] = {"565", "5551", "4444", "8888"};

// The value a pixel of `format` holds for an 8888 colour.
uint32_t stored(uint32_t color, int format) { return format == 3 ? color : encodeColor16(color, format); }

TEST(GePixels, EveryBlendFactorAndEquationInEveryFormat) {
  // Source (200, 100, 50, alpha 64) over destination (0, 255, 255, alpha 255).
  struct Case {
    int source, destination, equation,
        fixes;          // fixes 0: A = (10, 20, 30), B = 0; 1: A = 0, B = (40, 50, 60); 2: both white
    uint32_t expected;  // RGB
  };
  const Case cases[] = {
      {0, 10, 0, 0, 0x326400},  {1, 10, 0, 0, 0x0000C8},  {2, 10, 0, 0, 0x0D1932},  {3, 10, 0, 0, 0x254B96},
      {4, 10, 0, 0, 0x3264C8},  {5, 10, 0, 0, 0x000000},  {6, 10, 0, 0, 0x193264},  {7, 10, 0, 0, 0x193264},
      {8, 10, 0, 0, 0x64C8FF},  {9, 10, 0, 0, 0x000000},  {10, 10, 0, 0, 0x060808}, {10, 0, 0, 1, 0x326400},
      {10, 1, 0, 1, 0xCD9B00},  {10, 2, 0, 1, 0x404000},  {10, 3, 0, 1, 0xBFBF00},  {10, 4, 0, 1, 0xFFFF00},
      {10, 5, 0, 1, 0x000000},  {10, 6, 0, 1, 0x808000},  {10, 7, 0, 1, 0x7F7F00},  {10, 8, 0, 1, 0xFFFF00},
      {10, 9, 0, 1, 0x000000},  {10, 10, 0, 1, 0x3C3200}, {10, 10, 0, 2, 0xFFFFC8}, {10, 10, 1, 2, 0x0000C8},
      {10, 10, 2, 2, 0xCD9B00}, {10, 10, 3, 2, 0x326400}, {10, 10, 4, 2, 0xFFFFC8}, {10, 10, 5, 2, 0xCD9BC8},
  };
  const uint32_t fixA[3] = {0x1E140A, 0, 0xFFFFFF}, fixB[3] = {0, 0x3C3228, 0xFFFFFF};
  for (int format : kFormats) {
    GeBench ge;
    ge.startScreen(0xFFFFFF00, format);
    ge.emit(0x21, 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      ge.emit(0xDF, static_cast<uint32_t>(c.equation << 8 | c.destination << 4 | c.source));
      ge.emit(0xE0, fixA[c.fixes]);
      ge.emit(0xE1, fixB[c.fixes]);
      int x = static_cast<int>(i) * 2;
      ge.sprite(x, 0, x + 1, 1, 0x403264C8);
    }
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      EXPECT_EQ(ge.pixel(static_cast<int>(i) * 2, 0), stored(c.expected | 0x40000000u, format))
          << kFormatNames[format] << " source " << c.source << " destination " << c.destination << " equation "
          << c.equation;
    }
  }
}

// A one-pixel sprite at depth z over depth 1000 with depth function f: does it pass?
TEST(GePixels, DepthAlphaAndStencilComparisons) {
  const int values[3] = {999, 1000, 1001};
  const bool passes[8][3] = {{0, 0, 0}, {1, 1, 1}, {0, 1, 0}, {1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 1, 1}};
  for (int format : kFormats) {
    GeBench ge;
    ge.setupScreen(format);
    ge.clear(0xFF000000, 1000);
    // Depth: value = fragment z, reference = buffer z; the buffer keeps its value on a failure
    // and takes the fragment's on a pass (writes on).
    ge.emit(0x23, 1);
    for (int f = 0; f < 8; ++f) {
      ge.emit(0xDE, static_cast<uint32_t>(f));
      for (int v = 0; v < 3; ++v)
        ge.sprite(f * 4 + v, 0, f * 4 + v + 1, 1, 0xFFFFFFFF, static_cast<uint16_t>(values[v]));
    }
    // Depth mask: a passing fragment leaves the buffer alone.
    ge.emit(0xDE, 1);
    ge.emit(0xE7, 1);
    ge.sprite(40, 0, 41, 1, 0xFFFFFFFF, 5);
    ge.emit(0xE7, 0);
    ge.emit(0x23, 0);
    // Alpha: (alpha & mask) against (reference & mask); reference 0x80, alphas 0x7F, 0x80, 0x81.
    ge.emit(0x22, 1);
    for (int f = 0; f < 8; ++f) {
      ge.emit(0xDB, 0xFF0000u | 0x80u << 8 | static_cast<uint32_t>(f));
      for (int v = 0; v < 3; ++v) {
        ge.sprite(f * 4 + v, 2, f * 4 + v + 1, 3, static_cast<uint32_t>(0x7F + v) << 24 | 0xFFFFFF);
      }
    }
    // The mask: 0xF0 makes 0x81 equal to 0x80.
    ge.emit(0xDB, 0xF00000u | 0x80u << 8 | 2u);
    ge.sprite(40, 2, 41, 3, 0x81FFFFFF);
    ge.emit(0x22, 0);
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
    for (int f = 0; f < 8; ++f) {
      for (int v = 0; v < 3; ++v) {
        bool drawn = ge.pixel(f * 4 + v, 0) != stored(0xFF000000, format);
        EXPECT_EQ(drawn, passes[f][v]) << kFormatNames[format] << " depth function " << f << " z " << values[v];
        EXPECT_EQ(ge.depth(f * 4 + v, 0), passes[f][v] ? values[v] : 1000);
        bool alphaDrawn = ge.pixel(f * 4 + v, 2) != stored(0xFF000000, format);
        EXPECT_EQ(alphaDrawn, passes[f][v]) << kFormatNames[format] << " alpha function " << f << " alpha " << v;
      }
    }
    EXPECT_NE(ge.pixel(40, 0), stored(0xFF000000, format));
    EXPECT_EQ(ge.depth(40, 0), 1000);
    EXPECT_NE(ge.pixel(40, 2), stored(0xFF000000, format));
  }
}

// Stencil values live in the alpha bits: 1 bit (5551), 4 bits (4444) or 8 bits (8888).
TEST(GePixels, StencilOperationsInEachFormat) {
  struct Case {
    int format;
    uint32_t start, reference;
    uint32_t expected[6];  // keep, zero, replace, invert, increment, decrement (as 8-bit alpha)
  };
  const Case cases[] = {
      {1, 0xFF, 0x80, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}},
      {2, 0x88, 0x44, {0x88, 0x00, 0x44, 0x77, 0x99, 0x77}},
      {3, 0x88, 0x44, {0x88, 0x00, 0x44, 0x77, 0x89, 0x87}},
  };
  const char* paths[3] = {"stencil fails", "depth fails", "both pass"};
  for (const Case& c : cases) {
    GeBench ge;
    ge.setupScreen(c.format);
    ge.clear(c.start << 24 | 0x000000, 1000);
    ge.emit(0x24, 1);
    ge.emit(0x23, 1);
    for (int path = 0; path < 3; ++path) {
      for (int op = 0; op < 6; ++op) {
        // Stencil function never (0) or always (1); depth function never (0) or always (1).
        ge.emit(0xDC, 0xFF0000u | c.reference << 8 | (path == 0 ? 0u : 1u));
        ge.emit(0xDE, path == 1 ? 0u : 1u);
        ge.emit(0xDD, static_cast<uint32_t>(op) << (8 * path));
        int x = path * 8 + op;
        ge.sprite(x, 0, x + 1, 1, 0x10FFFFFF, 2000);
      }
    }
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
    for (int path = 0; path < 3; ++path) {
      for (int op = 0; op < 6; ++op) {
        uint32_t rgb = path == 2 ? 0xFFFFFFu : 0;
        uint32_t expected = stored(c.expected[op] << 24 | rgb, c.format);
        EXPECT_EQ(ge.pixel(path * 8 + op, 0), expected) << kFormatNames[c.format] << " " << paths[path] << " op " << op;
      }
    }
  }
}

TEST(GePixels, ColourMasksAndScissorInEachFormat) {
  for (int format : kFormats) {
    GeBench ge;
    ge.startScreen(0x00000000, format);
    ge.emit(0xE8, 0x00FF00);  // green bits kept
    ge.emit(0xE9, 0xFF);      // alpha kept
    ge.sprite(0, 0, 1, 1, 0xFFFFFFFF);
    ge.emit(0xE8, 0xFFFFFF);
    ge.emit(0xE9, 0);  // only alpha written
    ge.sprite(1, 0, 2, 1, 0xFFFFFFFF);
    ge.emit(0xE8, 0);
    ge.emit(0xD4, 10 << 10 | 10);
    ge.emit(0xD5, 20 << 10 | 30);
    ge.sprite(0, 0, 480, 272, 0xFF00FF00);
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
    EXPECT_EQ(ge.pixel(0, 0), stored(0x00FF00FF, format)) << kFormatNames[format];
    EXPECT_EQ(ge.pixel(1, 0), stored(0xFF000000, format)) << kFormatNames[format];
    int inside = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) inside += ge.pixel(x, y) == stored(0xFF00FF00, format);
    }
    EXPECT_EQ(inside, 21 * 11) << kFormatNames[format];
    EXPECT_EQ(ge.pixel(30, 20), stored(0xFF00FF00, format));
    EXPECT_NE(ge.pixel(31, 20), stored(0xFF00FF00, format));
  }
}

// Panels: blending modes over stripes, alpha test cut-outs, a stencil mask, fog on a row of
// quads receding into the distance, and a scissored sprite.
TEST(GePixels, BlendAlphaTestStencilFogAndScissorImage) {
  GeBench ge;
  ge.startScreen(0x00202020);
  for (int i = 0; i < 8; ++i) ge.sprite(0, i * 16, 240, i * 16 + 8, 0xFF000000u | (i * 32u) << 8 | 0xFFu);
  ge.emit(0x21, 1);
  const uint32_t blends[4] = {0x032, 0x0AA, 0x1AA, 0x400};  // alpha blend, add, subtract, max
  ge.emit(0xE0, 0xFFFFFF);
  ge.emit(0xE1, 0xFFFFFF);
  for (int i = 0; i < 4; ++i) {
    ge.emit(0xDF, blends[i]);
    ge.sprite(10 + i * 56, 4, 56 + i * 56, 124, 0x80FF8000u | static_cast<uint32_t>(i * 60));
  }
  ge.emit(0x21, 0);
  // Alpha test: a texture-less gradient in alpha; only alpha > 0x80 survives.
  ge.emit(0x22, 1);
  ge.emit(0xDB, 0xFF0000u | 0x80u << 8 | 6u);
  using V = GeBench::ThroughVertex;
  ge.draw<V>(
      3, {{0, 0, 0x00FFFF00, 10, 140, 0, 0}, {0, 0, 0xFFFFFF00, 230, 140, 0, 0}, {0, 0, 0xFF00FFFF, 120, 260, 0, 0}},
      GeBench::kThroughType);
  ge.emit(0x22, 0);
  // Stencil: a ring writes stencil 0xFF (colour masked off), then a sprite draws where it is set.
  ge.emit(0x24, 1);
  ge.emit(0xDC, 0xFF0000u | 0xFFu << 8 | 1u);
  ge.emit(0xDD, 2u << 16);  // replace on pass
  ge.emit(0xE8, 0xFFFFFF);
  for (int i = 0; i < 6; ++i) ge.sprite(260 + i * 12, 10 + i * 8, 330 + i * 12, 20 + i * 8, 0xFFFFFFFF);
  ge.emit(0xE8, 0);
  ge.emit(0xDC, 0xFF0000u | 0xFFu << 8 | 2u);  // equal
  ge.emit(0xDD, 0);
  ge.sprite(250, 0, 470, 130, 0xFF40FF40);
  ge.emit(0x24, 0);
  // Fog: quads from near to far, fog colour bluish, from eye z -4 (clear) to -24 (full).
  setupCamera(ge, Mat4::identity(), Mat4::identity());
  ge.emit(0x1F, 1);
  ge.emit(0xCF, 0xC08040);
  ge.emitFloat(0xCD, 24.0f);
  ge.emitFloat(0xCE, 1.0f / 20.0f);
  for (int i = 0; i < 6; ++i) {
    float z = -4.0f - i * 4.0f, x = 0.4f + i * 0.9f;
    std::vector<FloatVertex> quad = {{0, 0, 0xFF2020FF, 0, 0, 1, x, -0.9f, z},
                                     {0, 0, 0xFF2020FF, 0, 0, 1, x + 0.7f, -0.9f, z},
                                     {0, 0, 0xFF20FFFF, 0, 0, 1, x, -0.2f, z},
                                     {0, 0, 0xFF20FFFF, 0, 0, 1, x + 0.7f, -0.2f, z}};
    for (FloatVertex& v : quad) v.x *= -z / 8, v.y *= -z / 8;
    ge.draw(4, quad, kFloatType);
  }
  ge.emit(0x1F, 0);
  // Scissor: a big sprite cut to a small rectangle.
  ge.emit(0xD4, 230u << 10 | 400);
  ge.emit(0xD5, 265u << 10 | 470);
  ge.sprite(300, 200, 480, 272, 0xFFFFFFFF);
  EXPECT_TRUE(drawsGolden(ge, "pixel_ops"));
}

// Dither on a 565 buffer: a shallow gradient with the usual 4 x 4 matrix.
TEST(GePixels, DitherOn16BitBuffers) {
  GeBench ge;
  ge.startScreen(0xFF000000, 0);
  ge.emit(0xE2, 0x1D0C);  // rows of signed 4-bit values: -4 0 -3 1, 2 -2 3 -1, ...
  ge.emit(0xE3, 0xF3E2);
  ge.emit(0xE4, 0x0C1D);
  ge.emit(0xE5, 0xE2F3);
  using V = GeBench::ThroughVertex;
  for (int dither = 0; dither < 2; ++dither) {
    ge.emit(0x20, static_cast<uint32_t>(dither));
    int y = dither * 136;
    ge.draw<V>(4,
               {{0, 0, 0xFF100804, 0, int16_t(y), 0, 0},
                {0, 0, 0xFF403020, 480, int16_t(y), 0, 0},
                {0, 0, 0xFF100804, 0, int16_t(y + 136), 0, 0},
                {0, 0, 0xFF403020, 480, int16_t(y + 136), 0, 0}},
               GeBench::kThroughType);
  }
  EXPECT_TRUE(drawsGolden(ge, "dither_565"));
}

}  // namespace
}  // namespace platform::ge::testing
