/*
 * Checks the kernel semaphore's counting, refused creation, timed waits and waking of threads. In
 * the last test the main thread signals or deletes while a second thread waits, and the waiter's
 * result comes back through an atomic that is read after the join.
 */
#include "platform/kernel/semaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/kernel/errors.h"

namespace {

TEST(KernelSemaphore, CountsWithinItsLimits) {
  SceUID id = sceKernelCreateSema("count", 0, 1, 2, nullptr);
  ASSERT_GT(id, 0);
  EXPECT_EQ(sceKernelPollSema(id, 1), 0);
  EXPECT_EQ(sceKernelPollSema(id, 1), SCE_KERNEL_ERROR_SEMA_ZERO);
  // The count is 0 here, so adding 2 fills it to its maximum, and one more must overflow.
  EXPECT_EQ(sceKernelSignalSema(id, 2), 0);
  EXPECT_EQ(sceKernelSignalSema(id, 1), SCE_KERNEL_ERROR_SEMA_OVF);
  // A count of 3 can't be reached with a maximum of 2, so the wait is refused instead of blocking
  // forever.
  EXPECT_EQ(sceKernelWaitSema(id, 3, nullptr), SCE_KERNEL_ERROR_ILLEGAL_COUNT);
  EXPECT_EQ(sceKernelWaitSema(id, 2, nullptr), 0);

  SceKernelSemaInfo info{};
  ASSERT_EQ(sceKernelReferSemaStatus(id, &info), 0);
  EXPECT_STREQ(info.name, "count");
  EXPECT_EQ(info.currentCount, 0);
  EXPECT_EQ(info.maxCount, 2);
  EXPECT_EQ(sceKernelDeleteSema(id), 0);
  EXPECT_EQ(sceKernelDeleteSema(id), SCE_KERNEL_ERROR_UNKNOWN_SEMID);
  EXPECT_EQ(sceKernelSignalSema(id, 1), SCE_KERNEL_ERROR_UNKNOWN_SEMID);
}

TEST(KernelSemaphore, RefusesBadCreation) {
  EXPECT_LT(sceKernelCreateSema(nullptr, 0, 0, 1, nullptr), 0);
  EXPECT_LT(sceKernelCreateSema("x", 0, 2, 1, nullptr), 0);
  EXPECT_LT(sceKernelCreateSema("x", 0, -1, 1, nullptr), 0);
}

TEST(KernelSemaphore, TimedWaitExpiresWithTimeUsedUp) {
  SceUID id = sceKernelCreateSema("timeout", 0, 0, 1, nullptr);
  // In microseconds; the wait writes back the time left, which is 0 once it has expired.
  SceUInt timeout = 2000;
  EXPECT_EQ(sceKernelWaitSema(id, 1, &timeout), SCE_KERNEL_ERROR_WAIT_TIMEOUT);
  EXPECT_EQ(timeout, 0u);
  sceKernelDeleteSema(id);
}

TEST(KernelSemaphore, SignalWakesAWaiterAndDeleteReleasesOthers) {
  SceUID id = sceKernelCreateSema("handoff", 0, 0, 1, nullptr);
  std::atomic<int> result{1};
  std::thread waiter([&] { result = sceKernelWaitSemaCB(id, 1, nullptr); });
  // Either order works: a signal that comes before the wait leaves a count of 1 for it to take.
  EXPECT_EQ(sceKernelSignalSema(id, 1), 0);
  waiter.join();
  EXPECT_EQ(result.load(), 0);

  std::thread orphan([&] { result = sceKernelWaitSema(id, 1, nullptr); });
  // Wait until the thread is parked before deleting under it.
  SceKernelSemaInfo info{};
  // Deleting before the wait begins would make it answer SCE_KERNEL_ERROR_UNKNOWN_SEMID instead of
  // SCE_KERNEL_ERROR_WAIT_DELETE.
  do {
    std::this_thread::yield();
    sceKernelReferSemaStatus(id, &info);
  } while (info.numWaitThreads == 0);
  EXPECT_EQ(sceKernelDeleteSema(id), 0);
  orphan.join();
  EXPECT_EQ(result.load(), SCE_KERNEL_ERROR_WAIT_DELETE);
}

}  // namespace
