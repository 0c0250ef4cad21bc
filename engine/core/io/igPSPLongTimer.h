// The console's timer: the kernel's system time, read in microseconds and
// counted in nanoseconds.
#pragma once

#include "engine/core/services/igLongTimer.h"

namespace Gap::Core {

class igPSPLongTimer : public igLongTimer {
  IG_DECLARE_META(igPSPLongTimer)

 public:
  igPSPLongTimer() = default;

  // 1000 nanoseconds: the clock counts microseconds.
  int64_t getResolution() override;
  int64_t getSystemTime() override;
};

static_assert(sizeof(igPSPLongTimer) == 40, "no fields of its own");

}  // namespace Gap::Core
