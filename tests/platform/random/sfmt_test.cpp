#include "platform/random/sfmt.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<SceUInt32> Draw(SceUInt32 seed, int count) {
  SceSfmt19937Context sfmt;
  sceSfmt19937InitGenRand(&sfmt, seed);
  std::vector<SceUInt32> values(count);
  for (SceUInt32& value : values) value = sceSfmt19937GenRand32(&sfmt);
  return values;
}

TEST(Sfmt19937, GivesThePublishedOutputOfSeed1234) {
  const std::vector<SceUInt32> expected = {3440181298u, 1564997079u, 1510669302u, 2930277156u,
                                           1452439940u, 3796268453u, 423124208u,  2143818589u};
  EXPECT_EQ(Draw(1234, 8), expected);
}

TEST(Sfmt19937, RepeatsPerSeedAcrossRegenerationsAndDiffersBetweenSeeds) {
  // 1300 draws regenerate the state three times.
  const std::vector<SceUInt32> first = Draw(5150, 1300);
  EXPECT_EQ(Draw(5150, 1300), first);
  const std::vector<SceUInt32> other = Draw(5151, 1300);
  int same = 0;
  for (size_t i = 0; i < first.size(); ++i) same += first[i] == other[i];
  EXPECT_LE(same, 1);
  // Regenerations give new words, not the first 624 again.
  EXPECT_NE(std::vector<SceUInt32>(first.begin(), first.begin() + 624),
            std::vector<SceUInt32>(first.begin() + 624, first.begin() + 1248));
}

TEST(Sfmt19937, PeriodCertificationLeavesAnOddParityProduct) {
  constexpr SceUInt32 kParity[4] = {0x00000001u, 0x00000000u, 0x00000000u, 0x13c9e684u};
  int fixed = 0;
  for (SceUInt32 seed = 0; seed < 64; ++seed) {
    SceSfmt19937Context sfmt;
    sceSfmt19937InitGenRand(&sfmt, seed);
    SceUInt32 inner = 0;
    for (int i = 0; i < 4; ++i) inner ^= sfmt.state[i] & kParity[i];
    EXPECT_EQ(__builtin_popcount(inner) & 1, 1) << "seed " << seed;
    // The certification flips only bit 0 of word 0, away from the seed.
    fixed += sfmt.state[0] != seed;
    EXPECT_EQ(sfmt.state[0] | 1u, seed | 1u) << "seed " << seed;
  }
  // Roughly half the seeds start off the full period.
  EXPECT_GT(fixed, 0);
  EXPECT_LT(fixed, 64);
}

}  // namespace
