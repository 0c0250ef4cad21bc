/*
 * Checks the kernel mutex: counting by its owner, waiting by another thread, and waits ended by a
 * timeout or a deletion. The threaded tests share a pattern: the second thread publishes its id,
 * the main thread waits until it is parked in its lock call, and only then unlocks or deletes.
 */
#include "platform/kernel/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "kernel_test_support.h"
#include "platform/kernel/errors.h"

namespace {

TEST(KernelMutexTest, OwnerLocksAgainOnlyWhenRecursive) {
  const SceUID plain = sceKernelCreateMutex("plain", 0, 0, nullptr);
  const SceUID recursive = sceKernelCreateMutex("recursive", PSP_MUTEX_ATTR_ALLOW_RECURSIVE, 0, nullptr);
  EXPECT_EQ(sceKernelLockMutex(plain, 1, nullptr), 0);
  EXPECT_EQ(sceKernelLockMutex(plain, 1, nullptr), SCE_KERNEL_ERROR_MUTEX_RECURSIVE);
  EXPECT_EQ(sceKernelLockMutex(recursive, 1, nullptr), 0);
  EXPECT_EQ(sceKernelLockMutex(recursive, 2, nullptr), 0);
  // The count is 1 + 2 = 3. Giving back 4 is refused and changes nothing, so the 3 can still be
  // given back next.
  EXPECT_EQ(sceKernelUnlockMutex(recursive, 4), SCE_KERNEL_ERROR_MUTEX_UNLOCK_UDF);
  EXPECT_EQ(sceKernelUnlockMutex(recursive, 3), 0);
  EXPECT_EQ(sceKernelUnlockMutex(recursive, 1), SCE_KERNEL_ERROR_MUTEX_UNLOCKED);
  EXPECT_EQ(sceKernelLockMutex(plain, 0, nullptr), SCE_KERNEL_ERROR_ILLEGAL_COUNT);
  EXPECT_EQ(sceKernelCreateMutex("plain", 0, 2, nullptr), SCE_KERNEL_ERROR_ILLEGAL_COUNT);
  EXPECT_EQ(sceKernelDeleteMutex(plain), 0);
  EXPECT_EQ(sceKernelLockMutex(plain, 1, nullptr), SCE_KERNEL_ERROR_UNKNOWN_MUTEXID);
}

TEST(KernelMutexTest, OtherThreadWaitsForTheUnlock) {
  // The initial count of 1 makes this thread the owner from the start.
  const SceUID id = sceKernelCreateMutex("shared", PSP_MUTEX_ATTR_ALLOW_RECURSIVE, 1, nullptr);
  std::atomic<SceUID> other{0};
  std::atomic<int> tried{1};
  int locked = -1;
  std::atomic<bool> owns{false};
  std::thread thread([&] {
    other = sceKernelGetThreadId();
    tried = sceKernelTryLockMutex(id, 1);
    locked = sceKernelLockMutex(id, 1, nullptr);
    owns = true;
    sceKernelUnlockMutex(id, 1);
  });
  while (other.load() == 0) std::this_thread::yield();
  // Once the thread is parked in its lock call, its earlier try is over and the result can be
  // read.
  kernel_test::waitUntilParked(other);
  EXPECT_EQ(tried.load(), SCE_KERNEL_ERROR_MUTEX_LOCKED);
  EXPECT_FALSE(owns.load());
  // Not the owner: the other thread cannot unlock it, and this one can.
  EXPECT_EQ(sceKernelUnlockMutex(id, 1), 0);
  thread.join();
  EXPECT_EQ(locked, 0);
  // The thread gave its lock back before it ended, so the mutex is free.
  EXPECT_EQ(sceKernelTryLockMutex(id, 1), 0);
}

TEST(KernelMutexTest, TimeoutAndDeleteEndAWait) {
  const SceUID id = sceKernelCreateMutex("held", 0, 1, nullptr);
  std::atomic<SceUID> other{0};
  int timed = 0;
  int deleted = 0;
  std::thread thread([&] {
    SceUInt timeout = 1000;
    timed = sceKernelLockMutex(id, 1, &timeout);
    // Published only after the timed wait, so that the park seen by the main thread is the second
    // one, which the deletion must end.
    other = sceKernelGetThreadId();
    deleted = sceKernelLockMutexCB(id, 1, nullptr);
  });
  while (other.load() == 0) std::this_thread::yield();
  kernel_test::waitUntilParked(other);
  sceKernelDeleteMutex(id);
  thread.join();
  EXPECT_EQ(timed, SCE_KERNEL_ERROR_WAIT_TIMEOUT);
  EXPECT_EQ(deleted, SCE_KERNEL_ERROR_WAIT_DELETE);
}

}  // namespace
