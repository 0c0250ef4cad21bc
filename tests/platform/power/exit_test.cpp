/*
 * Checks that an exit request reaches the callback registered last, and that leaving the game ends
 * the process with code 0 and its buffered output written. After a request, sceKernelCheckCallback
 * on the thread that made the callback delivers it.
 */
#include "platform/power/exit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"

namespace {

int record(int count, int arg, void* common) {
  // Packs both arguments into one number: count 1 with argument 0 is recorded as 100.
  static_cast<std::vector<int>*>(common)->push_back(count * 100 + arg);
  return 0;
}

TEST(ExitCallback, TheLatestRegistrationHearsTheRequest) {
  std::vector<int> earlier;
  std::vector<int> later;
  const SceUID first = sceKernelCreateCallback("first exit", &record, &earlier);
  const SceUID second = sceKernelCreateCallback("second exit", &record, &later);
  EXPECT_EQ(sceKernelRegisterExitCallback(0), SCE_KERNEL_ERROR_UNKNOWN_CBID);
  ASSERT_EQ(sceKernelRegisterExitCallback(first), 0);
  ASSERT_EQ(sceKernelRegisterExitCallback(second), 0);
  EXPECT_EQ(platform::power::requestExit(), 0);
  EXPECT_EQ(sceKernelCheckCallback(), 1);
  EXPECT_TRUE(earlier.empty());
  EXPECT_EQ(later, std::vector<int>{100});
  // Once the callback is gone the request reaches no one.
  sceKernelDeleteCallback(second);
  // The first callback still exists, but the second registration replaced it, so the request
  // doesn't fall back to it.
  EXPECT_EQ(platform::power::requestExit(), SCE_KERNEL_ERROR_UNKNOWN_CBID);
  sceKernelDeleteCallback(first);
}

TEST(ExitCallbackDeathTest, ExitingEndsTheProgramWithItsOutputFlushed) {
  // The threadsafe style runs the death test in a freshly started copy of the test binary instead
  // of a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // Buffered, so that only a flush shows the text.
        static char buffer[256];
        std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
        std::fputs("last words", stderr);
        sceKernelExitGame();
      },
      ::testing::ExitedWithCode(0), "last words");
}

}  // namespace
