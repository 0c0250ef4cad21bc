// The motion pages' rules: the speed and start steps at their bounds and
// after a long hold, the percent kept for an event's fraction (every
// percent written comes back the same), and the start bar's geometry.
#include "game/edit/singer/EditMotionPagesRules.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/app/CKruEditData.h"

namespace {

TEST(EditMotionPagesRules, SpeedStepsByOneThenByFiveAfterThreeSecondsAndStopsAtItsBounds) {
  const struct {
    int32_t speed, direction;
    float held;
    int32_t want;
  } cases[] = {
      {100, +1, 0.0f, 101}, {100, -1, 0.0f, 99},  {100, +1, 2.99f, 101}, {100, +1, 3.0f, 105},
      {100, -1, 3.5f, 95},  {299, +1, 0.0f, 300}, {300, +1, 0.0f, 300},  {298, +1, 3.0f, 300},
      {1, -1, 0.0f, 0},     {0, -1, 0.0f, 0},     {3, -1, 4.0f, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepMotionSpeed(c.speed, c.direction, c.held), c.want) << c.speed << " " << c.direction << " " << c.held;
  }
  // The hold grows only while a direction is held.
  EXPECT_FLOAT_EQ(MotionHoldTime(2.5f, true, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(MotionHoldTime(2.5f, false, 0.5f), 0.0f);
}

// The moved flag is false whenever the step ends on 0 or 100, even if the value changed: 99 goes
// to 100 and 1 to 0 without it. A caller must therefore store start regardless of the flag.
TEST(EditMotionPagesRules, StartStepsInsideTheRangeWithSoundAndReachesItsBoundsSilently) {
  const struct {
    int32_t start, direction, want;
    bool moved;
  } cases[] = {
      {50, +1, 51, true}, {50, -1, 49, true}, {2, -1, 1, true},     {1, -1, 0, false},
      {0, -1, 0, false},  {98, +1, 99, true}, {99, +1, 100, false}, {100, +1, 100, false},
  };
  for (const auto& c : cases) {
    const MotionStartStep got = StepMotionStart(c.start, c.direction);
    EXPECT_EQ(got.start, c.want) << c.start << " " << c.direction;
    EXPECT_EQ(got.moved, c.moved) << c.start << " " << c.direction;
  }
}

// MotionPercent drops what lies below a whole percent, so a fraction stored slightly too low would
// read back one percent less. Walking through all speeds from 0 to 300 catches any such value.
TEST(EditMotionPagesRules, EveryPercentWrittenIntoAMotionEventReadsBackTheSame) {
  auto edit = std::make_unique<CKruEditData>();
  edit->GetEventList()->Reset();
  edit->SetCursorMeasure(1);
  for (int32_t percent = 0; percent <= kMotionSpeedMax; ++percent) {
    // The start point wraps after 100, so the same loop covers its whole range too.
    const int32_t start = percent % (kMotionStartMax + 1);
    ASSERT_NE(edit->PutSingerMotion(0, 1, 0, -1, MotionFraction(percent), MotionFraction(start)), 0);
    int32_t slot = -1;
    float speed = -1.0f, from = -1.0f;
    uint8_t blend = 9;
    ASSERT_TRUE(edit->GetSingerMotionAtCursor(0, &slot, &speed, &blend, &from));
    EXPECT_EQ(MotionPercent(speed), percent);
    EXPECT_EQ(MotionPercent(from), start);
  }
  EXPECT_EQ(MotionPercent(0.999f), 99) << "the fraction of a percent is dropped";
}

// The marker, dot and arrows move 272 over the full range, the bar's x only 136. At 0.5 the bar is
// at 125 + 68 = 193 and the dot at 125 + 136 = 261; moving half as far keeps the left edge of a
// bar drawn from its middle in place.
TEST(EditMotionPagesRules, TheStartBarFillsFromItsLeftEdgeAndTheMarkerFollows) {
  const struct {
    float fraction;
    MotionStartBar want;
  } cases[] = {
      {0.0f, {125.0f, 0.0f, 114.0f, 125.0f, 101.0f, 139.0f}},
      {0.5f, {193.0f, 68.0f, 250.0f, 261.0f, 237.0f, 275.0f}},
      {1.0f, {261.0f, 136.0f, 386.0f, 397.0f, 373.0f, 411.0f}},
  };
  for (const auto& c : cases) {
    const MotionStartBar got = MotionStartBarAt(c.fraction);
    EXPECT_FLOAT_EQ(got.barX, c.want.barX) << c.fraction;
    EXPECT_FLOAT_EQ(got.barScale, c.want.barScale) << c.fraction;
    EXPECT_FLOAT_EQ(got.markX, c.want.markX) << c.fraction;
    EXPECT_FLOAT_EQ(got.dotX, c.want.dotX) << c.fraction;
    EXPECT_FLOAT_EQ(got.leftX, c.want.leftX) << c.fraction;
    EXPECT_FLOAT_EQ(got.rightX, c.want.rightX) << c.fraction;
  }
}

}  // namespace
