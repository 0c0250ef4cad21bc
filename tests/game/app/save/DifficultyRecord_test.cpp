/*
 * Exercises the per-difficulty counters, clear states and raised values directly on a
 * zero-initialised record, with no save object or clock behind it. The helpers change the record
 * or one of its arrays in place, and those that answer 1 do so only when the call brought
 * something new, so the order of calls within a test matters. Refused indices are checked by
 * comparing the whole record with a copy taken beforehand.
 */
#include "game/app/save/DifficultyRecord.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(DifficultyRecord, CountersSumAndClamp) {
  SaveDifficultyRecord record{};
  SetCounter(record.countersA, 0, 20000);
  EXPECT_EQ(record.countersA[0], 9999);
  SetCounter(record.countersA, 5, -3);
  EXPECT_EQ(record.countersA[5], 0);
  AddCounter(record.countersA, 4, 9000);
  AddCounter(record.countersA, 3, 9000);
  // Ranks 3 and 4 hold 9000 each, so the sum from rank 0 is 18000 before the clamp; from rank 4
  // only 9000 is left.
  EXPECT_EQ(SumCounters(record.countersA, 0), 9999);
  EXPECT_EQ(SumCounters(record.countersA, 4), 9000);
  EXPECT_EQ(SumCounters(record.countersA, 6), 0);
  EXPECT_EQ(SumCounters(record.countersA, -1), 0);
  EXPECT_EQ(SumWithExtra(record.countersB, 12), 12);
  EXPECT_EQ(SumWithExtra(record.countersA, 1), 9999);
  // Ranks outside 0..5 change nothing.
  const SaveDifficultyRecord before = record;
  SetCounter(record.countersA, 6, 1);
  AddCounter(record.countersA, -1, 1);
  EXPECT_EQ(0, std::memcmp(&before, &record, sizeof record));
}

TEST(DifficultyRecord, FirstClearIsReportedOnce) {
  SaveDifficultyRecord record{};
  EXPECT_EQ(AddResultA(record, 1, 3), 0);  // ranks 0..1 do not clear
  EXPECT_FALSE(IsCleared(record));
  EXPECT_EQ(AddResultA(record, 2, 1), 1);
  EXPECT_TRUE(IsCleared(record));
  EXPECT_EQ(AddResultA(record, 5, 1), 0);
  EXPECT_TRUE(HasTopRank(record));
  // The A and B results keep separate clears, so B still reports its own first clear after A's.
  EXPECT_FALSE(IsClearedB(record));
  EXPECT_EQ(AddResultB(record, 5, 1), 1);
  EXPECT_TRUE(HasTopRankB(record));
  EXPECT_EQ(AddResultB(record, 5, 1), 0);
}

TEST(DifficultyRecord, SingerCountersAndRaisedValues) {
  SaveDifficultyRecord record{};
  AddSingerResult(record, 8, 3, 2);
  EXPECT_EQ(record.singerCounters[8][3], 2);
  const SaveDifficultyRecord before = record;
  AddSingerResult(record, 9, 3, 2);
  AddSingerResult(record, -1, 3, 2);
  EXPECT_EQ(0, std::memcmp(&before, &record, sizeof record));

  EXPECT_EQ(RaiseMax(record, 4, 10), 1);
  // An equal value is no raise.
  EXPECT_EQ(RaiseMax(record, 4, 10), 0);
  // Index 5 is refused: the slots start at 0, so a valid one would have answered 1.
  EXPECT_EQ(RaiseMax(record, 5, 10), 0);
  EXPECT_EQ(record.maxima[4], 10);
  // 4000000000 is above the signed 32-bit maximum; compared as signed it would be negative and 5
  // would beat it.
  EXPECT_EQ(RaiseBestScore(record, 4000000000u), 1);
  EXPECT_EQ(RaiseBestScore(record, 5), 0);
  EXPECT_EQ(record.bestScore, 4000000000u);
  EXPECT_EQ(RaiseSecondBest(record, 7), 1);
  EXPECT_EQ(RaiseSecondBest(record, 6), 0);
  EXPECT_EQ(record.secondBest, 7u);
}

}  // namespace
