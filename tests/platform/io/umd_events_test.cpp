// The drive's event callback and the cancelling of drive-state waits.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/io/devices.h"
#include "platform/io/umd.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

int record(int, int arg, void* common) {
  static_cast<std::vector<int>*>(common)->push_back(arg);
  return 0;
}

class DriveEvents : public ::testing::Test {
 protected:
  io_test::DeviceSandbox sandbox;
};

TEST_F(DriveEvents, CallbackHearsTheDiscGoInAndOut) {
  std::vector<int> states;
  const SceUID cb = sceKernelCreateCallback("UMD_OPEN", &record, &states);
  EXPECT_EQ(sceUmdRegisterUMDCallBack(cb), 0);
  platform::io::setDiscInserted(false);
  platform::io::setDiscInserted(true);
  sceKernelCheckCallback();
  // The kernel keeps the latest argument of notifications not yet served.
  EXPECT_EQ(states, (std::vector<int>{PSP_UMD_PRESENT | PSP_UMD_INITED}));
  EXPECT_EQ(sceUmdUnRegisterUMDCallBack(cb), 0);
  EXPECT_EQ(sceUmdUnRegisterUMDCallBack(cb), SCE_KERNEL_ERROR_UNKNOWN_CBID);
  platform::io::setDiscInserted(false);
  EXPECT_EQ(sceKernelCheckCallback(), 0);
}

TEST_F(DriveEvents, CancelEndsAWaitForReadiness) {
  std::atomic<int> result{1};
  std::thread waiter([&] { result = sceUmdWaitDriveStat(PSP_UMD_READY); });
  // Cancel until the waiter has seen one (it may not have begun waiting yet).
  while (result.load() == 1) {
    sceUmdCancelWaitDriveStat();
    std::this_thread::yield();
  }
  waiter.join();
  EXPECT_EQ(result.load(), SCE_KERNEL_ERROR_WAIT_CANCEL);
}

}  // namespace
