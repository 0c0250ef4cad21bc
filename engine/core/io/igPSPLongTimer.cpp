/*
 * Scales the kernel's microsecond clock to nanoseconds, so readings move in steps of 1000: a clock
 * at 5 microseconds reads as 5000.
 */
#include "engine/core/io/igPSPLongTimer.h"

#include "engine/core/object/igMetaObject.h"
#include "platform/kernel/time.h"

namespace Gap::Core {

namespace {

constexpr int64_t kNanosecondsPerSystemTick = 1000;

}  // namespace

IG_DEFINE_META(igPSPLongTimer, igLongTimer, .libraryGuard = &igCoreLibraryGuard)

int64_t igPSPLongTimer::getResolution() { return kNanosecondsPerSystemTick; }

int64_t igPSPLongTimer::getSystemTime() { return sceKernelGetSystemTimeWide() * kNanosecondsPerSystemTick; }

}  // namespace Gap::Core
