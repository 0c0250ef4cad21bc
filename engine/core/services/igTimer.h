// The engine's timer: elapsed time in signed 64-bit nanoseconds. Abstract:
// creating one through its meta object yields igLongTimer, whose own proxy
// yields the console class (igPSPLongTimer).
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igTimer : public igObject {
  IG_DECLARE_META(igTimer)

 public:
  // Seconds of a nanosecond count. Whole seconds and the remainder are
  // converted apart, so that large counts keep nanosecond precision.
  static double nanosecondsToSeconds(int64_t nanoseconds);

  // --- Virtual operations after igObject's ---------------------------------
  virtual double getResolutionSeconds() = 0;
  virtual int64_t getResolution() = 0;
  virtual double getElapsedTimeSeconds() = 0;
  virtual int64_t getElapsedTime() = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
  virtual void reset() = 0;
  virtual void resetAndStop() = 0;
  virtual void resetAndStart() = 0;
  virtual void setResetTimeSeconds(double seconds) = 0;
  virtual void setResetTime(int64_t nanoseconds) = 0;
  virtual double getResetTimeSeconds() = 0;
  virtual int64_t getResetTime() = 0;
  virtual bool isStopped() = 0;
  // The platform's clock.
  virtual int64_t getSystemTime() = 0;

 protected:
  igTimer() = default;
};

static_assert(sizeof(igTimer) == 8, "no fields");

}  // namespace Gap::Core
