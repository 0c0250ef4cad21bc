/*
 * Checks that a time in seconds splits into minutes, two second digits and three millisecond
 * digits, with unusual input held between 0 and 99:59.999.
 */
#include "game/edit/screens/EditTimeDisplay.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(EditTimeDisplay, SplitsATimeIntoMinutesSecondDigitsAndMillisecondDigits) {
  // 754.25 is 12 * 60 + 34.25, giving 12 minutes, then 3, 4 and 2, 5, 0.
  const struct {
    float seconds;
    int32_t minutes, s0, s1, m0, m1, m2;
  } cases[] = {
      {61.5f, 1, 0, 1, 5, 0, 0},
      {0.0f, 0, 0, 0, 0, 0, 0},
      {59.999f, 0, 5, 9, 9, 9, 9},
      {60.0f, 1, 0, 0, 0, 0, 0},
      {754.25f, 12, 3, 4, 2, 5, 0},
      // Below 0 and not a number show 0; the minutes stop at 99.
      {-3.5f, 0, 0, 0, 0, 0, 0},
      {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0, 0, 0, 0},
      {1e9f, 99, 5, 9, 9, 9, 9},
      {std::numeric_limits<float>::infinity(), 99, 5, 9, 9, 9, 9},
  };
  for (const auto& c : cases) {
    const EditTimeDigits d = SplitEditTime(c.seconds);
    EXPECT_EQ(d.minutes, c.minutes) << c.seconds;
    EXPECT_EQ(d.seconds[0], c.s0) << c.seconds;
    EXPECT_EQ(d.seconds[1], c.s1) << c.seconds;
    // The highest digit comes first: the half second of 61.5 reads 5, 0, 0.
    EXPECT_EQ(d.milliseconds[0], c.m0) << c.seconds;
    EXPECT_EQ(d.milliseconds[1], c.m1) << c.seconds;
    EXPECT_EQ(d.milliseconds[2], c.m2) << c.seconds;
  }
}

}  // namespace
