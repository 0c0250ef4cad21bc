/*
 * Runs the file and disc calls with faults switched on and checks what a caller sees: a chosen
 * error code, a short transfer, an operation still in flight, time passing on the clock, a drive
 * that stays unready. The fixture opens one sixteen-byte file for reading and writing, so the
 * position left by one call decides what the next one reads. Fault settings belong to the platform
 * layer and not to a descriptor, so the order of setting, calling and clearing them matters.
 */
#include "platform/io/faults.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/io/io.h"
#include "platform/io/umd.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/time.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

using platform::io::IoCall;

class DeviceFaults : public ::testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running with a bad descriptor.
  void SetUp() override {
    sandbox.put("host0/data.bin", "0123456789abcdef");
    fd = sceIoOpen("host0:/data.bin", PSP_O_RDWR, 0);
    ASSERT_GT(fd, 0);
  }
  io_test::DeviceSandbox sandbox;
  SceUID fd = -1;
};

TEST_F(DeviceFaults, InjectedErrorsAnswerTheChosenCallsForTheChosenCount) {
  struct Case {
    IoCall call;
    int error;
  };
  char buffer[4];
  SceIoStat stat;
  // Makes one call of the chosen kind with arguments that succeed when no fault is set. The result
  // is 64 bits wide because a seek returns a file offset.
  auto run = [&](IoCall call) -> SceInt64 {
    switch (call) {
      case IoCall::kOpen:
        return sceIoOpen("host0:/data.bin", PSP_O_RDONLY, 0);
      case IoCall::kRead:
        return sceIoRead(fd, buffer, 4);
      case IoCall::kWrite:
        return sceIoWrite(fd, "x", 1);
      case IoCall::kSeek:
        return sceIoLseek(fd, 0, PSP_SEEK_SET);
      case IoCall::kGetstat:
        return sceIoGetstat("host0:/data.bin", &stat);
      case IoCall::kReadAsync: {
        const int started = sceIoReadAsync(fd, buffer, 4);
        // Collects the result so that the next start on this descriptor is not answered with busy.
        // A refused start leaves nothing to wait for.
        if (started == 0) sceIoWaitAsync(fd, nullptr);
        return started;
      }
      case IoCall::kSeekAsync: {
        const int started = sceIoLseekAsync(fd, 0, PSP_SEEK_SET);
        if (started == 0) sceIoWaitAsync(fd, nullptr);
        return started;
      }
      default:
        return 0;
    }
  };
  const Case cases[] = {
      {IoCall::kOpen, SCE_ERROR_ERRNO_ENOENT},
      {IoCall::kRead, SCE_KERNEL_ERROR_ASYNC_BUSY},
      {IoCall::kRead, SCE_KERNEL_ERROR_BADF},
      {IoCall::kWrite, SCE_ERROR_ERRNO_EIO},
      {IoCall::kSeek, SCE_ERROR_ERRNO_EINVAL},
      {IoCall::kGetstat, SCE_ERROR_ERRNO_ENOENT},
      {IoCall::kReadAsync, SCE_KERNEL_ERROR_ASYNC_BUSY},
      {IoCall::kSeekAsync, SCE_ERROR_ERRNO_EIO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    // With a count of 2, the first two calls get the error and the third does its real work.
    platform::io::injectError(c.call, c.error, 2);
    EXPECT_EQ(run(c.call), c.error);
    EXPECT_EQ(run(c.call), c.error);
    const SceInt64 after = run(c.call);
    EXPECT_GE(after, 0);
    if (c.call == IoCall::kOpen) sceIoClose(static_cast<SceUID>(after));
  }
  // Without a count the fault stays until cleared.
  platform::io::injectError(IoCall::kClose, SCE_KERNEL_ERROR_BADF);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sceIoClose(fd), SCE_KERNEL_ERROR_BADF);
  platform::io::clearFaults();
  // Closing works now because the three failed closes left the descriptor open.
  EXPECT_EQ(sceIoClose(fd), 0);
}

