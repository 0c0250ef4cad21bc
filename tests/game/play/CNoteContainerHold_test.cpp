// Hold notes: the press, the release windows over the hold clock, holds
// released early, held too long, never pressed, pressed in window 3 and
// cancelled, and the relock after a window-3 press.
#include "tests/game/play/NoteContainerFixture.h"

namespace play_test {
namespace {

constexpr int32_t kUp = kButtonUp, kTriangle = kButtonTriangle, kCross = kButtonCross;
constexpr float kHold = 0.5f;

class HoldTest : public NoteContainerTest {
 protected:
  void SetUp() override {
    NoteContainerTest::SetUp();
    notes->SetHitSoundsOn(true);
  }
  // A kind-8 hold (UP / TRIANGLE) due `due` s from now, lasting 0.5 s, and
  // its end marker.
  void AddHold(float due) {
    notes->SetHoldLength(0, kHold);
    ASSERT_EQ(Add(8, due), 0);
    ASSERT_EQ(Add(8, due + kHold, true, {7.0f, 0.0f, -20.0f}), 1);
  }
};

TEST_F(HoldTest, APressOfTheDirectionTheFaceButtonOrBothStartsTheHold) {
  const struct {
    int32_t buttons;
    int32_t holdIndex;  // of the button that must be released
  } kCases[] = {{kUp, 2}, {kTriangle, 6}, {kUp | kTriangle, 6}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.buttons);
    notes->Reset();
    AddHold(0.02f);
    const JudgeFrame pressed = Frame(c.buttons);
    EXPECT_EQ(pressed.grade, 0);
    EXPECT_EQ(pressed.input, 0);
    EXPECT_TRUE(notes->IsHoldActive());
    EXPECT_EQ(notes->GetHoldButtonIndex(), c.holdIndex);
    // The hold clock gained the press's remaining time and lost the frame.
    EXPECT_FLOAT_EQ(notes->GetHoldClock(0), kHold + 0.02f - kFrame);
    EXPECT_TRUE(notes->GetHead()->slotHolding);
    notes->SetCancelHold(true);
    Frame();
  }
}

TEST_F(HoldTest, AReleaseIsGradedByTheHoldClockWithWindows2And3OpenAtTheTop) {
  const struct {
    float h;
    int32_t grade;
    int32_t outcome;
  } kCases[] = {
      {0.0f, 0, kHoldOutcomeGood},    {0.03f, 0, kHoldOutcomeGood},           {-0.07f, 1, kHoldOutcomeGood},
      {0.0999f, 2, kHoldOutcomeFair}, {-0.1f, 2, kHoldOutcomeFair},           {0.10f, 3, kHoldOutcomeFair},
      {-0.13f, 3, kHoldOutcomeFair},  {0.13f, kGradeMiss, kHoldOutcomeEarly}, {2.0f, kGradeMiss, kHoldOutcomeEarly},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.h);
    notes->Reset();
    AddHold(0.0f);
    ASSERT_EQ(Frame(kUp).grade, 0);
    // Held well past the note time: the hold note no longer flies.
    for (int frame = 0; frame < 6; ++frame) ASSERT_EQ(Frame(kUp).grade, kGradeNone);
    notes->SetHoldLength(0, c.h);
    const JudgeFrame released = Frame(0);
    EXPECT_EQ(released.grade, c.grade);
    EXPECT_EQ(released.holdOutcome, c.outcome);
    EXPECT_FALSE(notes->IsHoldActive());
    // The hold note passed at once, taking its end marker with it, and
    // counted no second miss.
    EXPECT_FALSE(notes->HasNotes());
    EXPECT_FALSE(notes->GetHoldMissed());
    Frame();
  }
}

// The frame of a graded release takes the hold and its end marker away; the
// next note still flies its frame, so it comes due on time.
TEST_F(HoldTest, TheNoteAfterAReleasedHoldLosesTheFrameOfTheRelease) {
  AddHold(0.0f);
  ASSERT_EQ(Add(0, 2.0f), 2);
  ASSERT_EQ(Frame(kUp).grade, 0);
  for (int frame = 0; frame < 6; ++frame) ASSERT_EQ(Frame(kUp).grade, kGradeNone);
  const CNoteSlot* next = notes->GetHead()->next->next;
  ASSERT_NE(next, nullptr);
  const float before = next->remainingTime;
  notes->SetHoldLength(0, 0.0f);
  ASSERT_EQ(Frame(0).grade, 0);
  ASSERT_EQ(notes->GetHead(), next);
  EXPECT_FLOAT_EQ(next->remainingTime, before - kFrame);
}

TEST_F(HoldTest, AReleaseOfTheOtherButtonOfThePairDoesNotEndAHoldStartedWithTheFaceButton) {
  AddHold(0.0f);
  ASSERT_EQ(Frame(kUp | kTriangle).grade, 0);
  EXPECT_EQ(Frame(kTriangle).grade, kGradeNone);
  EXPECT_TRUE(notes->IsHoldActive());
}

TEST_F(HoldTest, AHoldHeldPastItsEndIsMissedAsHeldTooLong) {
  AddHold(0.0f);
  ASSERT_EQ(Frame(kUp).grade, 0);
  // The clock starts at 0.5 - 1/30 and loses a frame each frame; at -0.13
  // or below the hold ends.
  int32_t frames = 1, grade = kGradeNone, outcome = kHoldOutcomeNone;
  while (grade == kGradeNone && frames < 60) {
    ++frames;
    const JudgeFrame held = Frame(kUp);
    grade = held.grade;
    outcome = held.holdOutcome;
  }
  EXPECT_EQ(grade, kGradeMiss);
  EXPECT_EQ(outcome, kHoldOutcomeLate);
  EXPECT_EQ(frames, 20);  // 0.5 - 19/30 = -0.133
  EXPECT_FALSE(notes->IsHoldActive());
  EXPECT_FALSE(notes->HasNotes());
}

