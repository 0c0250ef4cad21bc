/*
 * Drives a play scene through its scoring without loading a song: grades go in through
 * ApplyJudgement, and score, combo, gauge and counters are read back. Hold bonuses build up over
 * frames and are settled by an outcome left in the note container, while play conditions change
 * grades or refill the gauge. The result tests then turn the judged play into a rank, points and a
 * save record. Game data and the note container are shared by all scenes, so the fixture resets
 * them around each test, and a test that wants fresh counters builds a new scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/CGameData.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/play/CPlaySceneScoreRules.h"

namespace play {
namespace {

// The scene is built with the fixture, before SetUp resets the game data, so what a test needs
// from the play type is set in the game data and read when the scene is used.
class PlaySceneScoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GetGameData().Reset();
    GetGameData().SetPlayType(kPlaySong);
    GetNoteContainer().SetHoldMissed(false);
    GetNoteContainer().SetHoldOutcome(kHoldOutcomeNone);
  }
  // The hold flags live in the shared note container and would otherwise reach the next test's
  // first judgement.
  void TearDown() override {
    GetNoteContainer().SetHoldMissed(false);
    GetNoteContainer().SetHoldOutcome(kHoldOutcomeNone);
    GetGameData().Reset();
  }
  // Applies the grades in order; answers the last call's combo-kept flag.
  int32_t Apply(const std::vector<int32_t>& grades) {
    int32_t kept = 0;
    int32_t judged = 0;
    for (int32_t grade : grades) scene->ApplyJudgement(grade, kept, judged, kOrigin);
    return kept;
  }

  const Gap::Math::igVec3f kOrigin{0.0f, 0.0f, 0.0f};
  std::unique_ptr<CPlayScene> scene = std::make_unique<CPlayScene>();
};

// The gauge starts at 127, which the last case shows unchanged. For {0, 4, 0} it goes 127 + 1 - 10
// + 1 = 119, while the combo restarts at 1 after the miss.
TEST_F(PlaySceneScoreTest, GradeSequences) {
  struct Case {
    std::vector<int32_t> grades;
    int32_t score;
    int32_t combo;
    int32_t maxCombo;
    int32_t gauge;
    int32_t lastGrade;
  };
  const Case cases[] = {
      {{0}, 500, 1, 1, 128, 0},        {{1, 1}, 600, 2, 2, 129, 1},
      {{0, 0, 2}, 1100, 0, 2, 129, 2},  // grade 2 breaks the combo, gauge unchanged
      {{3}, 50, 0, 0, 122, 3},         {{4}, 0, 0, 0, 117, 4},
      {{0, 4, 0}, 1000, 1, 1, 119, 0}, {{5}, 0, 0, 0, 127, 5},  // no judgement
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "grades " << c.grades.size() << " first " << c.grades[0]);
    scene = std::make_unique<CPlayScene>();
    Apply(c.grades);
    EXPECT_EQ(scene->GetScore(), c.score);
    EXPECT_EQ(scene->GetCombo(), c.combo);
    EXPECT_EQ(scene->GetMaxCombo(), c.maxCombo);
    EXPECT_EQ(scene->GetGauge(), c.gauge);
    EXPECT_EQ(scene->GetLastGrade(), c.lastGrade);
  }
}

// Both answers start at -1 to prove that each call writes them. Grade 3 is judged but breaks the
// combo; grade 5 is not judged at all.
TEST_F(PlaySceneScoreTest, JudgementFlagsAndCounters) {
  int32_t kept = -1;
  int32_t judged = -1;
  scene->ApplyJudgement(1, kept, judged, kOrigin);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(judged, 1);
  scene->ApplyJudgement(3, kept, judged, kOrigin);
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(judged, 1);
  scene->ApplyJudgement(5, kept, judged, kOrigin);
  EXPECT_EQ(kept, 0);
  EXPECT_EQ(judged, 0);
  EXPECT_EQ(scene->GetGradeCount(1), 1);
  EXPECT_EQ(scene->GetGradeCount(3), 1);
}

// 73 notes earn 36500 for the grades and 11000 in combo bonuses, 47500 in all. With nothing
// missed, the reference score must equal the score. The count also keeps the gauge at 127 + 73 =
// 200, below its cap of 255, so the last check can see every step.
TEST_F(PlaySceneScoreTest, PerfectNotesMatchTheRulesAlone) {
  // The score a chart of n grade-0 notes earns follows from the rules.
  constexpr int32_t kNotes = 73;
  int32_t expected = 0;
  for (int32_t combo = 1; combo <= kNotes; ++combo) expected += ScoreForGrade(0) + ComboBonus(combo);
  Apply(std::vector<int32_t>(kNotes, 0));
  EXPECT_EQ(scene->GetScore(), expected);
  EXPECT_EQ(scene->GetReferenceScore(), expected);
  EXPECT_EQ(scene->GetReferenceNotes(), kNotes);
  EXPECT_EQ(scene->GetComboBonusTotal(), expected - kNotes * 500);
  EXPECT_EQ(scene->GetGauge(), kGaugeStart + kNotes);
}

TEST_F(PlaySceneScoreTest, ComboBonusStartsAtTheTenthNote) {
  Apply(std::vector<int32_t>(9, 0));
  EXPECT_EQ(scene->GetScore(), 9 * 500);
  Apply({0});
  EXPECT_EQ(scene->GetScore(), 10 * 500 + 50);
}

// The new scene brings the gauge back to its start, while the play type set in the game data stays
// in force for it.
TEST_F(PlaySceneScoreTest, GaugeIsCappedAndMovesOnlyWhereItMay) {
  scene->SetGauge(255);
  Apply({0});
  EXPECT_EQ(scene->GetGauge(), 255);

  // Edit play from type 8 on leaves the gauge.
  scene = std::make_unique<CPlayScene>();
  GetGameData().SetPlayType(kPlayEditNoIntro);
  Apply({4});
  EXPECT_EQ(scene->GetGauge(), kGaugeStart);
}

// The flag is used up by the judgement: it charges grade 4 a second time, 2 x 10 off the gauge and
// two misses counted, and is then cleared.
TEST_F(PlaySceneScoreTest, MissedHoldCostsTwice) {
  GetNoteContainer().SetHoldMissed(true);
  Apply({4});
  EXPECT_EQ(scene->GetGauge(), kGaugeStart - 20);
  EXPECT_EQ(scene->GetGradeCount(4), 2);
  EXPECT_FALSE(GetNoteContainer().GetHoldMissed());
}

// Both charges still reach the gauge, 15 - 20 = -5, but the second miss is not counted once the
// gauge is empty. The gauge may go below 0 here, so code that tests for empty must not compare
// with 0 alone.
TEST_F(PlaySceneScoreTest, MissedHoldOnAnEmptyGaugeCountsOnce) {
  scene->SetGauge(15);
  GetNoteContainer().SetHoldMissed(true);
  Apply({4});
  EXPECT_EQ(scene->GetGauge(), -5);
  EXPECT_EQ(scene->GetGradeCount(4), 1);
}

// The 12 notes before the section put the combo at 12, so the first note inside it is combo 13 and
// earns a bonus of 50 that is not doubled. The section's own score of 1000 leaves that bonus out,
// and its notes do not add to the reference count, which stays at 12.
TEST_F(PlaySceneScoreTest, BonusSectionDoublesAndKeepsTheGauge) {
  Apply(std::vector<int32_t>(12, 0));
  const int32_t before = scene->GetScore();
  const int32_t referenceBefore = scene->GetReferenceScore();
  scene->StartBonusSection(true);
  Apply({0});
  // Twice the base plus the bonus of combo 13; the gauge does not move.
  EXPECT_EQ(scene->GetScore() - before, 1000 + 50);
  EXPECT_EQ(scene->GetReferenceScore() - referenceBefore, 1000 + 50);
  EXPECT_EQ(scene->GetGauge(), kGaugeStart + 12);
  EXPECT_EQ(scene->GetBonusSection().hits, 1);
  EXPECT_EQ(scene->GetBonusSection().combo, 1);
  EXPECT_EQ(scene->GetBonusSection().score, 1000);
  EXPECT_EQ(scene->GetBonusSection().notes[0], 1);
  EXPECT_EQ(scene->GetBonusSection().notes[1], 1);
  EXPECT_EQ(scene->GetReferenceNotes(), 12);
  // Grade 2 ends both the section's combo and the play's, yet still counts in notes[1].
  Apply({2});
  EXPECT_EQ(scene->GetBonusSection().combo, 0);
  EXPECT_EQ(scene->GetCombo(), 0);
  EXPECT_EQ(scene->GetBonusSection().notes[1], 2);

  scene->EndBonusSection(true);
  EXPECT_EQ(GetGameData().GetPlayVariant(), 0);
  EXPECT_TRUE(GetGameData().GetBonusEnded());
  // The ended flag lasts only until the next judgement.
  Apply({0});
  EXPECT_FALSE(GetGameData().GetBonusEnded());
}

// Kind 0 protects, kinds 1 to 3 rescue 3, 5 or 10 times, and kinds 4 and 5 refill the gauge to 128
// or 255. Setting -1 afterwards must clear what the kind before it left.
TEST_F(PlaySceneScoreTest, PlayConditionKinds) {
  struct Case {
    int32_t kind;
    int32_t usesLeft;
    int32_t rescueCount;
    int32_t refillLevel;
    uint8_t protect;
    uint8_t rescue;
    uint8_t refill;
  };
  const Case cases[] = {{0, 1, 0, 0, 1, 0, 0},   {1, 3, 3, 0, 0, 1, 0},   {2, 5, 5, 0, 0, 1, 0},
                        {3, 10, 10, 0, 0, 1, 0}, {4, 1, 0, 128, 0, 0, 1}, {5, 1, 0, 255, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    scene = std::make_unique<CPlayScene>();
    scene->SetPlayCondition(c.kind);
    const PlayCondition& condition = scene->GetPlayCondition();
    EXPECT_EQ(condition.kind, c.kind);
    EXPECT_EQ(condition.usesLeft, c.usesLeft);
    EXPECT_EQ(condition.rescueCount, c.rescueCount);
    EXPECT_EQ(condition.refillLevel, c.refillLevel);
    EXPECT_EQ(condition.protect, c.protect);
    EXPECT_EQ(condition.rescue, c.rescue);
    EXPECT_EQ(condition.refill, c.refill);
    scene->SetPlayCondition(-1);
    EXPECT_EQ(scene->GetPlayCondition().kind, -1);
    EXPECT_EQ(scene->GetPlayCondition().usesLeft, 0);
    EXPECT_EQ(scene->GetPlayCondition().protect, 0);
  }
}

// The grade is replaced before it is counted, so the misses show up as grade 2, which costs no
// gauge. Protection is not used up: usesLeft stays 1 after three misses.
TEST_F(PlaySceneScoreTest, ProtectTurnsMissesIntoGradeTwo) {
  scene->SetPlayCondition(0);
  Apply({3, 4, 4});
  EXPECT_EQ(scene->GetGradeCount(2), 3);
  EXPECT_EQ(scene->GetGradeCount(4), 0);
  EXPECT_EQ(scene->GetGauge(), kGaugeStart);
  EXPECT_EQ(scene->GetPlayCondition().usesLeft, 1);
}

// Kind 1 has three uses. Grades 2 and 3 take two of them and become grade 1; grade 4 passes
// through without taking one and breaks the combo at 2. The next grade 2 takes the last use, so
// the grade 3 after it stays as it is.
TEST_F(PlaySceneScoreTest, RescueLiftsGradesUntilItsUsesRunOut) {
  scene->SetPlayCondition(1);
  Apply({2, 3, 4});
  EXPECT_EQ(scene->GetGradeCount(1), 2);
  EXPECT_EQ(scene->GetGradeCount(4), 1);  // grade 4 is never lifted
  EXPECT_EQ(scene->GetPlayCondition().usesLeft, 1);
  EXPECT_EQ(scene->GetMaxCombo(), 2);
  Apply({2, 3});
  EXPECT_EQ(scene->GetGradeCount(1), 3);
  EXPECT_EQ(scene->GetGradeCount(3), 1);
  EXPECT_EQ(scene->GetPlayCondition().usesLeft, 0);
  EXPECT_EQ(scene->GetPlayCondition().rescue, 0);
}

TEST_F(PlaySceneScoreTest, EmptyGaugeFailsWithoutRefill) {
  scene->SetGauge(0);
  scene->CheckGauge(0);
  EXPECT_TRUE(scene->IsSongEnded());
  EXPECT_EQ(scene->GetClearRank(), 0);
}

// Each CheckGauge call adds 16 while the refill runs, starting from the gauge as it is, even below
// 0.
TEST_F(PlaySceneScoreTest, RefillsOfAnEmptyGauge) {
  struct Case {
    int32_t kind;
    int32_t gauge;
    int32_t growthFrames;
    int32_t finalGauge;
  };
  // The full refill from 0 would stop at 256: it is kept at 255.
  const Case cases[] = {{4, -3, 8, 128}, {4, 0, 8, 128}, {5, -3, 16, 253}, {5, 0, 16, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " gauge " << c.gauge);
    scene = std::make_unique<CPlayScene>();
    scene->SetPlayCondition(c.kind);
    scene->SetGauge(c.gauge);
    for (int32_t frame = 1; frame <= c.growthFrames; ++frame) {
      scene->CheckGauge(0);
      EXPECT_TRUE(scene->IsRefillRunning());
      EXPECT_EQ(scene->GetGauge(), c.gauge + 16 * frame);
    }
    // One more call ends the refill and settles the level. With kind 4 a gauge of 125 becomes 128;
    // with kind 5 a gauge of 253 stays, and 256 drops to 255.
    scene->CheckGauge(0);
    EXPECT_FALSE(scene->IsRefillRunning());
    EXPECT_EQ(scene->GetGauge(), c.finalGauge);
    EXPECT_EQ(scene->GetPlayCondition().usesLeft, -1);
    EXPECT_EQ(scene->GetPlayCondition().refill, 0);
    EXPECT_FALSE(scene->IsSongEnded());
    // The condition is spent: the next empty gauge fails.
    scene->SetGauge(0);
    scene->CheckGauge(0);
    EXPECT_TRUE(scene->IsSongEnded());
  }
}

// The arguments are the same both times; the miss that lowers the mark comes from the scene's own
// counters.
TEST_F(PlaySceneScoreTest, RankMarkElevenNeedsNoMiss) {
  Apply({0, 0, 0});
  EXPECT_EQ(scene->GetRankMark(3, 3).mark, 11);
  Apply({4});
  EXPECT_EQ(scene->GetRankMark(3, 3).mark, 10);
}

// At 30 frames a second a tick falls on every second frame, worth 10: one frame earns nothing, ten
// earn 50. HoldTickCount has to agree with the sum built up frame by frame.
TEST_F(PlaySceneScoreTest, HoldTicksAddToThePendingBonus) {
  const struct {
    int32_t frames;
    int32_t pending;
  } cases[] = {{1, 0}, {2, 10}, {4, 20}, {6, 30}, {10, 50}};
  constexpr float kFrame = 1.0f / 30.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    scene = std::make_unique<CPlayScene>();
    for (int32_t frame = 0; frame < c.frames; ++frame) {
      scene->AddHoldBonus(kHoldStep, 0, kOrigin, kFrame, kHoldTickSeconds, frame > 0, false);
    }
    EXPECT_EQ(scene->GetPendingHoldBonus(), c.pending);
    EXPECT_EQ(kHoldStep * HoldTickCount(c.frames, kFrame), c.pending);
  }
}

// Six frames leave 30 pending. UpdateHoldBonus pays it out or drops it according to the outcome,
// then clears both the pending bonus and the outcome, so the same hold cannot be settled twice.
TEST_F(PlaySceneScoreTest, HoldOutcomesSettleThePendingBonus) {
  constexpr float kFrame = 1.0f / 30.0f;
  for (int32_t frame = 0; frame < 6; ++frame) {
    scene->AddHoldBonus(kHoldStep, 0, kOrigin, kFrame, kHoldTickSeconds, frame > 0, false);
  }
  GetNoteContainer().SetHoldOutcome(kHoldOutcomeGood);
  scene->UpdateHoldBonus(kOrigin, kFrame);
  EXPECT_EQ(scene->GetScore(), 30);
  EXPECT_EQ(scene->GetReferenceScore(), 30);
  EXPECT_EQ(scene->GetPendingHoldBonus(), 0);
  EXPECT_EQ(GetNoteContainer().GetHoldOutcome(), kHoldOutcomeNone);

  // A broken hold earns nothing.
  for (int32_t frame = 0; frame < 6; ++frame) {
    scene->AddHoldBonus(kHoldStep, 0, kOrigin, kFrame, kHoldTickSeconds, frame > 0, false);
  }
  GetNoteContainer().SetHoldOutcome(kHoldOutcomeEarly);
  scene->UpdateHoldBonus(kOrigin, kFrame);
  EXPECT_EQ(scene->GetScore(), 30);
  EXPECT_EQ(scene->GetPendingHoldBonus(), 0);
  EXPECT_EQ(GetNoteContainer().GetHoldOutcome(), kHoldOutcomeNone);
}

// The pending amount opens with the doubled grade 1, 600, and two ticks add 20. Settling adds 320,
// which is the 620 less one plain grade 1 score of 300.
TEST_F(PlaySceneScoreTest, HoldInABonusSectionStartsFromTheDoubledGrade) {
  constexpr float kFrame = 1.0f / 30.0f;
  scene->StartBonusSection(true);
  Apply({1});
  const int32_t before = scene->GetScore();
  for (int32_t frame = 0; frame < 4; ++frame) {
    scene->AddHoldBonus(kHoldStep, 1, kOrigin, kFrame, kHoldTickSeconds, frame > 0, false);
  }
  EXPECT_EQ(scene->GetPendingHoldBonus(), 600 + 20);
  GetNoteContainer().SetHoldOutcome(kHoldOutcomeGood);
  scene->UpdateHoldBonus(kOrigin, kFrame);
  EXPECT_EQ(scene->GetScore() - before, 300 + 20);
}

}  // namespace
}  // namespace play

namespace play {
namespace {

// The base SetUp has to run first, because its reset of the game data would undo the difficulty
// set here.
class PlaySceneResultTest : public PlaySceneScoreTest {
 protected:
  void SetUp() override {
    PlaySceneScoreTest::SetUp();
    GetGameData().difficulty = 1;
    scene->SetSongId(0);
    scene->SetNoteCount(20);
  }
  CKruSaveData& Save() { return GetGameData().GetSaveData(); }
};

TEST_F(PlaySceneResultTest, ResultsByPlay) {
  struct Case {
    int32_t condition;
    std::vector<int32_t> grades;
    int32_t completed;
    int32_t rank;
    int32_t pointsRank;  // the rank the points are taken for
  };
  // The rank follows the share of grades 0 and 1 among the 20 notes: one miss leaves 19, or 95
  // percent, for rank 3, and three grade 2 leave 17, or 85 percent, for rank 2. A play not
  // completed gets rank 0 whatever its grades, but still earns the points of that rank.
  const Case cases[] = {
      {-1, std::vector<int32_t>(20, 0), 1, 5, 5},
      {0, std::vector<int32_t>(20, 0), 1, 1, 5},  // protect caps the rank after the points
      {-1, std::vector<int32_t>(20, 1), 1, 5, 5},
      {-1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, 1, 3, 3},  // 95 percent
      {-1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2}, 1, 2, 2},
      {-1, {0, 0, 0}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "condition " << c.condition << " rank " << c.rank);
    // Each case needs an empty save: points add up there, and records and first clears depend on
    // earlier plays.
    GetGameData().Reset();
    GetGameData().SetPlayType(kPlaySong);
    GetGameData().difficulty = 1;
    scene = std::make_unique<CPlayScene>();
    scene->SetSongId(0);
    scene->SetNoteCount(20);
    scene->SetPlayCondition(c.condition);
    Apply(c.grades);
    scene->ComputePlayResult(c.completed);
    EXPECT_EQ(scene->GetClearRank(), c.rank);
    const int32_t points = PointsForLevel(PointsTableEntry(1, c.pointsRank), scene->GetDifficultyLevel(1));
    EXPECT_EQ(scene->GetPointsEarned(), points);
    EXPECT_EQ(static_cast<int32_t>(Save().GetPoints()), points);
    EXPECT_EQ(static_cast<int32_t>(Save().GetTotalPoints()), points);
    const SaveDifficultyRecord* record = Save().GetDifficulty(0, 1);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(static_cast<int32_t>(record->bestScore), scene->GetScore());
    EXPECT_EQ(static_cast<int32_t>(record->secondBest), scene->GetMaxCombo());
    EXPECT_EQ(scene->IsNewRecord(), scene->GetScore() > 0);
    // A clear is recorded from rank 2 up, so the protected play does not count as one despite its
    // full combo.
    EXPECT_EQ(Save().IsClearedFrom(0, 1), c.rank >= 2);
    EXPECT_EQ(GetGameData().GetFirstClearFlag(), c.rank >= 2);
  }
}

// The save is kept between the two scenes. The first play scores 10000 + 600 in combo bonuses, the
// second 6000 + 600, so the record stays at 10600. The flag is lowered by hand so that the second
// play would have to raise it again.
TEST_F(PlaySceneResultTest, ASecondClearIsNoFirstClearAndNoRecord) {
  Apply(std::vector<int32_t>(20, 0));
  scene->ComputePlayResult(1);
  GetGameData().SetFirstClearFlag(false);

  scene = std::make_unique<CPlayScene>();
  scene->SetSongId(0);
  scene->SetNoteCount(20);
  Apply(std::vector<int32_t>(20, 1));
  scene->ComputePlayResult(1);
  EXPECT_FALSE(GetGameData().GetFirstClearFlag());
  EXPECT_FALSE(scene->IsNewRecord());
  EXPECT_GT(static_cast<int32_t>(Save().GetDifficulty(0, 1)->bestScore), scene->GetScore());
}

// Song 46 earns nothing even at rank 5. The last call repeats the edit play's arguments with the
// normal play type, so only the type can explain the difference.
TEST_F(PlaySceneResultTest, FinalSongAndEditPlayEarnNoPoints) {
  EXPECT_EQ(scene->ComputePoints(1, 5, 46), 0);
  GetGameData().SetPlayType(kPlayEditTest);
  EXPECT_EQ(scene->ComputePoints(1, 5, 0), 0);
  GetGameData().SetPlayType(kPlaySong);
  EXPECT_GT(scene->ComputePoints(1, 5, 0), 0);
}

// ComputePlayResult changes the scene's own note count, not just the saved value, so later readers
// see 9999.
TEST_F(PlaySceneResultTest, CountersAreClampedWhenStored) {
  scene->SetNoteCount(12000);
  scene->ComputePlayResult(1);
  EXPECT_EQ(scene->GetNoteCount(), 9999);
}

}  // namespace
}  // namespace play

namespace play {
namespace {

// Item 0 is a real item, and -1 means an empty hand. Song 39 fills both hands, songs 0 and 46
// none. Placing the singers for the result must empty the hands again.
TEST(PlaySceneResultPoseTest, ResultHandItemsBySong) {
  struct Case {
    int32_t song;
    int32_t firstLeft;
    int32_t firstRight;
  };
  // Without a second singer only the first singer's hands change.
  const Case cases[] = {{20, 0, -1}, {24, 1, -1}, {27, 0, -1}, {29, 0, -1}, {39, 1, 0},
                        {43, 0, -1}, {45, 0, -1}, {0, -1, -1}, {46, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    auto scene = std::make_unique<CPlayScene>();
    scene->SetResultHandItems(c.song);
    EXPECT_EQ(scene->GetHandItem(0, 0), c.firstLeft);
    EXPECT_EQ(scene->GetHandItem(0, 1), c.firstRight);
    EXPECT_EQ(scene->GetHandItem(1, 0), -1);
    EXPECT_EQ(scene->GetHandItem(1, 1), -1);
    scene->PlaceSingersForResult(0);
    EXPECT_EQ(scene->GetHandItem(0, 0), -1);
    EXPECT_EQ(scene->GetHandItem(0, 1), -1);
  }
}

}  // namespace
}  // namespace play
