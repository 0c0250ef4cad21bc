/*
 * Checks which PLL, processor and bus frequencies can be set together, and that a refused call
 * leaves the earlier ones in place.
 */
#include "platform/power/clock.h"

#include <gtest/gtest.h>

namespace {

struct ClockCase {
  int pll, cpu, bus;
  int result;
};

TEST(PowerClockTest, SetsFrequenciesInRangeAndRefusesTheRest) {
  // PLL 19 and 333 pass while 18 and 334 fail; bus 166 passes while 167 fails.
  const ClockCase cases[] = {
      {333, 333, 166, 0},
      {190, 190, 95, 0},
      {19, 1, 1, 0},
      {334, 333, 166, SCE_POWER_ERROR_INVALID_VALUE},
      {18, 18, 9, SCE_POWER_ERROR_INVALID_VALUE},
      {222, 266, 111, SCE_POWER_ERROR_INVALID_VALUE},  // processor above the PLL
      {333, 333, 167, SCE_POWER_ERROR_INVALID_VALUE},
      {333, 0, 166, SCE_POWER_ERROR_INVALID_VALUE},
  };
  for (const ClockCase& c : cases) {
    // Start from 222/222/111, so that values accepted by the previous case can't be mistaken for
    // those a refusal should keep.
    platform::power::resetClockFrequencies();
    EXPECT_EQ(scePowerSetClockFrequency(c.pll, c.cpu, c.bus), c.result) << c.pll << " " << c.cpu << " " << c.bus;
    const bool set = c.result == 0;
    EXPECT_EQ(scePowerGetPllClockFrequencyInt(), set ? c.pll : 222);
    EXPECT_EQ(scePowerGetCpuClockFrequencyInt(), set ? c.cpu : 222);
    EXPECT_EQ(scePowerGetBusClockFrequencyInt(), set ? c.bus : 111);
  }
}

}  // namespace
