#include "platform/kernel/time.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Start-up: the first reading of the clock.
Clock::time_point start() {
  static const Clock::time_point first = Clock::now();
  return first;
}

}  // namespace

SceInt64 sceKernelGetSystemTimeWide() {
  const Clock::time_point origin = start();
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - origin).count();
}

SceUInt32 sceKernelGetSystemTimeLow() { return static_cast<SceUInt32>(sceKernelGetSystemTimeWide()); }
