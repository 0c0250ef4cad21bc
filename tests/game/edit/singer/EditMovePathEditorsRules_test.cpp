// The point editors' rules as tables: angles kept in 0..359, the stage
// circle and the gap to the other singer (a step that breaks either is not
// taken), the separation rules' two passes, the turn keys and stick, and
// the top view height and blink timers at their limits.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/edit/singer/EditMovePathEditors.h"

namespace {

using Gap::Math::igVec3f;

TEST(EditMovePathEditorsRules, DegreesWrapIntoOneTurn) {
  const struct {
    float angle, want;
  } cases[] = {{0.0f, 0.0f}, {-1.0f, 359.0f}, {359.0f, 359.0f}, {360.0f, 0.0f}, {361.5f, 1.0f}, {-0.5f, 359.0f}};
  for (const auto& c : cases) EXPECT_EQ(NormalizeDegrees(c.angle), c.want) << c.angle;
}

TEST(EditMovePathEditorsRules, TurningTakesOneDegreeAKeyOrTheSticksDirection) {
  const struct {
    float angle;
    int32_t direction;
    float stickX, stickY, want;
  } cases[] = {
      {0.0f, -1, 0.0f, 0.0f, 359.0f}, {359.0f, 1, 0.0f, 0.0f, 0.0f},
      {90.0f, 1, 1.0f, 0.0f, 91.0f},  {90.0f, 0, 0.5f, 0.2f, 90.0f},  // pushed 0.7: not far enough
      {90.0f, 0, 0.0f, 1.0f, 179.0f},                                 // straight along +y: 180 - 0.00...
      {90.0f, 0, 1.0f, 0.0f, 90.0f},                                  // along +x: 180 - 89.99...
      {90.0f, 0, 0.0f, -1.0f, 0.0f},                                  // along -y: 180 - 180
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepTurn(c.angle, c.direction, c.stickX, c.stickY), c.want)
        << c.angle << " " << c.direction << " " << c.stickX << "," << c.stickY;
  }
}

TEST(EditMovePathEditorsRules, PointsStayOnTheStageAndAwayFromTheOtherSinger) {
  const igVec3f other{2.0f, 0.0f, 0.0f};
  PointInput none{};
  PointInput up = none, upRight = none, left = none, right = none, stick = none;
  up.up = true;
  upRight.up = upRight.right = true;
  left.left = true;
  right.right = true;
  stick.stickX = 1.0f;
  struct Case {
    const char* what;
    igVec3f from;
    PointInput input;
    bool withOther;
    igVec3f want;
  };
  const Case cases[] = {
      {"up", {-3.0f, 0.0f, 0.0f}, up, true, {-3.0f, 0.0f, -0.2f}},
      {"up and right", {-3.0f, 0.0f, 0.0f}, upRight, true, {-2.8f, 0.0f, -0.2f}},
      {"left", {-3.0f, 0.0f, 0.0f}, left, true, {-3.2f, 0.0f, 0.0f}},
      {"right into the gap stays", {-2.2f, 0.0f, 0.0f}, right, true, {-2.2f, 0.0f, 0.0f}},
      {"right without the other singer", {-2.2f, 0.0f, 0.0f}, right, false, {-2.0f, 0.0f, 0.0f}},
      {"off the stage stays", {15.0f, 0.0f, 0.0f}, right, false, {15.0f, 0.0f, 0.0f}},
      {"stick at speed 0.5", {-8.0f, 0.0f, 0.0f}, stick, true, {-7.6f, 0.0f, 0.0f}},
      {"nothing", {-8.0f, 0.0f, 0.0f}, none, true, {-8.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    const igVec3f got = StepPoint(c.from, c.input, 0.5f, c.withOther ? &other : nullptr);
    EXPECT_FLOAT_EQ(got.x, c.want.x) << c.what;
    EXPECT_FLOAT_EQ(got.z, c.want.z) << c.what;
  }
}

TEST(EditMovePathEditorsRules, SeparationTakesTwoPassesFromTheSignBeforeTheRules) {
  struct Case {
    igVec3f point, other, want;
  };
  const Case cases[] = {
      // SELECT for singer slot 0 (x -3) beside a singer at 2: 5 apart, kept.
      {{-3.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {-3.0f, 0.0f, 0.0f}},
      // Beside a singer at -1: 1.2 after the first pass, 5.4 after the second.
      {{-3.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {5.4f, 0.0f, 0.0f}},
      // One pass is enough when the first step clears the gap.
      {{3.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 1.0f}, {-1.2f, 0.0f, 0.0f}},
      // Past the stage's edge: z comes 4.2 back toward the centre.
      {{4.0f, 0.0f, 15.0f}, {-8.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 10.8f}},
  };
  for (const Case& c : cases) {
    const igVec3f got = SeparatePoint(c.point, c.other);
    EXPECT_FLOAT_EQ(got.x, c.want.x) << c.point.x << " " << c.other.x;
    EXPECT_FLOAT_EQ(got.z, c.want.z) << c.point.x << " " << c.other.x;
  }
}

TEST(EditMovePathEditorsRules, SelectPutsTwoSingersApartAndOneInTheCentre) {
  EXPECT_EQ(DefaultPoint(0, true).x, -3.0f);
  EXPECT_EQ(DefaultPoint(1, true).x, 3.0f);
  EXPECT_EQ(DefaultPoint(1, false).x, 0.0f);
  EXPECT_EQ(DefaultPoint(0, false).x, 0.0f);
}

TEST(EditMovePathEditorsRules, TheTopViewHeightAndTheBlinkTimersStayInTheirRanges) {
  const struct {
    float height;
    bool l, up, down;
    float want;
  } heights[] = {{31.0f, true, false, true, 31.0f},
                 {30.8f, true, false, true, 31.0f},
                 {9.2f, true, true, false, 9.0f},
                 {20.0f, true, true, false, 19.5f},
                 {20.0f, false, true, false, 20.0f}};
  for (const auto& c : heights) EXPECT_EQ(StepTopViewHeight(c.height, c.l, c.up, c.down), c.want) << c.height;

  EXPECT_EQ(MarkerPulseAlpha(0.5f), 255);
  EXPECT_EQ(MarkerPulseAlpha(3.0f), 102);
  EXPECT_EQ(StepPulseTimer(100.0f, 0.5f), 10.5f);
  EXPECT_EQ(TabBlinkAlpha(0.0f), 255);
  EXPECT_EQ(TabBlinkAlpha(0.6f), 0);
  EXPECT_NEAR(StepTabTimer(1.1f, 0.2f), 0.1f, 1e-5f);
}

}  // namespace
