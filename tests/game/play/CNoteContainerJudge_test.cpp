// Presses against single and double notes: the timing windows with both
// sides of each edge, wrong buttons, presses under a closed input gate and
// notes due together.
#include <cmath>

#include "game/app/CGameData.h"
#include "game/app/files/InitFileSystem.h"
#include "game/app/sound/CSoundManager.h"
#include "tests/game/play/NoteContainerFixture.h"

namespace play_test {
namespace {

// Kind 0 pairs TRIANGLE with UP; kind 4 wants both.
constexpr int32_t kTriangle = kButtonTriangle, kUp = kButtonUp, kCross = kButtonCross;

class JudgeTest : public NoteContainerTest {
 protected:
  void SetUp() override {
    NoteContainerTest::SetUp();
    // With the hit sounds off every press counts as consumed.
    notes->SetHitSoundsOn(true);
  }
};

TEST_F(JudgeTest, SingleNotePressesAreGradedByTheWindowTheRemainingTimeFallsIn) {
  const struct {
    float r;
    int32_t buttons;
    int32_t grade;
    bool consumed;  // the input flag cleared and the note removed
  } kCases[] = {
      {0.0f, kTriangle, 0, true},
      {0.03f, kTriangle, 0, true},
      {-0.03f, kUp, 0, true},
      {std::nextafter(0.03f, 1.0f), kTriangle, 1, true},
      {0.07f, kUp, 1, true},
      {-0.1f, kTriangle, 2, true},
      {std::nextafter(-0.1f, -1.0f), kTriangle, 3, true},
      {0.13f, kTriangle, 3, true},
      {-0.13f, kTriangle, 3, true},
      {0.131f, kTriangle, kGradeNone, false},
      // A wrong button with the right one: the press is judged and then
      // counted as wrong.
      {0.02f, kTriangle | kCross, kGradeMiss, true},
      // A wrong button alone counts only from 0.07 s before the note on.
      {0.08f, kCross, kGradeNone, false},
      {0.07f, kCross, kGradeMiss, false},
      {-0.12f, kCross, kGradeMiss, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "r " << c.r << " buttons 0x" << std::hex << c.buttons);
    notes->Reset();
    const Gap::Math::igVec3f target{3.0f, 4.0f, -20.0f};
    ASSERT_GE(Add(0, c.r, false, target), 0);
    ASSERT_EQ(notes->GetHead()->remainingTime, c.r);
    const JudgeFrame frame = Frame(c.buttons);
    EXPECT_EQ(frame.grade, c.grade);
    EXPECT_EQ(frame.input, c.consumed ? 0 : 1);
    EXPECT_EQ(notes->HasNotes(), !c.consumed);
    if (c.grade != kGradeNone) { EXPECT_EQ(frame.position.x, 3.0f); }
    Frame();
  }
}

TEST_F(JudgeTest, WithTheHitSoundsOffEveryPressCountsAsConsumed) {
  notes->SetHitSoundsOn(false);
  ASSERT_GE(Add(0, 0.5f), 0);
  const JudgeFrame frame = Frame(kTriangle);
  EXPECT_EQ(frame.grade, kGradeNone);
  EXPECT_EQ(frame.input, 0);
  EXPECT_TRUE(notes->HasNotes());
}

// The hit sounds loaded as the play scene loads them, on the sound manager.
class HitSoundTest : public JudgeTest {
 protected:
  void SetUp() override {
    Disc disc;
    disc.hitSounds = true;
    StartWith(disc);
    if (HasFatalFailure()) return;
    ASSERT_EQ(InitFileSystem(), 1);
    ASSERT_EQ(GetSoundManager().Init(), 0);
    int32_t ids[kHitSoundCount];
    for (int32_t i = 0; i < kHitSoundCount; ++i) {
      ids[i] = kFirstHitSoundFile + i;
      ASSERT_EQ(GetSoundManager().LoadSeBank(ids[i]), 0) << ids[i];
    }
    notes->SetHitSounds(ids);
    notes->SetHitSoundsOn(true);
  }
  void TearDown() override {
    GetSoundManager().StopAllSe();
    for (int32_t i = 0; i < kHitSoundCount; ++i) GetSoundManager().UnloadSeBank(kFirstHitSoundFile + i, 0);
    GetGameData().SetPlayType(kPlaySong);
    GetGameData().GetSaveData().SetHitSoundChoice(0);
    JudgeTest::TearDown();
  }
  // The sound a graded press started (its file, -1 for none) in a play of
  // the type with the choice in the save record.
  int32_t PressSound(int32_t playType, int32_t choice) {
    GetSoundManager().StopAllSe();
    GetGameData().SetPlayType(playType);
    GetGameData().GetSaveData().SetHitSoundChoice(choice);
    notes->Reset();
    EXPECT_GE(Add(0, 0.0f), 0);
    EXPECT_EQ(Frame(kTriangle).grade, 0);
    Frame();
    // With every voice stopped, a sound starts on voice 0.
    CSoundManager& sound = GetSoundManager();
    return sound.AreSeVoicesIdle() ? -1 : sound.GetSlot(sound.GetVoiceSlot(0)).id;
  }
};

TEST_F(HitSoundTest, APressPlaysThePlayersChoiceInSongPlaysAndTheFirstSampleInEditPlays) {
  const struct {
    int32_t playType, choice, file;
  } kCases[] = {
      {kPlaySong, 0, kFirstHitSoundFile},
      {kPlaySong, 3, kFirstHitSoundFile + 3},
      {kPlaySong, 8, kFirstHitSoundFile + 8},
      {kPlayDemo, 5, kFirstHitSoundFile + 5},
      {kPlayEditTest, 3, kFirstHitSoundFile},
      {kPlayEditNoIntro, 8, kFirstHitSoundFile},
      // Off, and values no choice gives (a damaged save): no sample.
      {kPlaySong, 9, -1},
      {kPlaySong, 12, -1},
      {kPlaySong, -1, -1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "play type " << c.playType << " choice " << c.choice);
    EXPECT_EQ(PressSound(c.playType, c.choice), c.file);
  }
}

TEST_F(JudgeTest, DoubleNotesNeedBothButtonsDownOrOneDownWhileTheOtherIsHeld) {
  // Due 0.05 s after the first frame's judge: r is 0.05, then 0.0167.
  const struct {
    int32_t first, second;
    int32_t firstGrade, secondGrade;
  } kCases[] = {
      {kTriangle, kTriangle | kUp, kGradeNone, 0},
      {kUp, kUp | kTriangle, kGradeNone, 0},
      {kTriangle | kUp, kTriangle | kUp, 1, kGradeNone},
      // The face button alone is no wrong press; a button outside the
      // pair is.
      {kTriangle, kTriangle | kCross, kGradeNone, kGradeMiss},
      // Down, up, down again: never both.
      {kTriangle, kUp, kGradeNone, kGradeNone},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << std::hex << "0x" << c.first << " then 0x" << c.second);
    notes->Reset();
    ASSERT_GE(Add(4, 0.05f), 0);
    EXPECT_EQ(Frame(c.first).grade, c.firstGrade);
    EXPECT_EQ(Frame(c.second).grade, c.secondGrade);
    Frame();
  }
}

TEST_F(JudgeTest, TwoNotesDueTogetherNeedTwoPressesInTwoFrames) {
  const struct {
    bool secondPress;
    int32_t frame;  // of the second grade
    int32_t grade;
  } kCases[] = {{true, 3, 1}, {false, 5, kGradeMiss}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.secondPress ? "pressed again" : "not pressed again");
    notes->Reset();
    ASSERT_EQ(Add(0, 0.0f), 0);
    ASSERT_EQ(Add(0, 0.0f), 1);
    // Frame 1: the press takes the older note only.
    EXPECT_EQ(Frame(kTriangle).grade, 0);
    ASSERT_TRUE(notes->HasNotes());
    EXPECT_EQ(notes->GetHead(), &notes->GetSlot(1));
    int32_t grade = kGradeNone, frame = 1;
    while (grade == kGradeNone && frame < 10) {
      ++frame;
      grade = Frame(c.secondPress && frame == 3 ? kTriangle : 0).grade;
    }
    EXPECT_EQ(frame, c.frame);
    EXPECT_EQ(grade, c.grade);
    EXPECT_FALSE(notes->HasNotes());
    Frame();
  }
}