TEST_F(HoldTest, AHoldNeverPressedIsMissedWhenItPassesAndSetsHoldMissed) {
  AddHold(0.0f);
  int32_t frames = 0, grade = kGradeNone;
  Gap::Math::igVec3f position;
  while (grade == kGradeNone && frames < 20) {
    ++frames;
    const JudgeFrame frame = Frame();
    grade = frame.grade;
    position = frame.position;
  }
  EXPECT_EQ(frames, 5);
  EXPECT_EQ(grade, kGradeMiss);
  // Graded at the end marker that was removed with it.
  EXPECT_EQ(position.x, 7.0f);
  EXPECT_TRUE(notes->GetHoldMissed());
  EXPECT_FALSE(notes->HasNotes());
  EXPECT_FALSE(notes->GetSkipNextNote());
  EXPECT_EQ(notes->GetHoldReadIndex(), 1);
}

TEST_F(HoldTest, AHoldWhoseEndMarkerHasNotComeAsksTheScriptToSkipIt) {
  notes->SetHoldLength(0, kHold);
  ASSERT_EQ(Add(8, 0.0f), 0);
  int32_t grade = kGradeNone;
  for (int frame = 0; frame < 5; ++frame) grade = Frame().grade;
  EXPECT_EQ(grade, kGradeMiss);
  EXPECT_TRUE(notes->GetSkipNextNote());
  EXPECT_TRUE(notes->GetHoldMissed());
}

TEST_F(HoldTest, APressInWindow3GradesAtOnceHoldsNothingAndMissesWhenTheNotePasses) {
  AddHold(0.12f);
  const JudgeFrame pressed = Frame(kUp);
  EXPECT_EQ(pressed.grade, 3);
  EXPECT_FALSE(notes->IsHoldActive());
  EXPECT_TRUE(notes->IsRelocked());
  ASSERT_TRUE(notes->HasNotes());
  // r: 0.12 - 8/30 = -0.147 at the start of frame 9.
  int32_t frames = 1, grade = kGradeNone;
  while (grade == kGradeNone && frames < 20) {
    ++frames;
    grade = Frame().grade;
  }
  EXPECT_EQ(frames, 9);
  EXPECT_EQ(grade, kGradeMiss);
  // The press was judged: no second miss.
  EXPECT_FALSE(notes->GetHoldMissed());
  EXPECT_FALSE(notes->HasNotes());
}

TEST_F(HoldTest, TheRelockKeepsHoldPressesAwayFor026Seconds) {
  AddHold(0.12f);
  ASSERT_EQ(Frame(kUp).grade, 3);
  // Another press of the hold's buttons while relocked: nothing, though
  // r = 0.087 is inside window 2.
  EXPECT_EQ(Frame(kTriangle).grade, kGradeNone);
  int32_t frames = 2;
  while (notes->IsRelocked() && frames < 20) {
    ++frames;
    Frame();
  }
  EXPECT_EQ(frames, 8);
  EXPECT_GE(frames * kFrame, 0.26f);
  EXPECT_LT((frames - 1) * kFrame, 0.26f);
}

TEST_F(HoldTest, AWrongButtonDuringTheHoldNoteCountsAsAMiss) {
  AddHold(0.05f);
  const JudgeFrame pressed = Frame(kCross);
  EXPECT_EQ(pressed.grade, kGradeMiss);
  EXPECT_FALSE(notes->IsHoldActive());
}

TEST_F(HoldTest, CancellingAHoldGradesAMissAndEndsIt) {
  AddHold(0.0f);
  ASSERT_EQ(Frame(kUp).grade, 0);
  notes->SetCancelHold(true);
  const JudgeFrame cancelled = Frame(kUp);
  EXPECT_EQ(cancelled.grade, kGradeMiss);
  EXPECT_FALSE(notes->IsHoldActive());
  EXPECT_EQ(notes->GetHoldButtonIndex(), 0);
  // The failed hold gives no second miss when it passes.
  int32_t grade = kGradeNone;
  for (int frame = 0; frame < 10 && notes->HasNotes(); ++frame) grade = std::min(grade, Frame(kUp).grade);
  EXPECT_EQ(grade, kGradeNone);
  EXPECT_FALSE(notes->HasNotes());
  EXPECT_FALSE(notes->GetHoldMissed());
}

TEST_F(HoldTest, WhileAHoldIsHeldNoNoteIsRemovedAsPassed) {
  AddHold(0.0f);
  ASSERT_EQ(Add(0, 0.05f), 2);
  ASSERT_EQ(Frame(kUp).grade, 0);
  for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(Frame(kUp).grade, kGradeNone) << frame;
  EXPECT_LT(notes->GetSlot(2).remainingTime, -0.13f);
  EXPECT_TRUE(notes->GetSlot(2).InUse());
}

bool gInputOpen = true;

TEST_F(HoldTest, AHoldHeldIntoAnOpaqueFadeSeesNoReleaseAndEndsHeldTooLong) {
  SetPadInputGate([] { return gInputOpen; });
  gInputOpen = true;
  AddHold(0.0f);
  ASSERT_EQ(Frame(kUp).grade, 0);
  gInputOpen = false;
  int32_t grade = kGradeNone, frames = 1;
  while (grade == kGradeNone && frames < 60) {
    ++frames;
    grade = Frame(0).grade;
  }
  EXPECT_EQ(grade, kGradeMiss);
  EXPECT_EQ(frames, 20);
  gInputOpen = true;
}

}  // namespace
}  // namespace play_test
