/*
 * Answers the system time from a source picked by an atomic flag on each call: the steady clock
 * counted from its first reading, or a manually set counter.
 */
#include "platform/kernel/time.h"

#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

// Start-up: the first reading of the clock.
Clock::time_point start() {
  static const Clock::time_point first = Clock::now();
  return first;
}

std::atomic<bool> manualOn{false};
std::atomic<SceInt64> manualNow{0};

}  // namespace

SceInt64 sceKernelGetSystemTimeWide() {
  if (manualOn.load(std::memory_order_acquire)) { return manualNow.load(std::memory_order_acquire); }
  // The origin is taken before the second reading; otherwise the first call could give a negative
  // time.
  const Clock::time_point origin = start();
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - origin).count();
}

SceUInt32 sceKernelGetSystemTimeLow() { return static_cast<SceUInt32>(sceKernelGetSystemTimeWide()); }

namespace platform::kernel {

void setManualClock(SceInt64 microseconds) {
  // The value goes in before the flag, so a reader that sees the flag on does not find the old
  // time.
  manualNow.store(microseconds, std::memory_order_release);
  manualOn.store(true, std::memory_order_release);
}

void advanceManualClock(SceInt64 microseconds) {
  if (microseconds > 0 && manualOn.load(std::memory_order_acquire)) {
    manualNow.fetch_add(microseconds, std::memory_order_acq_rel);
  }
}

void useRealClock() { manualOn.store(false, std::memory_order_release); }

bool isManualClock() { return manualOn.load(std::memory_order_acquire); }

}  // namespace platform::kernel
