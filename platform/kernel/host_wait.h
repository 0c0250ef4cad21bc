// Kernel waits for the rest of the host layer: a condition that a kernel
// thread waits on as in any other kernel wait (callbacks run in the CB form),
// and the hook through which the display's lock-step mode lets time pass
// when a wait would block.
#pragma once

#include <functional>
#include <memory>

namespace platform::kernel {

// Threads waiting for a condition of the caller's own state. The state is
// read and changed under the owner's own lock (or atomically); whoever
// changes it calls wakeAll afterwards.
class WaitQueue {
 public:
  WaitQueue();
  ~WaitQueue();
  WaitQueue(const WaitQueue&) = delete;
  WaitQueue& operator=(const WaitQueue&) = delete;

  // Parks the calling thread until `ready` holds; with `callbacks` its
  // notified callbacks run meanwhile. `ready` is called with the kernel lock
  // held and must not call into the kernel. Answers 0.
  int wait(const std::function<bool()>& ready, bool callbacks);
  // Wakes every waiting thread to check its condition again.
  void wakeAll();

 private:
  struct Waiters;
  std::unique_ptr<Waiters> _waiters;
};

// Called by a kernel wait (not a delay) whose condition does not hold, with
// the kernel lock given up, before the thread blocks. Answers true when it
// may have changed what the wait depends on (the wait checks again and calls
// the hook again while it keeps answering true), false to block. Null: none.
using BlockHook = bool (*)();
void setBlockHook(BlockHook hook);

}  // namespace platform::kernel
