// The timer arithmetic on top of a platform clock (getSystemTime) and its
// resolution (getResolution). A new timer is stopped at 0. No lock: one timer
// is used by one thread.
#pragma once

#include "engine/core/services/igTimer.h"

namespace Gap::Core {

class igLongTimer : public igTimer {
  IG_DECLARE_META(igLongTimer)

 public:
  double getResolutionSeconds() override;
  double getElapsedTimeSeconds() override;
  // Stopped: the time accumulated; running: that and the time since the
  // last start.
  int64_t getElapsedTime() override;
  // Only a stopped timer starts, only a running one stops.
  void start() override;
  void stop() override;
  // The elapsed time becomes the reset time; a running timer keeps running.
  void reset() override;
  void resetAndStop() override;
  void resetAndStart() override;
  // Truncated to whole nanoseconds.
  void setResetTimeSeconds(double seconds) override;
  void setResetTime(int64_t nanoseconds) override;
  double getResetTimeSeconds() override;
  int64_t getResetTime() override;
  bool isStopped() override;

  // Reflected fields, in registration order; nanoseconds.
  // The clock when the timer last started running.
  alignas(8) int64_t _startTime = 0;
  // The time accumulated before `_startTime` (stopped: all of it).
  alignas(8) int64_t _additionalTime = 0;
  alignas(8) int64_t _resetTime = 0;
  bool _isStopped = true;

 protected:
  igLongTimer() = default;
};

static_assert(sizeof(igLongTimer) == 40, "igTimer, three 8-aligned times and a bool");

}  // namespace Gap::Core
