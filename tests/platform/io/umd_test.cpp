#include "platform/io/umd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/io/devices.h"
#include "platform/kernel/errors.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

class DiscDrive : public ::testing::Test {
 protected:
  io_test::DeviceSandbox sandbox;
};

TEST_F(DiscDrive, ActivationMakesADiscReady) {
  EXPECT_EQ(sceUmdCheckMedium(), 1);
  EXPECT_EQ(sceUmdGetDriveStat(), PSP_UMD_PRESENT | PSP_UMD_INITED);
  EXPECT_EQ(sceUmdWaitDriveStatWithTimer(PSP_UMD_READY, 1000), SCE_KERNEL_ERROR_WAIT_TIMEOUT);

  EXPECT_EQ(sceUmdActivate(0, "disc0:"), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  EXPECT_EQ(sceUmdActivate(1, "ms0:"), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  EXPECT_EQ(sceUmdActivate(1, nullptr), SCE_KERNEL_ERROR_ILLEGAL_ARGUMENT);
  EXPECT_EQ(sceUmdActivate(1, "disc0:"), 0);
  EXPECT_EQ(sceUmdWaitDriveStat(PSP_UMD_READY), 0);
  EXPECT_EQ(sceUmdGetDriveStat(), PSP_UMD_PRESENT | PSP_UMD_INITED | PSP_UMD_READY);

  EXPECT_EQ(sceUmdDeactivate(1, "disc0:"), 0);
  EXPECT_EQ(sceUmdGetDriveStat() & PSP_UMD_READY, 0);
}

TEST_F(DiscDrive, WaitEndsWhenTheDiscGoesIn) {
  platform::io::setDiscInserted(false);
  EXPECT_EQ(sceUmdCheckMedium(), 0);
  EXPECT_EQ(sceUmdGetDriveStat(), PSP_UMD_NOT_PRESENT);
  ASSERT_EQ(sceUmdActivate(1, "disc0:"), 0);

  std::atomic<int> result{1};
  std::thread waiter([&] { result = sceUmdWaitDriveStat(PSP_UMD_READY); });
  platform::io::setDiscInserted(true);
  waiter.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_NE(sceUmdGetDriveStat() & PSP_UMD_READY, 0);
}

}  // namespace
