// Which pixels a triangle covers: those whose centres lie inside it, or on a top or left edge,
// with the vertices rounded to 1/16 pixel (halves to even); for triangles of every size, from
// slivers inside one pixel to ones far wider than the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/platform/ge/raster/raster_test_support.h"

namespace platform::ge::testing {
namespace {

struct Corner {
  float x, y;
};

// Whether the triangle covers pixel (x, y), worked out for that pixel alone in 64-bit
// sixteenths of a pixel.
bool covers(const Corner (&corner)[3], int x, int y) {
  int64_t X[3], Y[3];
  for (int i = 0; i < 3; ++i) {
    X[i] = static_cast<int64_t>(std::nearbyint(static_cast<double>(corner[i].x) * 16.0));
    Y[i] = static_cast<int64_t>(std::nearbyint(static_cast<double>(corner[i].y) * 16.0));
  }
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  if (area == 0) return false;
  if (area < 0) {
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
  }
  int64_t px = 16 * static_cast<int64_t>(x) + 8, py = 16 * static_cast<int64_t>(y) + 8;
  for (int i = 0; i < 3; ++i) {
    int j = (i + 1) % 3;
    int64_t a = Y[i] - Y[j], b = X[j] - X[i];
    int64_t value = a * (px - X[i]) + b * (py - Y[i]);
    bool topLeft = a > 0 || (a == 0 && b > 0);
    if (value < 0 || (value == 0 && !topLeft)) return false;
  }
  return true;
}

TEST(GeCoverage, PixelCentresInsideOrOnATopOrLeftEdge) {
  struct Case {
    const char* name;
    Corner corner[3];
  };
  const Case cases[] = {
      {"a few pixels", {{10.3f, 10.7f}, {13.9f, 11.2f}, {11.1f, 14.6f}}},
      {"the other winding", {{10.3f, 10.7f}, {11.1f, 14.6f}, {13.9f, 11.2f}}},
      {"inside one pixel", {{20.1f, 20.1f}, {20.9f, 20.2f}, {20.4f, 20.9f}}},
      {"on pixel centres", {{30.5f, 30.5f}, {40.5f, 30.5f}, {30.5f, 40.5f}}},
      {"halves of a sixteenth", {{50.03125f, 60.09375f}, {71.96875f, 61.03125f}, {55.53125f, 80.96875f}}},
      {"a long sliver", {{5.2f, 100.0f}, {470.7f, 101.3f}, {5.4f, 100.9f}}},
      {"a level top and bottom", {{100.0f, 150.0f}, {160.0f, 150.0f}, {130.0f, 200.0f}}},
      {"under 1024 pixels a side", {{-500.25f, -300.5f}, {520.0f, 140.125f}, {200.75f, 700.0f}}},
      {"over 1024 pixels a side", {{-700.25f, -40.5f}, {900.75f, 130.125f}, {-20.0f, 1500.5f}}},
      {"far beyond the screen", {{-90000.5f, 100.25f}, {90000.0f, -5.75f}, {240.5f, 80000.0f}}},
  };
  constexpr uint32_t kBackground = 0xFF000000u, kDrawn = 0xFFFFFFFFu;
  for (const Case& c : cases) {
    GeBench ge;
    ge.startScreen(kBackground);
    struct FloatThroughVertex {
      uint32_t color;
      float x, y, z;
    };
    std::vector<FloatThroughVertex> vertices;
    for (const Corner& corner : c.corner) vertices.push_back({kDrawn, corner.x, corner.y, 0.0f});
    ge.draw(3, vertices, 1u << 23 | 3u << 7 | 7u << 2);
    ASSERT_EQ(ge.runList().outcome, ListOutcome::kEnded) << c.name;
    int wrong = 0, covered = 0;
    for (int y = 0; y < GeBench::kHeight; ++y) {
      for (int x = 0; x < GeBench::kWidth; ++x) {
        bool expected = covers(c.corner, x, y);
        covered += expected;
        if ((ge.pixel(x, y) == kDrawn) != expected && wrong++ < 3) {
          ADD_FAILURE() << c.name << ": pixel " << x << ", " << y << (expected ? " not drawn" : " drawn");
        }
      }
    }
    EXPECT_EQ(wrong, 0) << c.name;
    EXPECT_GT(covered, 0) << c.name;
  }
}

}  // namespace
}  // namespace platform::ge::testing
