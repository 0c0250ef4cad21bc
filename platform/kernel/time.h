// The console's system time: microseconds since start-up, from a monotonic
// clock (never set back, unaffected by changes of the wall clock).
#pragma once

#include "platform/psptypes.h"

SceInt64 sceKernelGetSystemTimeWide();
// The low 32 bits of the same count (wraps after about 71 minutes).
SceUInt32 sceKernelGetSystemTimeLow();

namespace platform::kernel {

// A manual clock for tests: while it is on, the system time is the value it
// was set to, moved only by advanceManualClock, so that budgets, profiles
// and timestamps come out the same on every run.
void setManualClock(SceInt64 microseconds);
// Moves the manual clock forward; does nothing while the real clock runs
// or for a negative step (the time never goes back).
void advanceManualClock(SceInt64 microseconds);
// Back to the monotonic clock.
void useRealClock();
bool isManualClock();

}  // namespace platform::kernel
