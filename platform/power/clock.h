// The processor and bus clocks. Nothing on this host runs faster or slower:
// the frequencies are only recorded and read back. At start-up the
// processor runs at 222 MHz (as does the PLL) and the bus at 111 MHz.
#pragma once

#include "platform/psptypes.h"

// Errors of the clock setting; negative as 32-bit signed values.
enum : int32_t {
  // A frequency outside its range, or a processor faster than the PLL.
  SCE_POWER_ERROR_INVALID_VALUE = static_cast<int32_t>(0x800001FE),
};

// Sets the PLL (19..333), processor (1..333, at most the PLL) and bus
// (1..166) frequencies in megahertz: 0, or SCE_POWER_ERROR_INVALID_VALUE
// with nothing changed.
int scePowerSetClockFrequency(int pllfreq, int cpufreq, int busfreq);
int scePowerGetPllClockFrequencyInt();
int scePowerGetCpuClockFrequencyInt();
int scePowerGetBusClockFrequencyInt();

namespace platform::power {
// Back to the start-up frequencies. For tests.
void resetClockFrequencies();
}  // namespace platform::power
