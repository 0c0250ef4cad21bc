/*
 * Checks the power tick counter and one cycle of suspend and resume. A registered callback records
 * the flags of the events it hears, so the test can compare their exact sequence along with the
 * state that isSuspended reports.
 */
#include "platform/power/suspend.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/callback.h"
#include "platform/power/power.h"

namespace {

int record(int, int arg, void* common) {
  static_cast<std::vector<uint32_t>*>(common)->push_back(static_cast<uint32_t>(arg));
  return 0;
}

TEST(SuspendTest, PowerTicksAreCounted) {
  // Other code in the process may already have counted ticks, so the test compares the difference.
  const int before = platform::power::powerTickCount();
  EXPECT_EQ(sceKernelPowerTick(0), 0);
  EXPECT_EQ(sceKernelPowerTick(0), 0);
  EXPECT_EQ(platform::power::powerTickCount(), before + 2);
}

TEST(SuspendTest, RequestNotifiesSuspendingOnceAndResumeCompletes) {
  std::vector<uint32_t> flags;
  const SceUID cb = sceKernelCreateCallback("suspend test", &record, &flags);
  ASSERT_GE(scePowerRegisterCallback(-1, cb), 0);
  EXPECT_FALSE(platform::power::resumeFromSuspend());
  EXPECT_EQ(scePowerRequestSuspend(), 0);
  EXPECT_TRUE(platform::power::isSuspended());
  // Checking after each step delivers the events one by one; the repeated request must add no
  // second entry to flags.
  sceKernelCheckCallback();
  // A second request while suspended notifies nothing.
  EXPECT_EQ(scePowerRequestSuspend(), 0);
  sceKernelCheckCallback();
  EXPECT_TRUE(platform::power::resumeFromSuspend());
  EXPECT_FALSE(platform::power::isSuspended());
  sceKernelCheckCallback();
  EXPECT_EQ(flags, (std::vector<uint32_t>{PSP_POWER_CB_SUSPENDING, PSP_POWER_CB_RESUME_COMPLETE}));
}

}  // namespace
