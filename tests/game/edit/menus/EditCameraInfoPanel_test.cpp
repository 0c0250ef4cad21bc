// The camera info panel's rules: the speed steps, the camera marker's turn
// and the tilt.
#include "game/edit/menus/EditCameraInfoPanel.h"

#include <gtest/gtest.h>

namespace {

using Step = CCameraInfoPanel::SpeedStep;

TEST(EditCameraInfoPanel, TheSpeedStepsByATenthAndStopsAtItsBounds) {
  // RIGHT from the default: single-precision tenths pass 1.0 on the fifth
  // step, which leaves 1.0 and 150 % and is not taken.
  Step step{0.5f, 100, true};
  const int32_t kRightPercents[] = {110, 120, 130, 140};
  for (int32_t percent : kRightPercents) {
    step = CCameraInfoPanel::StepSpeed(step.value, step.percent, 1);
    EXPECT_TRUE(step.taken) << percent;
    EXPECT_EQ(step.percent, percent);
  }
  const float fourth = step.value;
  EXPECT_LT(fourth, 1.0f);
  step = CCameraInfoPanel::StepSpeed(step.value, step.percent, 1);
  EXPECT_FALSE(step.taken) << "the fifth step";
  EXPECT_EQ(step.value, 1.0f);
  EXPECT_EQ(step.percent, 150);
  // LEFT: down to -0.4 and 10 %, the step past it not taken.
  step = {0.5f, 100, true};
  int32_t taken = 0;
  for (int32_t i = 0; i < 20 && step.taken; ++i) {
    step = CCameraInfoPanel::StepSpeed(step.value, step.percent, -1);
    taken += step.taken ? 1 : 0;
  }
  EXPECT_EQ(step.value, -0.4f);
  EXPECT_EQ(step.percent, 10);
  EXPECT_GE(taken, 8);
  EXPECT_LE(taken, 9);
}

TEST(EditCameraInfoPanel, TheCameraMarkerTurnsAgainstItsDirection) {
  const struct {
    float ex, ez, tx, tz, degrees;
  } kCases[] = {
      // On the target's x (to thousandths): no direction is computed.
      {2.0f, 10.0f, 2.0f, 0.0f, 90.0f},
      {2.0f, -10.0f, 2.0f, 0.0f, -90.0f},
      {2.0004f, 10.0f, 2.0001f, 0.0f, 90.0f},
      // Otherwise 90 less the direction of (e.x - t.x, e.z - t.z).
      {10.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {-10.0f, 0.0f, 0.0f, 0.0f, -180.0f},
      {5.0f, 5.0f, 0.0f, 0.0f, 45.0f},
  };
  for (const auto& c : kCases) {
    EXPECT_NEAR(CCameraInfoPanel::CameraMarkerAngle(c.ex, c.ez, c.tx, c.tz), c.degrees, 1e-3f) << c.ex << ", " << c.ez;
  }
}

TEST(EditCameraInfoPanel, TheTiltIsPositiveLookingDown) {
  const struct {
    float ex, ey, ez, tx, ty, tz, degrees;
  } kCases[] = {
      {0, 6, 15, 0, 6, 0, 0.0f},
      {0, 16, 10, 0, 6, 0, 45.0f},
      {0, 1, 5, 0, 6, 0, -45.0f},
      {0, 20, 0, 0, 6, 0, 90.0f},
  };
  for (const auto& c : kCases) {
    EXPECT_NEAR(CCameraInfoPanel::Tilt(c.ex, c.ey, c.ez, c.tx, c.ty, c.tz), c.degrees, 1e-3f) << c.ey;
  }
}

}  // namespace
