// Whatever a list holds, drawing touches only the current buffers inside the scissor, and
// reads and writes stay in console memory.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "tests/platform/ge/raster/scene_support.h"

namespace platform::ge::testing {
namespace {

// Every byte of graphics memory outside the colour and depth rectangles (x0..x1, y0..y1) of
// 512-pixel rows keeps its pattern.
void expectOnlyRectangleChanged(GeBench& ge, int format, int x0, int y0, int x1, int y1) {
  int bytes = format == 3 ? 4 : 2;
  size_t changedOutside = 0, changedInside = 0;
  for (uint32_t offset = 0; offset < GeBench::kEdramSize; ++offset) {
    uint8_t pattern = static_cast<uint8_t>(offset * 7 + 3);
    if (*ge.host(kEdram + offset) == pattern) continue;
    bool inside = false;
    for (auto [base, size] : {std::pair{GeBench::kColorBuffer, bytes}, std::pair{GeBench::kDepthBuffer, 2}}) {
      if (offset < base) continue;
      uint32_t pixel = (offset - base) / static_cast<uint32_t>(size);
      int x = static_cast<int>(pixel % GeBench::kStride), y = static_cast<int>(pixel / GeBench::kStride);
      inside = inside || (x >= x0 && x <= x1 && y >= y0 && y <= y1);
    }
    ++(inside ? changedInside : changedOutside);
  }
  EXPECT_EQ(changedOutside, 0u);
  EXPECT_GT(changedInside, 0u);
}

TEST(GeBounds, DrawingStaysInsideTheScissorWhateverTheVerticesHold) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float wild[] = {0.0f,     1.0f,     -1.0f, 0.5f, 3.0f, -7.0f,  1.0e30f,
                        -1.0e30f, 1.0e-30f, nan,   inf,  -inf, 9.0e6f, 100.0f};
  for (int format : {0, 3}) {
    GeBench ge;
    for (uint32_t offset = 0; offset < GeBench::kEdramSize; ++offset) {
      *ge.host(kEdram + offset) = static_cast<uint8_t>(offset * 7 + 3);
    }
    ge.setupScreen(format);
    ge.emit(0xD4, 50u << 10 | 100);
    ge.emit(0xD5, 120u << 10 | 260);
    ge.emit(0x23, 1);
    ge.emit(0xDE, 1);
    ge.emit(0x21, 1);
    ge.emit(0xDF, 0x32);
    setupCamera(ge, Mat4::rotateY(0.3f), Mat4::translate(0, 0, -2));
    std::mt19937 random(7);
    std::vector<FloatVertex> vertices;
    for (int i = 0; i < 600; ++i) {
      FloatVertex v{};
      float* f = &v.nx;
      for (int k = 0; k < 6; ++k) f[k] = wild[random() % std::size(wild)];
      v.u = wild[random() % std::size(wild)];
      v.color = static_cast<uint32_t>(random());
      vertices.push_back(v);
    }
    for (int primitive = 0; primitive <= 6; ++primitive) ge.draw(primitive, vertices, kFloatType);
    // Through mode: 16-bit positions anywhere in their range, sprites and triangles.
    std::vector<GeBench::ThroughVertex> through;
    for (int i = 0; i < 300; ++i) {
      through.push_back({static_cast<uint16_t>(random()), static_cast<uint16_t>(random()),
                         static_cast<uint32_t>(random()), static_cast<int16_t>(random()),
                         static_cast<int16_t>(random()), static_cast<uint16_t>(random()), 0});
    }
    for (int primitive = 0; primitive <= 6; ++primitive) ge.draw(primitive, through, GeBench::kThroughType);
    // A clear of "everything" is cut to the scissor too.
    ge.clear(0xFFFFFFFF, 0xFFFF);
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
    expectOnlyRectangleChanged(ge, format, 100, 50, 260, 120);
  }
}

TEST(GeBounds, BuffersAtTheEndOfGraphicsMemoryAreCut) {
  GeBench ge;
  ge.setupScreen(3);
  // The colour buffer starts 100 rows before the end of graphics memory; the depth buffer lies
  // beyond it, so depth is neither tested nor written.
  uint32_t colour = GeBench::kEdramSize - 100 * GeBench::kStride * 4;
  ge.emit(0x9C, colour);
  ge.emit(0x9E, GeBench::kEdramSize - 16);
  ge.emit(0x23, 1);
  ge.emit(0xDE, 1);
  ge.clear(0xFF00FF00, 0);
  ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
  EXPECT_EQ(ge.read<uint32_t>(kEdram + GeBench::kEdramSize - 4), 0u);  // beyond 480 columns
  EXPECT_EQ(ge.read<uint32_t>(kEdram + colour + 99 * GeBench::kStride * 4 + 479 * 4), 0xFF00FF00u);
}

TEST(GeBounds, DataOutsideConsoleMemoryStopsTheListWithItsAddress) {
  struct Case {
    const char* name;
    std::vector<uint32_t> words;  // after a base word of 0x08 and the set-up
  };
  const Case cases[] = {
      {"vertices", {0x10000000u, 0x01F00000u, 0x12000180u, 0x04030003u}},
      {"indices", {0x10000000u, 0x02F00000u, 0x12000980u, 0x04030003u}},
      {"box points", {0x10000000u, 0x01F00000u, 0x12000180u, 0x07000008u}},
      {"palette", {0xB0F00000u, 0xB1000000u, 0xC4000010u}},
      {"block transfer",
       {0xB2000000u, 0xB3000200u, 0xB4000000u, 0xB5000200u, 0xEE000000u | (9u << 10) | 9u, 0xEA000001u}},
  };
  for (const Case& c : cases) {
    GeBench ge;
    ge.executor.setQuiet(true);
    ge.setupScreen();
    for (uint32_t w : c.words) ge.emit(w);
    uint32_t last = ge.here() - 4;
    ListResult result = ge.runList();
    EXPECT_EQ(result.outcome, ListOutcome::kFaulted) << c.name;
    EXPECT_EQ(result.address, last) << c.name;
  }
}

TEST(GeBounds, ClearModeWritesOnlyWhatItsFlagsSay) {
  struct Case {
    uint32_t flags;
    uint32_t color;
    uint16_t depth;
  };
  const Case cases[] = {
      {0x100, 0x11667788, 500},   // colour only
      {0x200, 0x55000000, 500},   // alpha (stencil) only
      {0x400, 0x11000000, 9000},  // depth only
      {0x700, 0x55667788, 9000},
  };
  for (const Case& c : cases) {
    GeBench ge;
    ge.setupScreen(3);
    ge.clear(0x11000000, 500);
    ge.clear(0x55667788, 9000, c.flags);
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded);
    EXPECT_EQ(ge.pixel(7, 7), c.color) << std::hex << c.flags;
    EXPECT_EQ(ge.depth(7, 7), c.depth) << std::hex << c.flags;
  }
}

}  // namespace
}  // namespace platform::ge::testing
