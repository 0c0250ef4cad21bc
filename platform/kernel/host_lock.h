// A mutex for the engine's own short critical sections (a memory pool's
// allocation lock, the string pool's lock), in place of a kernel semaphore:
// one byte, no kernel object, id or kernel lock. Taking it while free and
// giving it back while nobody waits are one atomic operation each. A thread
// that finds it taken waits as in a kernel semaphore wait: parked by the
// kernel (host_wait.h), running its notified callbacks meanwhile when asked
// to, the block hook consulted. Not recursive; a thread that takes it twice
// waits for itself. While the process has one thread (the C library's own
// flag, cleared before a second thread starts) nobody else can hold or want
// it, so taking and giving it back are plain loads and stores, as the C
// library does for its own locks.
#pragma once

#include <sys/single_threaded.h>

#include <atomic>
#include <cstdint>

namespace platform::kernel {

class HostLock {
 public:
  HostLock() = default;
  HostLock(const HostLock&) = delete;
  HostLock& operator=(const HostLock&) = delete;

  // Takes the lock, waiting while another thread holds it; `callbacks` runs
  // the caller's notified callbacks during that wait. lock and unlock are
  // forced inline: a pool's malloc and free take them on every call.
  [[gnu::always_inline]] void lock(bool callbacks) {
    if (__libc_single_threaded && _state.load(std::memory_order_relaxed) == kFree) {
      _state.store(kTaken, std::memory_order_relaxed);
      return;
    }
    uint8_t seen = kFree;
    if (!_state.compare_exchange_strong(seen, kTaken, std::memory_order_acquire, std::memory_order_relaxed))
      lockContended(callbacks);
  }
  // Takes the lock only when it is free; answers whether it did.
  bool tryLock() {
    uint8_t seen = kFree;
    return _state.compare_exchange_strong(seen, kTaken, std::memory_order_acquire, std::memory_order_relaxed);
  }
  // Gives the lock back (the caller holds it) and wakes its waiters if any.
  [[gnu::always_inline]] void unlock() {
    // With one thread there are no waiters to wake.
    if (__libc_single_threaded) {
      _state.store(kFree, std::memory_order_relaxed);
      return;
    }
    if (_state.exchange(kFree, std::memory_order_release) == kContended) wakeWaiters();
  }
  bool isLocked() const { return _state.load(std::memory_order_relaxed) != kFree; }
  // Frees the lock outright; only while no thread holds it or waits for it.
  void reset() { _state.store(kFree, std::memory_order_relaxed); }

 private:
  // Free; taken with no thread waiting; taken with perhaps a thread waiting
  // (its holder wakes the waiters when it gives it back).
  enum : uint8_t { kFree, kTaken, kContended };

  void lockContended(bool callbacks);
  static void wakeWaiters();

  std::atomic<uint8_t> _state{kFree};
};

static_assert(sizeof(HostLock) == 1, "fits the padding of the records that hold it");

}  // namespace platform::kernel
