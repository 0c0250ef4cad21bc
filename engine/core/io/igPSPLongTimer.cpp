#include "engine/core/io/igPSPLongTimer.h"

#include "engine/core/object/igMetaObject.h"
#include "platform/kernel/time.h"

namespace Gap::Core {

namespace {

constexpr int64_t kNanosecondsPerMicrosecond = 1000;

}  // namespace

IG_DEFINE_META(igPSPLongTimer, igLongTimer, .libraryGuard = &igCoreLibraryGuard)

int64_t igPSPLongTimer::getResolution() { return kNanosecondsPerMicrosecond; }

int64_t igPSPLongTimer::getSystemTime() { return sceKernelGetSystemTimeWide() * kNanosecondsPerMicrosecond; }

}  // namespace Gap::Core
