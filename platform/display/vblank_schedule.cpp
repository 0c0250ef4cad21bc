#include "platform/display/vblank_schedule.h"

namespace platform::display {

uint64_t nextVblank(uint64_t last, std::chrono::nanoseconds elapsed) {
  if (elapsed.count() <= 0) return last + 1;
  // The latest blank due by now (the division is exact for whole blanks).
  const uint64_t due = static_cast<uint64_t>(elapsed.count()) * 60 / 1001000000ull;
  return due > last + 1 ? due : last + 1;
}

}  // namespace platform::display
