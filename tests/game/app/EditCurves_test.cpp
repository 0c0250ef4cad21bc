#include "game/app/EditCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(EditSpeedCurve, RunsFromTwoLessStrengthThroughStrengthAtTheEasePoint) {
  const struct {
    float p, s, t, factor;
  } cases[] = {
      // Ease point in the middle: 2 - s at both ends, s at the point.
      {0.5f, 0.5f, 0.0f, 1.5f},
      {0.5f, 0.5f, 0.5f, 0.5f},
      {0.5f, 0.5f, 1.0f, 1.5f},
      {0.5f, 1.5f, 0.0f, 0.5f},
      {0.5f, 1.5f, 0.5f, 1.5f},
      {0.5f, 1.5f, 0.25f, 1.0f},
      // Ease point 0: from s to 2 - s.
      {0.0f, 0.5f, 0.0f, 0.5f},
      {0.0f, 0.5f, 0.5f, 1.0f},
      {0.0f, 0.5f, 1.0f, 1.5f},
      // Strength 1 is constant speed wherever the point lies.
      {0.3f, 1.0f, 0.1f, 1.0f},
      {0.0f, 1.0f, 0.9f, 1.0f},
      // The point is taken at most 0.99 and the strength within 0..2: no
      // division by zero at p = 1, and the factor stays within 0..2.
      {1.0f, 0.5f, 0.99f, 0.5f},
      {0.5f, 3.0f, 0.5f, 2.0f},
      {0.5f, -1.0f, 0.0f, 2.0f},
      {0.5f, -1.0f, 0.5f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(SpeedCurve(c.p, c.s, c.t), c.factor, 1e-5f) << "p " << c.p << " s " << c.s << " t " << c.t;
  }
}

TEST(EditSpeedCurve, StaysFiniteAndWithinZeroToTwoForAnyPointAndStrength) {
  for (int32_t pi = 0; pi <= 20; ++pi) {
    for (int32_t si = -2; si <= 22; ++si) {
      for (int32_t ti = 0; ti <= 20; ++ti) {
        const float f = SpeedCurve(pi * 0.05f, si * 0.1f, ti * 0.05f);
        ASSERT_TRUE(std::isfinite(f)) << pi << " " << si << " " << ti;
        ASSERT_GE(f, -1e-6f);
        ASSERT_LE(f, 2.0f + 1e-6f);
      }
    }
  }
}

TEST(EditVectorToDegrees, AnswersTheDirectionInEachQuadrantAndOnTheAxes) {
  const struct {
    float a, b, degrees;
  } cases[] = {
      {1.0f, 0.0f, 90.0f},
      {1.0f, -1.0f, 135.0f},
      {-1.0f, -1.0f, 225.0f},
      {-1.0f, 0.0f, 270.0f},
      {1.0f, 1.0f, 45.0f},
      {-1.0f, 1.0f, 315.0f},
      {2.0f, -0.0f, 90.0f},
      {1e-5f, 1.0f, 0.00057f},
      {1e-5f, -1.0f, 180.0f},
      {-1e-5f, 1.0f, 360.0f},
      // On the b axis: 0 upwards (and for the zero vector), 180 downwards.
      {0.0f, 1.0f, 0.0f},
      {0.0f, 0.0f, 0.0f},
      {-0.0f, 5.0f, 0.0f},
      {0.0f, -3.0f, 180.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(VectorToDegrees(c.a, c.b), c.degrees, 1e-3f) << c.a << ", " << c.b;
}

TEST(EditVectorToDegrees, StaysWithinAFullTurnForAnyInput) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float values[] = {0.0f, -0.0f, 1e-30f, -1e-30f, 1.0f, -1.0f, 1e30f, -1e30f, inf, -inf, nan};
  for (float a : values) {
    for (float b : values) {
      const float d = VectorToDegrees(a, b);
      EXPECT_TRUE(d >= 0.0f && d <= 360.0f) << a << ", " << b << " -> " << d;
    }
  }
}

}  // namespace
