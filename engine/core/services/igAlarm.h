// A function run on a thread of its own after a delay. Abstract: creating
// one through its meta object yields igSoftwareAlarm.
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

// Runs with the alarm's `_arg`; its value is the alarm's result.
using igAlarmFunction = void* (*)(void* arg);

class igAlarm : public igObject {
  IG_DECLARE_META(igAlarm)

 public:
  // --- Virtual operations after igObject's; results 0 success, 1 failure ---
  // With block, the calling thread first waits for the alarm's thread to
  // end; then the function's result is written to `result`.
  virtual int waitForResult(bool block, void** result) = 0;
  // 1 without a function.
  virtual int start() = 0;
  virtual int cancel() = 0;
  virtual bool isRunning() = 0;

  // Reflected fields, in registration order.
  // The delay in nanoseconds (igThread::sleepCurrentThread).
  alignas(8) uint64_t _seconds = 0;
  igAlarmFunction _function = nullptr;
  void* _arg = nullptr;

 protected:
  igAlarm() = default;
};

static_assert(sizeof(igAlarm) == 24, "header, an 8-aligned delay, function and argument");

}  // namespace Gap::Core
