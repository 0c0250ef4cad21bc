/*
 * Checks that a timer made through the base timer type is the console class, reads the kernel
 * clock in nanoseconds and keeps its elapsed time once stopped.
 */
#include "engine/core/io/igPSPLongTimer.h"

#include <gtest/gtest.h>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igTimer.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/time.h"
#include "tests/engine/core/services/igThreadTestSupport.h"

namespace Gap::Core::testing {
namespace {

using PSPLongTimerTest = ThreadTestBase;

TEST_F(PSPLongTimerTest, ATimerIsTheConsoleTimerOnTheKernelClock) {
  igTimer* timer = make<igTimer>();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->getMeta(), igPSPLongTimer::getClassMeta()) << "igTimer -> igLongTimer -> igPSPLongTimer";
  EXPECT_TRUE(timer->isStopped());
  EXPECT_EQ(timer->getElapsedTime(), 0);
  EXPECT_EQ(timer->getResolution(), 1000);
  EXPECT_DOUBLE_EQ(timer->getResolutionSeconds(), 0.000001);

  // Nanoseconds: the kernel's microseconds times 1000.
  const SceInt64 before = sceKernelGetSystemTimeWide();
  // Read between two direct kernel readings, so the comparison holds however long the calls take.
  // The bounds are inclusive because all three readings may fall in the same microsecond.
  const int64_t now = timer->getSystemTime();
  const SceInt64 after = sceKernelGetSystemTimeWide();
  EXPECT_LE(before * 1000, now);
  EXPECT_LE(now, after * 1000);
  EXPECT_EQ(now % 1000, 0);

  timer->start();
  ASSERT_EQ(sceKernelDelayThread(2000), 0);
  timer->stop();
  const int64_t elapsed = timer->getElapsedTime();
  EXPECT_GE(elapsed, 2000000) << "at least the delay";
  // Time goes on after the stop: a timer still following the clock would now answer at least
  // 1000000 more.
  ASSERT_EQ(sceKernelDelayThread(1000), 0);
  EXPECT_EQ(timer->getElapsedTime(), elapsed) << "stopped";
}

}  // namespace
}  // namespace Gap::Core::testing
