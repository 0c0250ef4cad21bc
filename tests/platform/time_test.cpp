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

TEST(KernelTime, ManualClockMovesOnlyWhenAdvanced) {
  platform::kernel::setManualClock(5000);
  EXPECT_TRUE(platform::kernel::isManualClock());
  EXPECT_EQ(sceKernelGetSystemTimeWide(), 5000);
  ASSERT_EQ(sceKernelDelayThread(1000), 0);
  EXPECT_EQ(sceKernelGetSystemTimeWide(), 5000);

  platform::kernel::advanceManualClock(250);
  platform::kernel::advanceManualClock(-100);  // never back
  EXPECT_EQ(sceKernelGetSystemTimeWide(), 5250);
  EXPECT_EQ(sceKernelGetSystemTimeLow(), 5250u);

  // Past the low word's wrap, only the wide count keeps going.
  platform::kernel::setManualClock((SceInt64{1} << 32) + 7);
  EXPECT_EQ(sceKernelGetSystemTimeLow(), 7u);

  platform::kernel::useRealClock();
  EXPECT_FALSE(platform::kernel::isManualClock());
  platform::kernel::advanceManualClock(1000);  // ignored on the real clock
  const SceInt64 real = sceKernelGetSystemTimeWide();
  EXPECT_LT(real, SceInt64{1} << 32);
}

}  // namespace
