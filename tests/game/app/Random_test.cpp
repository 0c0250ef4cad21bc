/*
 * Checks that clock seeding matches a generator seeded by hand, and that RandomRange gives known
 * values from the shared generator.
 */
#include "game/app/Random.h"

#include <gtest/gtest.h>

#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"

namespace {

TEST(Random, SeedFromClockUsesTheLowWordOfTheLocalSeconds) {
  platform::kernel::setManualClock(1000);
  // 2^32 + 1234 seconds: only 1234 seeds.
  platform::rtc::fixStartTime(4294967296ull + 1234ull);
  // The start time is fixed before seeding, otherwise the host's clock would decide the seed.
  CRandom fromClock;
  SeedRandomFromClock(fromClock);
  platform::rtc::useHostClock();
  platform::kernel::useRealClock();

  CRandom seeded;
  seeded.Seed(1234);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(fromClock.Next(), seeded.Next()) << "draw " << i;
}

TEST(Random, RandomRangeDrawsFromTheProgramGenerator) {
  EXPECT_EQ(&GetRandom(), &GetRandom());
  GetRandom().Seed(1234);
  // 3440181298 mod 10, then 1564997079 mod 10.
  EXPECT_EQ(ui::RandomRange(GetRandom(), 0, 9), 8);
  // The remainder is added to the low end: 5 + 9 = 14.
  EXPECT_EQ(ui::RandomRange(GetRandom(), 5, 14), 14);
}

}  // namespace
