/*
 * Tests HostLock from one thread, under contention, and together with kernel callbacks. The flag
 * passed to lock() decides whether a thread that has to wait runs its pending callbacks meanwhile.
 * The callback test holds the lock itself, lets a second thread park on it, notifies that thread's
 * callback and only then unlocks, so the order of these steps decides the result.
 */
#include "platform/kernel/host_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/kernel/callback.h"
#include "platform/kernel/thread.h"
#include "tests/platform/kernel_test_support.h"

namespace {

using platform::kernel::HostLock;

TEST(HostLock, IsTakenAndGivenBackWithoutAWait) {
  HostLock lock;
  EXPECT_FALSE(lock.isLocked());
  lock.lock(true);
  EXPECT_TRUE(lock.isLocked());
  EXPECT_FALSE(lock.tryLock()) << "not recursive";
  lock.unlock();
  EXPECT_FALSE(lock.isLocked());
  EXPECT_TRUE(lock.tryLock());
  lock.unlock();
  // reset() frees a lock that is still held, with no unlock() before it.
  lock.lock(false);
  lock.reset();
  EXPECT_FALSE(lock.isLocked());
}

TEST(HostLock, LetsOneThreadInAtATime) {
  HostLock lock;
  // A plain int on purpose: two threads inside at once could lose an increment and leave the total
  // below 4 * 5000 = 20000.
  int counter = 0;  // guarded by the lock alone
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  constexpr int kThreads = 4;
  constexpr int kRounds = 5000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kRounds; ++i) {
        // Mixes both kinds of wait on the same lock; threads with neighbouring numbers use
        // opposite kinds in the same round.
        lock.lock((i + t) % 2 == 0);
        if (inside.fetch_add(1) != 0) overlapped = true;
        ++counter;
        if (i % 64 == 0) std::this_thread::yield();  // holds it across a switch now and then
        // Must come before the unlock, or the next holder could still see 1 here and report an
        // overlap that never happened.
        inside.fetch_sub(1);
        lock.unlock();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(overlapped.load());
  EXPECT_EQ(counter, kThreads * kRounds);
  EXPECT_FALSE(lock.isLocked());
}

// A thread waiting for a taken lock, in a wait that serves callbacks or not:
// how many of its callback's calls had run when it got the lock.
struct Waiter {
  HostLock* lock = nullptr;
  bool serveCallbacks = false;
  std::atomic<SceUID> id{0};
  std::atomic<SceUID> callback{0};
  std::atomic<int> calls{0};
  // Not atomic: the waiting thread writes it and the test reads it only after join(). It stays -1
  // until the lock has been taken.
  int callsWhenTaken = -1;
};

int countCall(int, int, void* common) {
  ++static_cast<Waiter*>(common)->calls;
  return 0;
}

TEST(HostLock, AWaitForItServesCallbacksOnlyWhenAsked) {
  for (bool serve : {true, false}) {
    SCOPED_TRACE(serve);
    HostLock lock;
    lock.lock(false);
    Waiter waiter;
    waiter.lock = &lock;
    waiter.serveCallbacks = serve;
    std::thread thread([&waiter] {
      // The callback is stored before the id, because the test takes a nonzero id as the sign that
      // both are ready.
      waiter.callback = sceKernelCreateCallback("count", &countCall, &waiter);
      waiter.id = sceKernelGetThreadId();
      waiter.lock->lock(waiter.serveCallbacks);
      waiter.callsWhenTaken = waiter.calls;
      waiter.lock->unlock();
      sceKernelDeleteCallback(waiter.callback);
    });
    while (waiter.id.load() == 0) std::this_thread::yield();
    // The notification has to arrive while the thread is already waiting for the lock, not before
    // it gets there.
    kernel_test::waitUntilParked(waiter.id);
    ASSERT_EQ(sceKernelNotifyCallback(waiter.callback, 1), 0);
    if (serve) {
      // The call runs on the waiting thread, which then waits on.
      while (waiter.calls.load() == 0) std::this_thread::yield();
      kernel_test::waitUntilParked(waiter.id);
    }
    lock.unlock();
    thread.join();
    EXPECT_EQ(waiter.callsWhenTaken, serve ? 1 : 0);
    EXPECT_FALSE(lock.isLocked());
  }
}

}  // namespace
