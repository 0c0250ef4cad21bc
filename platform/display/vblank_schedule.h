// When the vertical blank comes in real time: 59.94 times a second, on an
// absolute schedule counted from the start, so that waiting late for one
// never shifts the ones after it.
#pragma once

#include <chrono>
#include <cstdint>

namespace platform::display {

// Vertical blank n (n >= 1) is due this long after the start: n x 1001/60 ms,
// rounded up to whole nanoseconds.
inline std::chrono::nanoseconds vblankDue(uint64_t n) {
  return std::chrono::nanoseconds(static_cast<int64_t>((n * 1001000000ull + 59) / 60));
}

// The next vertical blank to raise after blank `last`, `elapsed` after the
// start: last + 1, or, when further blanks are already due (the host fell
// behind), the latest due one: missed blanks are skipped, not raised in a
// burst.
uint64_t nextVblank(uint64_t last, std::chrono::nanoseconds elapsed);

}  // namespace platform::display
