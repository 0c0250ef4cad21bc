#include "platform/kernel/time.h"

#include <gtest/gtest.h>

#include "platform/kernel/thread.h"

namespace {

TEST(KernelTime, CountsMicrosecondsForward) {
  const SceInt64 before = sceKernelGetSystemTimeWide();
  const SceUInt32 low = sceKernelGetSystemTimeLow();
  const SceInt64 after = sceKernelGetSystemTimeWide();
  EXPECT_GE(before, 0);
  EXPECT_LE(before, after);
  // The low word lies between the two readings' low words (the run is far
  // shorter than the 71 minutes after which it wraps).
  EXPECT_LE(static_cast<SceUInt32>(before), low);
  EXPECT_LE(low, static_cast<SceUInt32>(after));

  // A delay lasts at least as long as asked.
  const SceInt64 start = sceKernelGetSystemTimeWide();
  ASSERT_EQ(sceKernelDelayThread(2000), 0);
  EXPECT_GE(sceKernelGetSystemTimeWide() - start, 2000);
}

}  // namespace
