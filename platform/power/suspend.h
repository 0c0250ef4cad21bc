// Suspending the console and keeping it awake.
//
// scePowerRequestSuspend notifies the power callbacks with
// PSP_POWER_CB_SUSPENDING; nothing on this host actually sleeps, so the
// resume comes when resumeFromSuspend (a test, or a host key) says so.
#pragma once

#include "platform/psptypes.h"

// Tells the power manager the user is active (the console does not dim or
// sleep); `type` 0 covers everything. Always 0.
int sceKernelPowerTick(int type);
// Asks the system to suspend: 0.
int scePowerRequestSuspend();

namespace platform::power {
// How many power ticks have been given since start-up.
int powerTickCount();
// True from a suspend request until resumeFromSuspend.
bool isSuspended();
// Ends a suspension: notifies the power callbacks with
// PSP_POWER_CB_RESUME_COMPLETE. False (and nothing notified) when the
// console is not suspended.
bool resumeFromSuspend();
}  // namespace platform::power
