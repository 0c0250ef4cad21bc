/*
 * Pins the arithmetic of scoring as pure functions, with no scene or game data behind them: what a
 * grade is worth, how hits and combo become a rank, and what a rank pays in points and affection.
 * The tables sit on both sides of the limits, so a shifted threshold or a changed rounding shows
 * up here first. The scene's own tests build on these functions for their expected values.
 */
#include "game/play/CPlaySceneScoreRules.h"

#include <gtest/gtest.h>

namespace play {
namespace {

TEST(ScoreRulesTest, GradeScoresAndGaugeChanges) {
  const struct {
    int32_t grade;
    int32_t score;
    int32_t gauge;
  } cases[] = {{0, 500, 1}, {1, 300, 1}, {2, 100, 0}, {3, 50, -5}, {4, 0, -10}, {5, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ScoreForGrade(c.grade), c.score) << c.grade;
    EXPECT_EQ(GaugeChangeForGrade(c.grade), c.gauge) << c.grade;
  }
}

// The bonus is 50 times the full tens of the combo, held at five tens: 49 gives 4 x 50 = 200, and
// 9999 still gives 250.
TEST(ScoreRulesTest, ComboBonusGrowsPerTenUpToFifty) {
  const struct {
    int32_t combo;
    int32_t bonus;
  } cases[] = {{0, 0}, {1, 0}, {9, 0}, {10, 50}, {19, 50}, {20, 100}, {49, 200}, {50, 250}, {51, 250}, {9999, 250}};
  for (const auto& c : cases) EXPECT_EQ(ComboBonus(c.combo), c.bonus) << c.combo;
}

// Small note counts reach ratios that whole percents miss: 29 of 30 is 0.967, between the limits
// of marks 8 and 10, and gives 9. A play without notes counts as full, and a miss lowers mark 11
// to 10.
TEST(ScoreRulesTest, RankMarksByHitRatio) {
  const struct {
    int32_t notes;
    int32_t hits;
    bool anyMiss;
    int32_t mark;
  } cases[] = {
      {0, 0, false, 11},   {0, 0, true, 10},    {100, 100, false, 11}, {100, 100, true, 10}, {100, 97, false, 10},
      {30, 29, false, 9},  {100, 96, false, 8}, {100, 95, false, 7},   {40, 37, false, 6},   {100, 90, false, 5},
      {40, 35, false, 4},  {100, 85, false, 3}, {100, 84, false, 2},   {30, 17, false, 2},   {100, 56, false, 1},
      {100, 29, false, 1}, {100, 28, false, 0}, {100, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hits << "/" << c.notes);
    EXPECT_EQ(RankMarkFor(c.notes, c.hits, c.anyMiss).mark, c.mark);
  }
  EXPECT_FLOAT_EQ(RankMarkFor(100, 90, false).threshold, 0.9f);
}

// Rank 5 depends on the combo reaching the reference count, not on the ratio. Below it the hit
// ratio decides: from 0.97 rank 4, from 0.95 rank 3, from 0.85 rank 2, else 1.
TEST(ScoreRulesTest, ClearRanks) {
  const struct {
    int32_t notes;
    int32_t hits;
    int32_t combo;
    int32_t reference;
    bool anyMiss;
    int32_t rank;
  } cases[] = {
      {100, 100, 100, 100, false, 5},  // full combo
      {100, 100, 100, 100, true, 4},   // full combo length, but a miss
      {100, 100, 99, 100, false, 4},  {100, 97, 0, 100, false, 4},
      {100, 96, 0, 100, false, 3},    {100, 95, 0, 100, false, 3},
      {100, 94, 0, 100, false, 2},    {100, 85, 0, 100, false, 2},
      {100, 84, 0, 100, false, 1},    {100, 0, 0, 100, true, 1},
      {100, 0, 0, 0, true, 5},  // no note reached the reference count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hits << " hits, combo " << c.combo);
    EXPECT_EQ(ClearRankFor(c.notes, c.hits, c.combo, c.reference, c.anyMiss), c.rank);
  }
}

TEST(ScoreRulesTest, PointsTable) {
  const int32_t expected[4][6] = {{50, 200, 1000, 1500, 2500, 3000},
                                  {50, 300, 1500, 2500, 3500, 5000},
                                  {50, 400, 2500, 3500, 6000, 12000},
                                  {50, 500, 3500, 5500, 7500, 20000}};
  for (int32_t d = 0; d < 4; ++d) {
    for (int32_t rank = 0; rank < 6; ++rank) EXPECT_EQ(PointsTableEntry(d, rank), expected[d][rank]);
  }
  // A difficulty or rank outside the table pays 0 instead of reading past it.
  EXPECT_EQ(PointsTableEntry(4, 5), 0);
  EXPECT_EQ(PointsTableEntry(0, 6), 0);
  EXPECT_EQ(PointsTableEntry(-1, 0), 0);
}

// Each level above 1 adds a tenth of the entry: 3000 at level 5 makes 4200, stored as 4199. An
// entry of 0 stays 0.
TEST(ScoreRulesTest, PointsScaleWithTheLevel) {
  // The widened single-precision 0.1 is above the double 0.1: a whole
  // result falls just short and truncates one lower.
  const struct {
    int32_t entry;
    int32_t level;
    int32_t points;
  } cases[] = {{3000, 1, 2999},   {50, 1, 49},     {3000, 5, 4199}, {5000, 10, 9499},
               {20000, 9, 35999}, {1500, 3, 1799}, {1000, 4, 1299}, {0, 7, 0}};
  for (const auto& c : cases) EXPECT_EQ(PointsForLevel(c.entry, c.level), c.points) << c.entry << " L" << c.level;
}

TEST(ScoreRulesTest, AffectionByRank) {
  const int32_t first[6] = {-2, 1, 2, 3, 4, 5};
  const int32_t other[6] = {-2, -1, 0, 0, 0, 0};
  for (int32_t rank = 0; rank < 6; ++rank) {
    EXPECT_EQ(FirstSingerAffection(rank), first[rank]);
    EXPECT_EQ(OtherSingerAffection(rank), other[rank]);
  }
  EXPECT_EQ(FirstSingerAffection(6), 0);
  EXPECT_EQ(OtherSingerAffection(-1), 0);
}

}  // namespace
}  // namespace play
