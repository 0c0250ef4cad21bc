#include "engine/sg/igDivideLongCached.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using Gap::Sg::igDivideLongCached;

TEST(igDivideLongCachedTest, QuotientsTruncateTowardZeroAndRepeatsAnswerTheSame) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const struct {
    int64_t a, b, quotient, remainder;
  } kCases[] = {
      {-7, 2, -3, -1},     {-7, 2, -3, -1},  // the repeat comes from the kept entry
      {7, 2, 3, 1},        {7, -2, -3, 1},  {0, 5, 0, 0}, {1000000000000LL, 3, 333333333333LL, 1},
      {5, 0, 0, 5},         // no divisor: nothing divided away
      {kMin, -1, kMin, 0},  // the quotient past 64 bits wraps
      {-7, 2, -3, -1},
  };
  for (const auto& c : kCases) {
    int64_t remainder = 12345;
    EXPECT_EQ(igDivideLongCached(c.a, c.b, remainder), c.quotient) << c.a << " / " << c.b;
    EXPECT_EQ(remainder, c.remainder) << c.a << " / " << c.b;
  }
}

}  // namespace
