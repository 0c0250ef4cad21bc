// What the tests of the threads, semaphores, timers and the thread manager
// share: the object model with these classes registered (the registration
// of the thread manager makes the current manager and registers the test
// program's main thread as the master thread), and threads made in the
// test's pool.
#pragma once

#include "engine/core/io/igPSPThread.h"
#include "engine/core/services/igThreadManager.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {

// Registers the classes once per process.
void igStartThreadModel();

class ThreadTestBase : public ObjectListTestBase {
 protected:
  void SetUp() override;

  // A new idle thread (through igThread's meta object) running `function`
  // with `arg`, released at the end of the test.
  igPSPThread* makeThread(igThreadFunction function = nullptr, void* arg = nullptr);
  // The calling thread's registered object.
  static igPSPThread* currentThread();
};

// Spins (yielding) until the engine thread is parked in a kernel wait.
void igWaitUntilParked(igPSPThread* thread);

}  // namespace Gap::Core::testing
