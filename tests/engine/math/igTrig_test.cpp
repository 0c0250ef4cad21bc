/*
 * Checks that igSin and igCos give exactly 0, 1 or -1 at whole quarter turns, and that they stay
 * close to the double-precision functions at other angles.
 */
#include "engine/math/igTrig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace Gap::Math;

constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;

TEST(igTrigTest, WholeQuarterTurnsAreExact) {
  struct Case {
    float quarters;
    float sine;
    float cosine;
  };
  const Case cases[] = {{0, 0, 1}, {1, 1, 0}, {2, 0, -1}, {3, -1, 0}, {4, 0, 1}, {-1, -1, 0}, {-2, 0, -1}, {-3, 1, 0}};
  for (const Case& c : cases) {
    // Three quarter turns do not fit a float exactly, so the exact results must survive a rounded
    // angle.
    const float angle = c.quarters * kHalfPi;
    EXPECT_EQ(igSin(angle), c.sine) << c.quarters;
    EXPECT_EQ(igCos(angle), c.cosine) << c.quarters;
  }
}

TEST(igTrigTest, CosineOfArcSineOfOneIsExactlyZero) {
  EXPECT_EQ(igCos(std::asin(1.0f)), 0.0f);
  EXPECT_EQ(igCos(std::asin(-1.0f)), 0.0f);
  EXPECT_EQ(igSin(std::asin(1.0f)), 1.0f);
  EXPECT_EQ(igSin(std::asin(-1.0f)), -1.0f);
}

TEST(igTrigTest, OtherAnglesAreSinglePrecisionAccurate) {
  // The angle is rounded once into quarter turns, so the error grows with it.
  for (float angle = -10.0f; angle <= 10.0f; angle += 0.37f) {
    // Up to an angle of 1 this is 2e-7, and near 10 it is about 2e-6.
    const double tolerance = 2e-7 * std::max(1.0f, std::fabs(angle));
    EXPECT_NEAR(igSin(angle), std::sin(static_cast<double>(angle)), tolerance) << angle;
    EXPECT_NEAR(igCos(angle), std::cos(static_cast<double>(angle)), tolerance) << angle;
  }
}

}  // namespace
