/*
 * Takes one light mutex from creation to deletion: the owner's locks add up, another thread is
 * turned away, and a dead work area is refused.
 */
#include "platform/kernel/lwmutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/kernel/errors.h"

namespace {

TEST(LwMutexTest, RecursiveOwnerCountsAndOthersWait) {
  SceLwMutexWorkarea work;
  ASSERT_EQ(sceKernelCreateLwMutex(&work, "LIB", PSP_LW_MUTEX_ATTR_RECURSIVE, 0, nullptr), 0);
  EXPECT_EQ(sceKernelLockLwMutexCB(&work, 1, nullptr), 0);
  EXPECT_EQ(sceKernelLockLwMutex(&work, 1, nullptr), 0);
  std::atomic<int> other{1};
  // Tries rather than locks, since a waiting thread would never be joined.
  std::thread waiter([&] { other = sceKernelTryLockLwMutex(&work, 1); });
  waiter.join();
  EXPECT_EQ(other.load(), SCE_KERNEL_ERROR_MUTEX_LOCKED);
  // Two locks of 1 make a count of 2, which one call gives back.
  EXPECT_EQ(sceKernelUnlockLwMutex(&work, 2), 0);
  EXPECT_EQ(sceKernelUnlockLwMutex(&work, 1), SCE_KERNEL_ERROR_MUTEX_UNLOCKED);
  EXPECT_EQ(sceKernelDeleteLwMutex(&work), 0);
  // A deleted or never-made work area.
  EXPECT_EQ(sceKernelLockLwMutex(&work, 1, nullptr), SCE_KERNEL_ERROR_LWMUTEX_NOT_FOUND);
  EXPECT_EQ(sceKernelDeleteLwMutex(&work), SCE_KERNEL_ERROR_LWMUTEX_NOT_FOUND);
  EXPECT_EQ(sceKernelCreateLwMutex(nullptr, "x", 0, 0, nullptr), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
}

}  // namespace
