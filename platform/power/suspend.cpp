/*
 * Keeps a user-activity count and a suspended flag as atomics, and raises a power event when the
 * flag changes.
 */
#include "platform/power/suspend.h"

#include <atomic>

#include "platform/power/power.h"

namespace platform::power {
namespace {

std::atomic<int> gTicks{0};
std::atomic<bool> gSuspended{false};

}  // namespace

int powerTickCount() { return gTicks.load(); }

bool isSuspended() { return gSuspended.load(); }

bool resumeFromSuspend() {
  // The exchange lets a single caller win, so one suspension raises one resume event.
  if (!gSuspended.exchange(false)) return false;
  raisePowerEvent(PSP_POWER_CB_RESUME_COMPLETE);
  return true;
}

}  // namespace platform::power

int sceKernelPowerTick(int) {
  platform::power::gTicks.fetch_add(1);
  return 0;
}

int scePowerRequestSuspend() {
  if (!platform::power::gSuspended.exchange(true)) platform::power::raisePowerEvent(PSP_POWER_CB_SUSPENDING);
  return 0;
}
