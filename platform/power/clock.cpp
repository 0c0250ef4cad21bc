/*
 * Records three clock frequencies behind one mutex. A setting is checked whole and then stored
 * whole, so a refused one changes nothing. Each getter locks for itself, so two calls in a row may
 * straddle a new setting.
 */
#include "platform/power/clock.h"

#include <mutex>

namespace platform::power {
namespace {

struct Clocks {
  int pll = 222;
  int cpu = 222;
  int bus = 111;
};

std::mutex gClockMutex;
Clocks gClocks;

}  // namespace

void resetClockFrequencies() {
  std::lock_guard<std::mutex> lock(gClockMutex);
  gClocks = Clocks{};
}

}  // namespace platform::power

namespace power = platform::power;

int scePowerSetClockFrequency(int pllfreq, int cpufreq, int busfreq) {
  // 333, 333, 166 is accepted; 222, 266, 111 is refused because the processor would outrun the
  // PLL.
  if (pllfreq < 19 || pllfreq > 333 || cpufreq < 1 || cpufreq > 333 || cpufreq > pllfreq || busfreq < 1 ||
      busfreq > 166)
    return SCE_POWER_ERROR_INVALID_VALUE;
  std::lock_guard<std::mutex> lock(power::gClockMutex);
  power::gClocks = {pllfreq, cpufreq, busfreq};
  return 0;
}

int scePowerGetPllClockFrequencyInt() {
  std::lock_guard<std::mutex> lock(power::gClockMutex);
  return power::gClocks.pll;
}

int scePowerGetCpuClockFrequencyInt() {
  std::lock_guard<std::mutex> lock(power::gClockMutex);
  return power::gClocks.cpu;
}

int scePowerGetBusClockFrequencyInt() {
  std::lock_guard<std::mutex> lock(power::gClockMutex);
  return power::gClocks.bus;
}
