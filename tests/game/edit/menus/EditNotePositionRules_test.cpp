// The note position pages' rules: the target grid and its wrap, the flight
// start off the screen, the angle steps, the arrow's frames, and the
// arrangements with their mirror forms written into a measure.
#include "game/edit/menus/EditNotePositionRules.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/app/CKruEditData.h"

namespace {

// The grid lines lie 12 pixels apart and all four limits fall on them. A grid step goes to the
// next line in its direction, so 450 gives 456 and not 462, and 50 going down gives 48. The wrap
// is taken from the limit itself: 456 stepped up gives 24, with the fine step too.
TEST(EditNotePositionRules, TargetsStepOnTheGridOrByAPixelAndWrapAtTheLimits) {
  const struct {
    float value;
    int32_t direction;
    // A fine step adds one pixel and keeps the fraction: 157.5 becomes 158.5, where the grid step
    // would give 168.
    bool fine;
    float low, high, expected;
  } cases[] = {
      // x: 24 to 456.
      {450, +1, false, kTargetLeft, kTargetRight, 456},  // aligned first
      {456, +1, false, kTargetLeft, kTargetRight, 24},
      {456, +1, true, kTargetLeft, kTargetRight, 24},
      {455, +1, true, kTargetLeft, kTargetRight, 456},
      {24, -1, false, kTargetLeft, kTargetRight, 456},
      {24, -1, true, kTargetLeft, kTargetRight, 456},
      {30, -1, false, kTargetLeft, kTargetRight, 24},
      {156, -1, false, kTargetLeft, kTargetRight, 144},
      {157.5f, +1, false, kTargetLeft, kTargetRight, 168},
      {157.5f, +1, true, kTargetLeft, kTargetRight, 158.5f},
      // y: 36 to 204.
      {48, -1, false, kTargetTop, kTargetBottom, 36},
      {50, -1, false, kTargetTop, kTargetBottom, 48},
      {36, -1, false, kTargetTop, kTargetBottom, 204},
      {36, -1, true, kTargetTop, kTargetBottom, 204},
      {37, -1, true, kTargetTop, kTargetBottom, 36},
      {200, +1, false, kTargetTop, kTargetBottom, 204},
      {204, +1, false, kTargetTop, kTargetBottom, 36},
      {204, +1, true, kTargetTop, kTargetBottom, 36},
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(StepTargetCoordinate(c.value, c.direction, c.fine, c.low, c.high), c.expected)
        << c.value << " " << c.direction << (c.fine ? " fine" : "");
  }
}

// Angles turn clockwise from straight up, so the start is x + 300 sin(angle), y - 300 cos(angle):
// (240, 136) at 0 degrees starts at y = 136 - 300 = -164. The two edge rows pin the comparison: x
// = 480 is already off the screen, x = 0 is still on it.
TEST(EditNotePositionRules, AFlightMustStartOffTheScreen) {
  const struct {
    float x, y, angle;
    float startX, startY;
    bool off;
  } cases[] = {
      {240, 136, 0, 240, -164, true},   // from above
      {240, 204, 180, 240, 504, true},  // from below
      {100, 136, 90, 400, 136, false},  // from the right, still on the screen
      {180, 136, 90, 480, 136, true},   // exactly at the right edge
      {300, 136, -90, 0, 136, false},   // exactly at the left edge: on it
      {24, 36, -45, 24 - 212.132f, 36 - 212.132f, true},
  };
  for (const auto& c : cases) {
    const ScreenPoint p = FlightPoint(c.x, c.y, c.angle, kFlightDistance);
    // Compared with a tolerance because the sine and cosine of these angles are not exact in
    // float.
    EXPECT_NEAR(p.x, c.startX, 1e-3f) << c.x << "," << c.y << "," << c.angle;
    EXPECT_NEAR(p.y, c.startY, 1e-3f) << c.x << "," << c.y << "," << c.angle;
    EXPECT_EQ(FlightStartsOffScreen(c.x, c.y, c.angle), c.off) << c.x << "," << c.y << "," << c.angle;
  }
  // The arrow half way.
  const ScreenPoint arrow = FlightPoint(240, 136, 90, kArrowDistance);
  // The arrow's distance is 150 of the flight's 300 pixels, so 240 + 150 = 390.
  EXPECT_NEAR(arrow.x, 390.0f, 1e-3f);
  EXPECT_NEAR(arrow.y, 136.0f, 1e-3f);
}

TEST(EditNotePositionRules, AnglesStepByADegreeAndAreKeptInWholeDegrees) {
  const struct {
    float angle;
    int32_t direction;
    // A step takes off one turn only once the sum has passed 360: 359 + 1 stays 360, 360 + 1
    // becomes 1, and 725 - 1 = 724 becomes 364. The kept angle drops the fraction and is brought
    // into 0 to 359, so 46.7 gives 46 and -169 gives 191.
    float stepped, kept;
  } cases[] = {
      {0, -1, -1, 359},    {359, +1, 360, 0},      {-170, +1, -169, 191}, {360, +1, 1, 1},
      {-360, -1, -1, 359}, {45.7f, +1, 46.7f, 46}, {-0.5f, +1, 0.5f, 0},  {725, -1, 364, 4},
  };
  for (const auto& c : cases) {
    const float stepped = StepAngle(c.angle, c.direction);
    EXPECT_FLOAT_EQ(stepped, c.stepped) << c.angle << " " << c.direction;
    EXPECT_FLOAT_EQ(WholeDegrees(stepped), c.kept) << c.angle << " " << c.direction;
  }
  // Any float a record may bring gives a whole angle of the circle.
  for (float huge : {-1e30f, 1e30f, 4.5e9f}) {
    // These values do not fit a 32-bit integer, and casting such a float directly is undefined
    // behaviour, so the turns must come off before a cast of that width. Only the range is
    // checked.
    const float kept = WholeDegrees(huge);
    EXPECT_GE(kept, 0.0f) << huge;
    EXPECT_LT(kept, 360.0f) << huge;
  }
  // The frames cycle through 2 to 6; each result is fed back in, so the fifth call shows the
  // return from 6 to 2.
  const int32_t frames[] = {3, 4, 5, 6, 2, 3};
  int32_t frame = 2;
  for (int32_t f : frames) {
    frame = NextArrowFrame(frame);
    EXPECT_EQ(frame, f);
  }
}

// The push is measured by its length, not by either axis: (0.8, 0.8) is about 1.13 long and turns
// the arrow to 45, while (0.5, 0.5) is about 0.71 and does not. Exactly 0.9 is not enough. A
// positive y points up, to angle 0.
TEST(EditNotePositionRules, TheStickTurnsTheArrowOnlyWhenPushedPastNineTenths) {
  const struct {
    float stickX, stickY, angle;
  } cases[] = {
      {1.0f, 0.0f, 90.0f}, {0.0f, -1.0f, 180.0f}, {-1.0f, 0.0f, 270.0f}, {0.0f, 1.0f, 0.0f},
      {0.8f, 0.8f, 45.0f}, {0.5f, 0.5f, 33.0f},   {0.9f, 0.0f, 33.0f},   {0.0f, 0.0f, 33.0f},
  };
  for (const auto& c : cases) {
    // 33 is the angle before the push, so a row expecting 33 means it came back unchanged.
    EXPECT_NEAR(AngleFromStick(33.0f, c.stickX, c.stickY), c.angle, 1e-2f) << c.stickX << ", " << c.stickY;
  }
}

TEST(EditNotePositionRules, ArrangementsStepByGroupAndTakeTheirMirrorForms) {
  const struct {
    // Entries come in groups of four, the plain form first, and -1 means no arrangement. A step
    // lands on the neighbouring group's plain form and drops the mirrors: 6 is in group 1, so
    // stepping up gives 8. Past either end comes -1, then the other end.
    int32_t arrangement, direction, expected;
  } steps[] = {
      {-1, -1, 28}, {0, -1, -1}, {3, -1, -1}, {5, -1, 0},   {28, -1, 24}, {31, -1, 24},
      {-1, +1, 0},  {0, +1, 4},  {6, +1, 8},  {27, +1, 28}, {28, +1, -1}, {31, +1, -1},
  };
  for (const auto& c : steps) {
    EXPECT_EQ(StepArrangement(c.arrangement, c.direction), c.expected) << c.arrangement << " " << c.direction;
  }
  const struct {
    int32_t arrangement;
    // The flags set the form outright instead of toggling it: left-right adds 1 and top-bottom
    // adds 2 to the group's first entry, so 7 with both off returns to 4. With no arrangement
    // there is nothing to mirror and -1 stays.
    bool leftRight, topBottom;
    int32_t expected;
  } mirrors[] = {
      {4, true, true, 7}, {4, true, false, 5}, {7, false, true, 6}, {7, false, false, 4}, {-1, true, true, -1},
  };
  for (const auto& c : mirrors) {
    EXPECT_EQ(MirroredArrangement(c.arrangement, c.leftRight, c.topBottom), c.expected) << c.arrangement;
  }
}

TEST(EditNotePositionRules, AnArrangementMovesTheNotesOfTheMeasureAndKeepsTheirTypes) {
  auto edit = std::make_unique<CKruEditData>();
  edit->GetEventList()->Reset();
  edit->SetTimeSignature(0, 3);
  // Measure 3 (absolute 24..31): a SQUARE at slot 0, a CIRCLE hold of
  // length 2 at slot 3, a TRIANGLE double at slot 7.
  ASSERT_NE(edit->PutNote(3, 0, 24, 10, 20, 30), 0);
  ASSERT_NE(edit->PutNote(9, 2, 27, 40, 50, 60), 0);
  ASSERT_NE(edit->PutNote(4, 0, 31, 70, 80, 90), 0);
  // Indexed by the slot within the measure, while the event list takes absolute slots: absolute 27
  // is index 27 - 24 = 3.
  NoteRecord notes[8] = {};
  uint8_t has[8] = {1, 0, 0, 1, 0, 0, 0, 1};
  notes[0] = {3, 10, 20, 30, 0};
  notes[3] = {9, 40, 50, 60, 2};
  notes[7] = {4, 70, 80, 90, 0};
  NoteRecord records[8] = {};

  // Group 1 top to bottom: 180 - (-100) is stored as -80.
  WriteArrangement(*edit, 3, MirroredArrangement(4, false, true), notes, has, records);
  // The top-bottom mirror turns y into 240 - y and leaves x alone, so slot 0's 36 becomes 204.
  // Types and hold lengths come from the recorded notes.
  const struct {
    int32_t slot, type;
    float x, y, angle;
    int32_t length;
  } expected[] = {
      {24, 3, 300, 204, -80, 0},
      {27, 9, 300, 132, -90, 2},
      {31, 4, 300, 36, -100, 0},
  };
  for (const auto& c : expected) {
    NoteRecord n{};
    ASSERT_NE(edit->GetEventList()->GetNote(&n.type, &n.x, &n.y, &n.angle, &n.holdLength, c.slot), 0);
    EXPECT_EQ(n.type, c.type) << c.slot;
    EXPECT_FLOAT_EQ(n.x, c.x) << c.slot;
    EXPECT_FLOAT_EQ(n.y, c.y) << c.slot;
    EXPECT_FLOAT_EQ(n.angle, c.angle) << c.slot;
    EXPECT_EQ(n.holdLength, c.length) << c.slot;
  }
  // The caller's records must follow what was written to the chart.
  EXPECT_FLOAT_EQ(records[0].angle, -80.0f);
  for (int32_t slot : {25, 26, 28, 29, 30}) EXPECT_EQ(edit->GetEventList()->HasEvent(slot, kEventNote), 0) << slot;

  // No arrangement puts the recorded notes back.
  WriteArrangement(*edit, 3, -1, notes, has, records);
  // This works only if the first call left `notes` untouched, since the old places are read back
  // from there.
  NoteRecord n{};
  ASSERT_NE(edit->GetEventList()->GetNote(&n.type, &n.x, &n.y, &n.angle, &n.holdLength, 27), 0);
  EXPECT_FLOAT_EQ(n.x, 40.0f);
  EXPECT_FLOAT_EQ(n.y, 50.0f);
  EXPECT_FLOAT_EQ(n.angle, 60.0f);
  EXPECT_EQ(n.holdLength, 2);
}

}  // namespace