TEST_F(JudgeTest, ANoteLeftAloneIsMissedOnceItIsMoreThan013SecondsLate) {
  ASSERT_GE(Add(1, 0.0f), 0);
  // r at the frames' ends: -1/30, -2/30, -3/30, -4/30 = -0.133.
  for (int frame = 1; frame <= 4; ++frame) EXPECT_EQ(Frame().grade, kGradeNone) << frame;
  const JudgeFrame passed = Frame();
  EXPECT_EQ(passed.grade, kGradeMiss);
  EXPECT_EQ(passed.position.z, -20.0f);
  EXPECT_FALSE(notes->HasNotes());
}

bool gInputOpen = true;

TEST_F(JudgeTest, UnderAnOpaqueFadeNothingIsPressedAndNotesStillPass) {
  SetPadInputGate([] { return gInputOpen; });
  gInputOpen = false;
  ASSERT_GE(Add(0, 0.0f), 0);
  const JudgeFrame pressed = Frame(kTriangle);
  EXPECT_EQ(pressed.grade, kGradeNone);
  EXPECT_EQ(pressed.input, 1);
  int32_t grade = kGradeNone;
  for (int frame = 0; frame < 5 && grade == kGradeNone; ++frame) grade = Frame(kTriangle).grade;
  EXPECT_EQ(grade, kGradeMiss);
  gInputOpen = true;
}

TEST_F(JudgeTest, NothingIsJudgedOnAContainerThatIsNotSetUp) {
  CNoteContainer fresh;
  int32_t result[2] = {7, 7};
  Gap::Math::igVec3f position{9, 9, 9};
  uint8_t input = 1;
  fresh.Judge(0, result, position, input, kFrame);
  EXPECT_EQ(result[0], 7);
  EXPECT_EQ(input, 1);
  EXPECT_EQ(fresh.AddTarget(0, {0, 0, 0}, {0, 1, 0}, 0, false, 0.0f), -1);
}

}  // namespace
}  // namespace play_test
