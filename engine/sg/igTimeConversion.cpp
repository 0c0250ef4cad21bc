#include "engine/sg/igTimeConversion.h"

#include <cmath>
#include <limits>

namespace Gap::Sg {

int64_t igSecondsToNanoseconds(double seconds) {
  const double nanoseconds = seconds * 1e9;
  if (std::isnan(nanoseconds)) return 0;
  // 2^63 is exact as a double; anything at or beyond it (or below -2^63) is out of range.
  constexpr double kLimit = 9223372036854775808.0;
  if (nanoseconds >= kLimit) return std::numeric_limits<int64_t>::max();
  if (nanoseconds <= -kLimit) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(nanoseconds);
}

}  // namespace Gap::Sg
