/*
 * Registers the abstract timer class, which has no fields, and converts nanosecond counts to
 * seconds.
 */
#include "engine/core/services/igTimer.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igLongTimer.h"

namespace Gap::Core {

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;

void setupTimerFields() { igTimer::_Meta->_abstractProxy = &igProxyTo<igLongTimer>; }

}  // namespace

IG_DEFINE_META(igTimer, igObject, .abstract = true, .runTimeOnly = true, .fieldSetup = &setupTimerFields,
               .libraryGuard = &igCoreLibraryGuard)

double igTimer::nanosecondsToSeconds(int64_t nanoseconds) {
  // 2500000000 gives 2 + 500000000 / 1000000000 = 2.5. Quotient and remainder share the count's
  // sign, so -2500000000 gives -2.5.
  return static_cast<double>(nanoseconds / kNanosecondsPerSecond) +
         static_cast<double>(nanoseconds % kNanosecondsPerSecond) / static_cast<double>(kNanosecondsPerSecond);
}

}  // namespace Gap::Core