TEST_F(DeviceFaults, TransfersComeShortUnderALimit) {
  platform::io::limitTransfers(3);
  char buffer[16] = {};
  EXPECT_EQ(sceIoRead(fd, buffer, 10), 3);
  EXPECT_EQ(std::string(buffer, 3), "012");
  EXPECT_EQ(sceIoWrite(fd, "XYZW", 4), 3);
  ASSERT_EQ(sceIoReadAsync(fd, buffer, 10), 0);
  SceInt64 result = 0;
  EXPECT_EQ(sceIoWaitAsync(fd, &result), 0);
  EXPECT_EQ(result, 3);
  platform::io::limitTransfers(0);
  EXPECT_EQ(sceIoLseek(fd, 0, PSP_SEEK_SET), 0);
  EXPECT_EQ(sceIoRead(fd, buffer, 16), 16);
  // The read took bytes 0 to 2, the write put XYZ over bytes 3 to 5, and the limit kept W out.
  EXPECT_EQ(std::string(buffer, 16), "012XYZ6789abcdef");
}

TEST_F(DeviceFaults, AsynchronousOperationsStayInFlightForTheirPolls) {
  platform::io::setAsyncPollsInFlight(2);
  ASSERT_EQ(sceIoLseekAsync(fd, 10, PSP_SEEK_SET), 0);
  SceInt64 result = -1;
  EXPECT_EQ(sceIoPollAsync(fd, &result), 1);
  EXPECT_EQ(sceIoPollAsync(fd, &result), 1);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(sceIoPollAsync(fd, &result), 0);
  EXPECT_EQ(result, 10);

  // The seek above left the position at 10, so this read will bring "abcd"; the dashes show
  // whether anything arrived early.
  char buffer[4] = {'-', '-', '-', '-'};
  ASSERT_EQ(sceIoReadAsync(fd, buffer, 4), 0);
  EXPECT_EQ(sceIoReadAsync(fd, buffer, 4), SCE_KERNEL_ERROR_ASYNC_BUSY);
  EXPECT_EQ(sceIoPollAsync(fd, &result), 1);
  // Nothing has arrived while the transfer is in flight.
  EXPECT_EQ(std::string(buffer, 4), "----");
  // Waiting finishes the operation although only one of its two polls has been used.
  EXPECT_EQ(sceIoWaitAsync(fd, &result), 0);
  EXPECT_EQ(result, 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(sceIoPollAsync(fd, &result), SCE_KERNEL_ERROR_NOASYNC);

  // A failing poll drops the operation.
  ASSERT_EQ(sceIoReadAsync(fd, buffer, 4), 0);
  platform::io::injectError(IoCall::kPollAsync, SCE_ERROR_ERRNO_EIO, 1);
  EXPECT_EQ(sceIoPollAsync(fd, &result), SCE_ERROR_ERRNO_EIO);
  EXPECT_EQ(sceIoPollAsync(fd, &result), SCE_KERNEL_ERROR_NOASYNC);
}

TEST_F(DeviceFaults, TransfersTakeTimeOnTheManualClock) {
  platform::io::setTransferTime(1500);
  char buffer[4];
  platform::kernel::setManualClock(1000);
  EXPECT_EQ(sceIoRead(fd, buffer, 4), 4);
  EXPECT_EQ(sceIoWrite(fd, "ab", 2), 2);
  // Each transfer costs 1500 whatever its size: 1000 + 2 * 1500 = 4000.
  EXPECT_EQ(sceKernelGetSystemTimeWide(), 4000);
  platform::kernel::useRealClock();
}

TEST_F(DeviceFaults, ADiscThatNeverGetsReady) {
  platform::io::setDiscInserted(true);
  platform::io::setDriveNeverReady(true);
  EXPECT_EQ(sceUmdActivate(1, "disc0:"), 0);
  EXPECT_EQ(sceUmdGetDriveStat() & PSP_UMD_READY, 0);
  EXPECT_EQ(sceUmdWaitDriveStat(PSP_UMD_READY), SCE_KERNEL_ERROR_WAIT_TIMEOUT);
  // A state the drive has ends the wait as ever.
  EXPECT_EQ(sceUmdWaitDriveStat(PSP_UMD_PRESENT | PSP_UMD_READY), 0);
  platform::io::setDriveNeverReady(false);
  // The drive becomes ready without a second activation.
  EXPECT_EQ(sceUmdWaitDriveStat(PSP_UMD_READY), 0);
}

}  // namespace
