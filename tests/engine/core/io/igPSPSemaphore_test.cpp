/*
 * Takes a semaphore object through its life: the counts are set while it is inactive, create makes
 * the kernel semaphore, wait and signal move its count, and destroy or the release hook deletes
 * it. These calls answer 0 when they succeed and 1 when they are refused, so a refusal shows
 * without blocking the test.
 */
#include "engine/core/io/igPSPSemaphore.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/kernel/semaphore.h"

namespace Gap::Core {
namespace {

TEST(PSPSemaphoreTest, DefaultsAreAMutexUnderTheNeutralName) {
  igPSPSemaphore semaphore;
  EXPECT_EQ(semaphore.getInitCount(), 1u);
  EXPECT_EQ(semaphore.getMaxCount(), 1u);
  EXPECT_FALSE(semaphore.isActive());
  EXPECT_EQ(semaphore._semaID, -1);
  ASSERT_EQ(semaphore.create(), 0);
  EXPECT_TRUE(semaphore.isActive());
  SceKernelSemaInfo info{};
  // The kernel expects the caller to fill in the struct's size before it asks for the status.
  info.size = sizeof info;
  ASSERT_EQ(sceKernelReferSemaStatus(semaphore._semaID, &info), 0);
  EXPECT_STREQ(info.name, "igSemaphore");
  EXPECT_EQ(info.maxCount, 1);
  EXPECT_EQ(semaphore.create(), 1);  // already active
  EXPECT_EQ(semaphore.destroy(), 0);
  EXPECT_EQ(semaphore._semaID, -1);
  EXPECT_EQ(semaphore.destroy(), 1);
}

TEST(PSPSemaphoreTest, CountsChangeOnlyWhileInactive) {
  igPSPSemaphore semaphore;
  EXPECT_EQ(semaphore.setInitCount(2), 0);
  EXPECT_EQ(semaphore.setMaxCount(3), 0);
  ASSERT_EQ(semaphore.create(), 0);
  EXPECT_EQ(semaphore.getCount(), 2);
  // A refused setter must also leave the stored value alone, hence the reads of 2 and 3 below.
  EXPECT_EQ(semaphore.setInitCount(0), 1);
  EXPECT_EQ(semaphore.setMaxCount(9), 1);
  EXPECT_EQ(semaphore.getInitCount(), 2u);
  EXPECT_EQ(semaphore.getMaxCount(), 3u);
  semaphore.destroy();
  EXPECT_EQ(semaphore.getCount(), 2);  // inactive: the initial count
}

TEST(PSPSemaphoreTest, WaitAndSignal) {
  igPSPSemaphore semaphore;
  EXPECT_EQ(semaphore.wait(true), 1);  // not created
  EXPECT_EQ(semaphore.wait(false), 1);
  EXPECT_EQ(semaphore.signal(), 1);
  ASSERT_EQ(semaphore.create(), 0);
  EXPECT_EQ(semaphore.wait(true), 0);
  EXPECT_EQ(semaphore.getCount(), 0);
  EXPECT_EQ(semaphore.wait(false), 1);  // nothing free: answered at once
  EXPECT_EQ(semaphore.signal(), 0);
  // The signal before brought the count back to 1, the maximum. This one must not raise it, and
  // the wait below takes that single unit.
  EXPECT_EQ(semaphore.signal(), 1);  // above the maximum
  EXPECT_EQ(semaphore.wait(false), 0);
  EXPECT_EQ(semaphore.signal(), 0);
  EXPECT_EQ(semaphore.waitWithoutCallbacks(), 0);
  EXPECT_EQ(semaphore.getCount(), 0);
  // Leaves a unit free, so the refused wait at the end comes from the deleted kernel semaphore and
  // not from an empty count.
  semaphore.signal();
  semaphore.userRelease();  // the release hook deletes the kernel semaphore
  EXPECT_FALSE(semaphore.isActive());
  EXPECT_EQ(semaphore.waitWithoutCallbacks(), 1);
}

}  // namespace
}  // namespace Gap::Core
