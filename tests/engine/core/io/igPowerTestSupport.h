// What the tests of the power manager and of its listeners share: the
// thread model with a fresh power manager running for each test, and
// listeners that record what they are told, on which thread, in order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "tests/engine/core/services/igThreadTestSupport.h"

namespace Gap::Core::testing {

// One call of a recording listener.
struct igPowerCall {
  unsigned int event;
  int tag;
  int threadID;
  std::string threadName;
  int threadPriority;
};

// Listeners that append their calls; a test waits for them to arrive from
// the power manager's thread.
class igPowerRecorder {
 public:
  // The object to register with `listen`; tags tell the listeners apart.
  void* listener(int tag);
  static void listen(unsigned int event, void* object);

  // Waits until `count` calls have arrived; false if they do not come in
  // a long while (the test then fails instead of hanging).
  bool waitForCalls(std::size_t count);
  std::vector<igPowerCall> calls();
  // The tags of the calls, in order.
  std::vector<int> tags();

 private:
  struct Slot {
    igPowerRecorder* recorder;
    int tag;
  };

  std::mutex _mutex;
  std::condition_variable _arrived;
  std::vector<igPowerCall> _calls;
  // Stable addresses: listeners keep pointers to them.
  Slot _slots[32] = {};
};

// A power manager started in slot 15 for each test, stopped at its end.
class PowerManagerTestBase : public ThreadTestBase {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Raises the power flag word once the manager's thread has registered its
  // callback (it may not have yet when start returns).
  static void raisePowerEvent(unsigned int flags);

  igPowerRecorder recorder_;
};

}  // namespace Gap::Core::testing
