#include "platform/kernel/host_lock.h"

#include "platform/kernel/host_wait.h"

namespace platform::kernel {

namespace {

// Every thread waiting for any host lock: contention is rare, so one queue
// serves them all, and each woken thread checks its own lock again.
WaitQueue& waiters() {
  static auto* queue = new WaitQueue;
  return *queue;
}

}  // namespace

void HostLock::lockContended(bool callbacks) {
  // Marked contended before parking, so that the holder's unlock wakes the
  // queue; a thread that takes it this way leaves it marked, which costs at
  // most one needless wake-up.
  waiters().wait([this] { return _state.exchange(kContended, std::memory_order_acquire) == kFree; }, callbacks);
}

void HostLock::wakeWaiters() { waiters().wakeAll(); }

}  // namespace platform::kernel
