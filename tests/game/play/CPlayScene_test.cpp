/*
 * Checks the play scene through its public calls, mostly without running frames: a test sets up
 * the global game data and a scene, calls one operation and reads the state back. Bonus sections
 * run from start through hand-set counters to the end, which works out percentage and reward.
 * Clear ranks come from judgements fed in before the play is finished. Lyrics, hand items and the
 * condition text are checked at the edges of their valid ranges. Game data and the screen print
 * list are shared by the whole process, so tests clear them around their use.
 */
#include "game/play/CPlayScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/BuiltInSongRows.h"
#include "game/app/CGameData.h"
#include "game/play/LyricTables.h"
#include "game/ui/CScreenPrint.h"

namespace play {
namespace {

class PlaySceneTest : public ::testing::Test {
 protected:
  void SetUp() override { GetGameData().Reset(); }
  void TearDown() override { GetGameData().Reset(); }
  // This initialiser runs when the fixture is constructed, before SetUp resets the game data. A
  // test whose scene must be built under particular game data has to create a new one after
  // setting it.
  std::unique_ptr<CPlayScene> scene = std::make_unique<CPlayScene>();
};

TEST_F(PlaySceneTest, ConstructionDefaults) {
  EXPECT_EQ(scene->GetSongId(), -1);
  EXPECT_EQ(scene->GetGauge(), 127);
  EXPECT_EQ(scene->GetLastGrade(), 5);
  EXPECT_EQ(scene->GetPlayCondition().kind, -1);
  for (int32_t singer : {0, 1}) {
    for (int32_t hand : {0, 1}) EXPECT_EQ(scene->GetHandItem(singer, hand), -1);
  }
  EXPECT_FALSE(scene->IsPaused());
  EXPECT_FALSE(scene->GetScriptPlayer().IsInitialized());
}

TEST(PlaySceneRewardTest, RewardByHitPercentage) {
  // Both sides of each step are listed: 90 to 99 percent pays 40000, 85 to 89 pays 15000, 80 to 84
  // pays 10000, and 79 or less pays nothing.
  const struct {
    int32_t percent;
    int32_t reward;
  } cases[] = {{100, 50000}, {99, 40000}, {90, 40000}, {89, 15000}, {85, 15000},
               {84, 10000},  {80, 10000}, {79, 0},     {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetBonusSectionReward(c.percent), c.reward) << c.percent;
}

TEST_F(PlaySceneTest, BonusSectionEndsWithItsReward) {
  struct Case {
    int32_t hits;
    int32_t notes;
    int32_t percent;
    int32_t reward;
  };
  // 9 of 10 is 90 percent exactly, not 89.
  const Case cases[] = {{10, 10, 100, 50000}, {9, 10, 90, 40000}, {17, 20, 85, 15000}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hits);
    // A fresh scene for each case lets the total score be compared with this case's reward alone.
    scene = std::make_unique<CPlayScene>();
    scene->StartBonusSection(true);
    EXPECT_EQ(GetGameData().GetPlayVariant(), 1);
    EXPECT_FALSE(GetGameData().GetBonusEnded());
    // The counters are filled in after the start, because StartBonusSection zeroes them. With 17
    // hits of 20 notes the end gives 85 percent and 15000; with no notes it gives 0 percent and no
    // reward.
    scene->GetBonusSection().hits = c.hits;
    scene->GetBonusSection().notes[0] = c.notes;
    scene->EndBonusSection(true);
    EXPECT_EQ(scene->GetBonusSection().percent, c.percent);
    EXPECT_EQ(scene->GetBonusSection().score, c.reward);
    EXPECT_EQ(scene->GetScore(), c.reward);
    EXPECT_EQ(GetGameData().GetPlayVariant(), 0);
    EXPECT_TRUE(GetGameData().GetBonusEnded());
  }
}

TEST_F(PlaySceneTest, StartBonusSectionClearsTheSectionCounters) {
  CPlayScene::BonusSection& bonus = scene->GetBonusSection();
  // Nonzero values everywhere make the clearing visible. `notes[1]` is the exception: its 9 must
  // survive the start.
  bonus = {100, 5, 7, {8, 9}, 50};
  scene->StartBonusSection(false);
  EXPECT_EQ(bonus.score, 0);
  EXPECT_EQ(bonus.combo, 0);
  EXPECT_EQ(bonus.hits, 0);
  EXPECT_EQ(bonus.notes[0], 0);
  EXPECT_EQ(bonus.notes[1], 9);
}

TEST_F(PlaySceneTest, LyricLines) {
  struct Case {
    int32_t song;
    int32_t line;
    const char* text;
    bool shown;
  };
  const Case cases[] = {
      {3, 0, "SONG 03 LINE 01", true},
      {17, 56, "SONG 17 LINE 57", true},
      {17, 57, "", true},   // past the table: an empty line
      {46, 0, "", true},    // the final song has no lyrics
      {12, -1, "", false},  // cleared
      {60, 0, "", true},    // an extra song's lines come with its loader
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song * 100 + c.line);
    scene->SetSongId(c.song);
    // A colour other than 0 is set first to prove that SetLyricLine puts it back to 0, even when
    // the line is cleared or missing.
    scene->SetLyricColourIndex(7);
    scene->SetLyricLine(c.line);
    EXPECT_STREQ(scene->GetLyricText(), c.text);
    EXPECT_EQ(scene->IsLyricShown(), c.shown);
    EXPECT_EQ(scene->GetLyricColourIndex(), 0);
  }
}

TEST(LyricTablesTest, LineCounts) {
  // Typed from the lyric tables' line counts of songs 0 to 46.
  const int32_t counts[kLyricSongs] = {34, 20, 15, 22, 24, 27, 19, 24, 46, 24, 35, 33, 31, 28, 40, 21,
                                       45, 57, 23, 27, 31, 50, 52, 26, 27, 30, 40, 28, 57, 49, 18, 42,
                                       41, 36, 41, 34, 35, 23, 30, 24, 40, 30, 40, 35, 32, 42, 1};
  for (int32_t song = 0; song < kLyricSongs; ++song) {
    // The count and the lookup must agree: `count - 1` is the last index with a text and `count`
    // already yields null. Song 0 has 34 lines, so 33 is found and 34 is not.
    EXPECT_EQ(GetLyricLineCount(song), counts[song]) << song;
    EXPECT_NE(GetLyricLine(song, counts[song] - 1), nullptr) << song;
    EXPECT_EQ(GetLyricLine(song, counts[song]), nullptr) << song;
  }
  EXPECT_EQ(GetLyricLine(-1, 0), nullptr);
  EXPECT_EQ(GetLyricLine(47, 0), nullptr);
  EXPECT_EQ(GetLyricLine(0, -1), nullptr);
}

TEST_F(PlaySceneTest, HandItemsOutOfRangeChangeNothing) {
  scene->SetHandItem(0, 1, 4);
  EXPECT_EQ(scene->GetHandItem(0, 1), 4);
  // One argument is out of range in each of these calls: singer 2, hand 2, then item 20. The last
  // one aims at a valid hand, which must still hold its initial -1.
  scene->SetHandItem(2, 0, 1);
  scene->SetHandItem(0, 2, 1);
  scene->SetHandItem(1, 0, 20);
  EXPECT_EQ(scene->GetHandItem(1, 0), -1);
  // -1 is a valid item here and empties the hand, unlike the rejected values above.
  scene->SetHandItem(0, 1, -1);
  EXPECT_EQ(scene->GetHandItem(0, 1), -1);
}

TEST_F(PlaySceneTest, FinishPlayEndsTheSong) {
  scene->FinishPlay(0, 0);
  EXPECT_TRUE(scene->IsSongEnded());
  EXPECT_EQ(scene->GetResultState(), 0);
  EXPECT_EQ(scene->GetClearRank(), 0);
}

TEST_F(PlaySceneTest, FinishPlayRanksACompletedSong) {
  struct Case {
    std::vector<int32_t> grades;
    int32_t completed;
    int32_t rank;
  };
  // Two notes: both perfect is a full combo; a miss leaves half the hits.
  const Case cases[] = {{{0, 0}, 1, 5}, {{0, 4}, 1, 1}, {{0, 0}, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.grades[1] << " completed " << c.completed);
    GetGameData().SetPlayType(kPlayEditTest);
    scene = std::make_unique<CPlayScene>();
    // The rank depends on hits against this total, so it is set before the judgements: one hit of
    // two is half.
    scene->SetNoteCount(2);
    int32_t kept = 0;
    int32_t judged = 0;
    for (int32_t grade : c.grades) scene->ApplyJudgement(grade, kept, judged, Gap::Math::igVec3f(0.0f, 0.0f, 0.0f));
    scene->FinishPlay(c.completed, 0);
    EXPECT_EQ(scene->GetResultState(), 0);
    EXPECT_EQ(scene->GetClearRank(), c.rank);
  }
}

}  // namespace
}  // namespace play

namespace play {
namespace {

TEST_F(PlaySceneTest, ConditionInfoPrintsThreeLinesForKindsZeroToFive) {
  for (int32_t kind : {-1, 6, 100}) {
    ScreenPrintClear();
    scene->ShowConditionInfo(kind);
    EXPECT_EQ(ScreenPrintGetCount(), 0) << kind;
  }
  for (int32_t kind = 0; kind < 6; ++kind) {
    ScreenPrintClear();
    scene->ShowConditionInfo(kind);
    // This must stop the test on a wrong count, since the loop below reads three entries.
    ASSERT_EQ(ScreenPrintGetCount(), 3) << kind;
    const ScreenPrintLine* lines = ScreenPrintGetEntries();
    for (int32_t line = 0; line < 3; ++line) {
      EXPECT_EQ(lines[line].x, 265);
      EXPECT_EQ(lines[line].y, 90 + 20 * line);
      // The table is flat with three lines per kind, so kind 5 uses entries 15 to 17.
      EXPECT_STREQ(lines[line].text, stage::kConditionInfoLines[kind * 3 + line]);
    }
  }
  ScreenPrintClear();
}

}  // namespace
}  // namespace play
