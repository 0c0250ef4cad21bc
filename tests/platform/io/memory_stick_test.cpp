#include "platform/io/memory_stick.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/io/io.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

int record(int, int arg, void* common) {
  static_cast<std::vector<int>*>(common)->push_back(arg);
  return 0;
}

int insertState() {
  int state = 0;
  EXPECT_EQ(sceIoDevctl("fatms0:", PSP_MS_DEVCTL_CHECK_INSERTED, nullptr, 0, &state, sizeof state), 0);
  return state;
}

class MemoryStick : public ::testing::Test {
 protected:
  io_test::DeviceSandbox sandbox;
};

TEST_F(MemoryStick, DevctlRefusesOtherDevicesCommandsAndBuffers) {
  SceUID cb = 5;
  int out = 0;
  EXPECT_EQ(sceIoDevctl("ms0:", PSP_MS_DEVCTL_CHECK_INSERTED, nullptr, 0, &out, 4), SCE_KERNEL_ERROR_NODEV);
  EXPECT_EQ(sceIoDevctl(nullptr, PSP_MS_DEVCTL_CHECK_INSERTED, nullptr, 0, &out, 4), SCE_KERNEL_ERROR_NODEV);
  EXPECT_EQ(sceIoDevctl("fatms0:", 0x1234, nullptr, 0, &out, 4), SCE_ERROR_ERRNO_EINVAL);
  EXPECT_EQ(sceIoDevctl("fatms0:", PSP_MS_DEVCTL_CHECK_INSERTED, nullptr, 0, &out, 2), SCE_ERROR_ERRNO_EINVAL);
  EXPECT_EQ(sceIoDevctl("fatms0:", PSP_MS_DEVCTL_REGISTER_CALLBACK, &cb, 2, nullptr, 0), SCE_ERROR_ERRNO_EINVAL);
  EXPECT_EQ(sceIoDevctl("fatms0:", PSP_MS_DEVCTL_UNREGISTER_CALLBACK, &cb, 4, nullptr, 0), SCE_ERROR_ERRNO_EINVAL);
}

TEST_F(MemoryStick, PullAndInsertNotifyAndShowInTheState) {
  std::vector<int> events;
  SceUID cb = sceKernelCreateCallback("ms", &record, &events);
  ASSERT_EQ(sceIoDevctl("fatms0:", PSP_MS_DEVCTL_REGISTER_CALLBACK, &cb, sizeof cb, nullptr, 0), 0);
  EXPECT_EQ(insertState(), PSP_MS_CB_INSERTED);
  platform::io::pullMemoryStick();
  platform::io::pullMemoryStick();  // already out: no second event
  EXPECT_EQ(insertState(), PSP_MS_CB_EJECTED);
  sceKernelCheckCallback();
  platform::io::insertMemoryStick();
  sceKernelCheckCallback();
  EXPECT_EQ(events, (std::vector<int>{PSP_MS_CB_EJECTED, PSP_MS_CB_INSERTED}));
  ASSERT_EQ(sceIoDevctl("fatms0:", PSP_MS_DEVCTL_UNREGISTER_CALLBACK, &cb, sizeof cb, nullptr, 0), 0);
  platform::io::pullMemoryStick();
  EXPECT_EQ(sceKernelCheckCallback(), 0);
}

TEST_F(MemoryStick, PulledStickKillsOpenFilesUntilReopened) {
  sandbox.put("ms0/a.bin", "abcdef");
  const SceUID fd = sceIoOpen("ms0:/a.bin", PSP_O_RDONLY, 0);
  ASSERT_GT(fd, 0);
  char bytes[4] = {};
  EXPECT_EQ(sceIoRead(fd, bytes, 2), 2);
  platform::io::pullMemoryStick();
  EXPECT_EQ(sceIoRead(fd, bytes, 2), SCE_ERROR_ERRNO_ENODEV);
  EXPECT_EQ(sceIoOpen("ms0:/a.bin", PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_ENODEV);
  platform::io::insertMemoryStick();
  EXPECT_EQ(sceIoRead(fd, bytes, 2), SCE_ERROR_ERRNO_ENODEV);
  EXPECT_EQ(sceIoClose(fd), 0);
  const SceUID again = sceIoOpen("ms0:/a.bin", PSP_O_RDONLY, 0);
  ASSERT_GT(again, 0);
  EXPECT_EQ(sceIoRead(again, bytes, 3), 3);
  EXPECT_EQ(std::string(bytes, 3), "abc");
  sceIoClose(again);
}

int gCallbackRuns = 0;
int countRun(int, int, void*) {
  ++gCallbackRuns;
  return 0;
}

TEST_F(MemoryStick, WaitAsyncCBServesCallbacks) {
  sandbox.put("host0/b.bin", "xyz");
  const SceUID fd = sceIoOpen("host0:/b.bin", PSP_O_RDONLY, 0);
  char bytes[3];
  ASSERT_EQ(sceIoReadAsync(fd, bytes, 3), 0);
  const SceUID cb = sceKernelCreateCallback("due", &countRun, nullptr);
  sceKernelNotifyCallback(cb, 0);
  SceInt64 result = 0;
  EXPECT_EQ(sceIoWaitAsyncCB(fd, &result), 0);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(gCallbackRuns, 1);
  EXPECT_EQ(sceIoWaitAsyncCB(fd, &result), SCE_KERNEL_ERROR_NOASYNC);
  sceIoClose(fd);
}

}  // namespace
