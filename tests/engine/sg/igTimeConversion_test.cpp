/*
 * Checks the conversion of seconds held in a double to signed 64-bit nanoseconds against one table
 * of exact results, from plain fractions to NaN, infinities and overflow.
 */
#include "engine/sg/igTimeConversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using Gap::Sg::igSecondsToNanoseconds;

TEST(igTimeConversionTest, SecondsBecomeTruncatedNanosecondsAndFileValuesOutOfRangeClamp) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  // 9.2e9 s is 9.2e18 ns, just below 2^63 (about 9.22e18), so it must convert without clamping.
  const struct {
    double seconds;
    int64_t nanoseconds;
  } kCases[] = {
      {0.0, 0},          {1.25, 1250000000},
      {0.5, 500000000},  {-2.0, -2000000000},
      {1e-10, 0},  // truncated toward zero
      {-1e-10, 0},       {std::numeric_limits<double>::quiet_NaN(), 0},
      {kInfinity, kMax}, {-kInfinity, kMin},
      {1e10, kMax},  // 1e19 ns is past 2^63
      {-1e10, kMin},     {9.2e9, 9200000000000000000},
  };
  // Printing the seconds identifies the failing row.
  for (const auto& c : kCases) EXPECT_EQ(igSecondsToNanoseconds(c.seconds), c.nanoseconds) << c.seconds;
}

}  // namespace
