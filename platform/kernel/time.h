// The console's system time: microseconds since start-up, from a monotonic
// clock (never set back, unaffected by changes of the wall clock).
#pragma once

#include "platform/psptypes.h"

SceInt64 sceKernelGetSystemTimeWide();
// The low 32 bits of the same count (wraps after about 71 minutes).
SceUInt32 sceKernelGetSystemTimeLow();
