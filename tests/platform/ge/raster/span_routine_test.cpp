// The span routines' short paths against the general routine (the one that also takes the
// extras, here with one on that changes no pixel: a secondary colour of zero): random spans
// over random buffers leave the same colours and depths, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/ge/raster/pixel.h"
#include "platform/ge/raster/pixel_format.h"

namespace platform::ge::testing {
namespace {

constexpr int kRowPixels = 128;

// Untextured, depth-tested, unblended 8888 spans: every depth function, with and without depth
// writes; depths near the stored ones (equal ones too), far out of range and NaN; flat and
// stepped colours, in range and beyond it; runs of every length from 1 to 80 pixels.
TEST(GeSpanRoutines, DepthTestedSpansAsTheGeneralRoutine) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int function = 0; function < 8; ++function) {
    for (bool depthWrite : {false, true}) {
      Pipeline p;
      p.format = kFormat8888;
      p.colorStride = p.depthStride = kRowPixels;
      p.depthTest = true;
      p.depthFunc = function;
      p.depthWrite = depthWrite;
      p.colorMask = 0xFFFFFFFFu;
      Pipeline general = p;
      general.secondary = true;
      const SpanRoutine shortPath = selectSpanRoutine(p), generalPath = selectSpanRoutine(general);
      ASSERT_NE(shortPath, generalPath);
      for (int i = 0; i < 300; ++i) {
        std::vector<uint32_t> colors(kRowPixels);
        std::vector<uint16_t> depths(kRowPixels);
        const bool near = i % 2 == 0;
        for (int x = 0; x < kRowPixels; ++x) {
          colors[static_cast<size_t>(x)] = static_cast<uint32_t>(random());
          depths[static_cast<size_t>(x)] = static_cast<uint16_t>(near ? 997 + random() % 8 : random());
        }
        Span s{};
        s.y = 0;
        s.x0 = static_cast<int>(random() % 40);
        s.x1 = s.x0 + 1 + static_cast<int>(random() % 80);
        const float steps[] = {0.0f, 0.5f, -0.25f, 1.0f, 0.3f};
        if (near) {
          s.a[kAttrZ] = 997.0f + static_cast<float>(random() % 8) + steps[random() % 5];
          s.dx[kAttrZ] = steps[random() % 5];
        } else {
          s.a[kAttrZ] = i % 7 == 1 ? std::numeric_limits<float>::quiet_NaN() : -5000.0f + 80000.0f * unit(random);
          s.dx[kAttrZ] = (unit(random) - 0.5f) * 3000.0f;
        }
        const bool flat = random() % 3 == 0;
        for (int c = kAttrR; c <= kAttrA; ++c) {
          s.a[c] = -20.0f + 300.0f * unit(random);
          s.dx[c] = flat ? 0.0f : (unit(random) - 0.5f) * 20.0f;
        }
        std::vector<uint32_t> expectedColors = colors;
        std::vector<uint16_t> expectedDepths = depths;
        general.color = reinterpret_cast<uint8_t*>(expectedColors.data());
        general.depth = expectedDepths.data();
        generalPath(general, s);
        p.color = reinterpret_cast<uint8_t*>(colors.data());
        p.depth = depths.data();
        shortPath(p, s);
        ASSERT_EQ(colors, expectedColors) << "function " << function << " writes " << depthWrite << " span " << i;
        ASSERT_EQ(depths, expectedDepths) << "function " << function << " writes " << depthWrite << " span " << i;
      }
    }
  }
}

}  // namespace
}  // namespace platform::ge::testing
