// The engine's alarm: an engine thread that sleeps for the delay, then runs
// the function and keeps its result.
#pragma once

#include "engine/core/services/igAlarm.h"

namespace Gap::Core {

class igThread;

class igSoftwareAlarm : public igAlarm {
  IG_DECLARE_META(igSoftwareAlarm)

 public:
  igSoftwareAlarm() = default;

  // An idle `_thread` is given threadBody, with the alarm as its argument.
  void userInitialize(bool fromFile) override;
  // The thread reads the alarm until it ends: a running alarm is cancelled
  // and the calling thread waits for its end before the alarm goes. (An
  // alarm's own function must therefore not release its last reference.)
  void userRelease() override;

  int waitForResult(bool block, void** result) override;
  int start() override;
  // Asked of another thread, ends the alarm's thread at its sleep; a
  // function already running runs to its end.
  int cancel() override;
  bool isRunning() override;

  // The body of the alarm's thread: sleeps `_seconds` nanoseconds, then runs
  // the function into `_result`.
  static int threadBody(void* alarm);

  // Reflected fields, in registration order.
  // Made with the alarm.
  igThread* _thread = nullptr;
  void* _result = nullptr;

 private:
  // The calling thread waits for the alarm's thread to end.
  void waitForThread();
};

static_assert(sizeof(igSoftwareAlarm) == 32, "igAlarm, thread and result");

}  // namespace Gap::Core
