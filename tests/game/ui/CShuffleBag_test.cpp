// Shuffled orders and random ranges over a fixed generator.
#include "game/ui/CShuffleBag.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "game/app/RandomRange.h"

namespace ui {
namespace {

// A linear congruential sequence: repeatable, and not a shuffle's friend.
class Lcg : public IRandomSource {
 public:
  uint32_t Next() override {
    ++draws;
    state = state * 1664525u + 1013904223u;
    // In a sequence modulo 2^32 with an odd factor and an odd increment the lowest bit just
    // alternates, so the eight weakest bits are dropped.
    return state >> 8;
  }
  uint32_t state = 1;
  int draws = 0;
};

class Fixed : public IRandomSource {
 public:
  explicit Fixed(uint32_t value) : value(value) {}
  uint32_t Next() override { return value; }
  uint32_t value;
};

TEST(RandomRangeTest, ClosedRangesAndEmptyOnes) {
  struct Case {
    uint32_t next;
    int32_t lo, hi, result;
  } cases[] = {{12345, 5, 5, 5}, {12345, 5, 4, 5},       {7, 0, 2, 1},
               {7, -3, 3, -3},   {0xFFFFFFFFu, 0, 9, 5}, {3, INT32_MIN, INT32_MAX, INT32_MIN + 3}};
  for (const Case& c : cases) {
    Fixed rng(c.next);
    EXPECT_EQ(RandomRange(rng, c.lo, c.hi), c.result) << c.lo << ".." << c.hi;
  }
  // An empty range must not use up a draw either, or later results from the same generator would
  // shift.
  Lcg rng;
  RandomRange(rng, 5, 4);
  EXPECT_EQ(rng.draws, 0);
}

TEST(CShuffleBagTest, ABagOfOneValueServesItForEver) {
  Lcg rng;
  CShuffleBag bag;
  const int32_t value = 42;
  bag.Init(&value, 1, rng);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(bag.entries[0], 42);
    bag.Next(rng);
  }
  EXPECT_EQ(bag.entries[1], -1);
}

TEST(CShuffleBagTest, EachCycleServesEveryValueOnceWithoutARepeatAcrossCycles) {
  for (int32_t n : {2, 3, 70}) {
    Lcg rng;
    std::vector<int32_t> values(n);
    for (int32_t i = 0; i < n; ++i) values[i] = i;
    CShuffleBag bag;
    bag.Init(values.data(), n, rng);
    int32_t last = -1;
    for (int cycle = 0; cycle < 20; ++cycle) {
      // No value equals the starting -1, so the first cycle passes; after that this compares
      // across the seam between two shuffles.
      EXPECT_NE(bag.entries[0], last) << "cycle " << cycle << " of " << n;
      std::set<int32_t> served;
      for (int32_t i = 0; i < n; ++i) {
        served.insert(bag.entries[0]);
        last = bag.entries[0];
        bag.Next(rng);
      }
      EXPECT_EQ(served.size(), static_cast<size_t>(n));
    }
  }
}

TEST(CShuffleBagTest, ClearEmptiesAndInitTakesAtMostTheCapacity) {
  Lcg rng;
  std::vector<int32_t> values(80, 7);
  CShuffleBag bag;
  bag.Init(values.data(), 80, rng);
  EXPECT_EQ(bag.count, CShuffleBag::kCapacity);
  bag.Clear();
  EXPECT_EQ(bag.count, 0);
  EXPECT_EQ(bag.position, 0);
  for (int32_t entry : bag.entries) EXPECT_EQ(entry, -1);
}

}  // namespace
}  // namespace ui
