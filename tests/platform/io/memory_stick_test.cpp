/*
 * Checks the memory stick as a program meets it: asking for its state, being told when it is
 * pulled or inserted, and using files while it is gone, write-protected or full. The tests change
 * the stick through platform::io functions and watch the effect through the file calls, the
 * sandbox's host files and kernel callbacks. A notified callback runs only when the program serves
 * it, by sceKernelCheckCallback or a CB wait, so the place of that call in a test decides when an
 * event is seen.
 */
#include "platform/io/memory_stick.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/io/faults.h"
#include "platform/io/io.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

// The common pointer is the vector handed over when the callback was created, so that vector must
// live as long as the callback can still run.
int record(int, int arg, void* common) {
  static_cast<std::vector<int>*>(common)->push_back(arg);
  return 0;
}

// The state is asked of "fatms0:", while files on the stick are opened through "ms0:". If the call
// fails, the expectation reports it and 0 is returned.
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
  // The buffer length is checked: 2 bytes cannot hold the int that the command writes. The next
  // call does the same for the id passed in.
  EXPECT_EQ(sceIoDevctl("fatms0:", PSP_MS_DEVCTL_CHECK_INSERTED, nullptr, 0, &out, 2), SCE_ERROR_ERRNO_EINVAL);
  EXPECT_EQ(sceIoDevctl("fatms0:", PSP_MS_DEVCTL_REGISTER_CALLBACK, &cb, 2, nullptr, 0), SCE_ERROR_ERRNO_EINVAL);
  // The size is right this time, but the callback 5 was never registered.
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
  // Serves the ejection before the stick goes back in, so that the two events arrive separately
  // and in order.
  sceKernelCheckCallback();
  platform::io::insertMemoryStick();
  sceKernelCheckCallback();
  EXPECT_EQ(events, (std::vector<int>{PSP_MS_CB_EJECTED, PSP_MS_CB_INSERTED}));
  ASSERT_EQ(sceIoDevctl("fatms0:", PSP_MS_DEVCTL_UNREGISTER_CALLBACK, &cb, sizeof cb, nullptr, 0), 0);
  platform::io::pullMemoryStick();
  // Once unregistered, the callback is not notified of this pull, so there is none to run.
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
  // Putting the stick back does not revive the descriptor, unlike a disc's. It can still be
  // closed, and the file must be opened anew.
  EXPECT_EQ(sceIoRead(fd, bytes, 2), SCE_ERROR_ERRNO_ENODEV);
  EXPECT_EQ(sceIoClose(fd), 0);
  const SceUID again = sceIoOpen("ms0:/a.bin", PSP_O_RDONLY, 0);
  ASSERT_GT(again, 0);
  EXPECT_EQ(sceIoRead(again, bytes, 3), 3);
  // The new descriptor starts at the beginning, not at 2 where the old one stopped.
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
  // The callback is already due when the wait begins, and nothing else in the test serves it, so
  // the one run counted below comes from the wait.
  sceKernelNotifyCallback(cb, 0);
  SceInt64 result = 0;
  EXPECT_EQ(sceIoWaitAsyncCB(fd, &result), 0);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(gCallbackRuns, 1);
  EXPECT_EQ(sceIoWaitAsyncCB(fd, &result), SCE_KERNEL_ERROR_NOASYNC);
  sceIoClose(fd);
}

// The console's file calls meet the stick's write protection as the
// save-data utility does: nothing on it changes, what was there stays
// readable, and other devices write as before.
TEST_F(MemoryStick, WriteProtectionRefusesEveryChange) {
  sandbox.put("ms0/kept.txt", "kept");
  sandbox.put("ms0/folder/inside.txt", "in");
  // Opened for writing before the protection is set, to show that the write itself is checked and
  // not just the opening.
  const SceUID openedBefore = sceIoOpen("ms0:/kept.txt", PSP_O_RDWR, 0);
  ASSERT_GT(openedBefore, 0);
  platform::io::setMemoryStickReadOnly(true);
  // The calls run in order while the array is being filled, before any result is compared. One
  // that wrongly succeeded could therefore affect those after it.
  const struct {
    const char* what;
    int result;
  } refused[] = {
      {"write", sceIoWrite(openedBefore, "x", 1)},
      {"open to write", sceIoOpen("ms0:/kept.txt", PSP_O_WRONLY, 0)},
      {"open to truncate", sceIoOpen("ms0:/kept.txt", PSP_O_RDONLY | PSP_O_TRUNC, 0)},
      {"create", sceIoOpen("ms0:/new.txt", PSP_O_WRONLY | PSP_O_CREAT, 0777)},
      {"remove", sceIoRemove("ms0:/kept.txt")},
      {"rename", sceIoRename("ms0:/kept.txt", "ms0:/moved.txt")},
      {"make a folder", sceIoMkdir("ms0:/made", 0777)},
      {"remove a folder", sceIoRmdir("ms0:/folder")},
  };
  for (const auto& call : refused) EXPECT_EQ(call.result, SCE_ERROR_ERRNO_EROFS) << call.what;
  EXPECT_EQ(sandbox.read("ms0/kept.txt"), "kept");
  EXPECT_FALSE(std::filesystem::exists(sandbox.host("ms0/new.txt")));
  EXPECT_FALSE(std::filesystem::exists(sandbox.host("ms0/made")));
  char bytes[4] = {};
  // All four bytes come back, so the refused write did not move the position.
  EXPECT_EQ(sceIoRead(openedBefore, bytes, 4), 4);
  const SceUID reader = sceIoOpen("ms0:/kept.txt", PSP_O_RDONLY, 0);
  EXPECT_GT(reader, 0);
  sceIoClose(reader);
  const SceUID elsewhere = sceIoOpen("host0:/out.txt", PSP_O_WRONLY | PSP_O_CREAT, 0777);
  ASSERT_GT(elsewhere, 0);
  EXPECT_EQ(sceIoWrite(elsewhere, "abc", 3), 3);
  sceIoClose(elsewhere);
  sceIoClose(openedBefore);
}

// Writes grow the stick's files by no more than the free space set, and
// use it up; overwriting what a file holds needs no room.
TEST_F(MemoryStick, WritesFitTheFreeSpace) {
  platform::io::setMemoryStickFreeBytes(10);
  const SceUID fd = sceIoOpen("ms0:/data.bin", PSP_O_RDWR | PSP_O_CREAT, 0777);
  ASSERT_GT(fd, 0);
  // Of 16 bytes only the 10 that fit are written, and the count says so. The error comes with the
  // next write, when no room is left at all.
  EXPECT_EQ(sceIoWrite(fd, "0123456789abcdef", 16), 10) << "what does not fit stays unwritten";
  EXPECT_EQ(platform::io::detail::memoryStickFreeBytes(), 0);
  EXPECT_EQ(sceIoWrite(fd, "x", 1), SCE_ERROR_ERRNO_ENOSPC);
  EXPECT_EQ(sceIoLseek(fd, 2, PSP_SEEK_SET), 2);
  // Bytes 2 to 5 are already part of the file, so this succeeds with 0 bytes free.
  EXPECT_EQ(sceIoWrite(fd, "ABCD", 4), 4);
  sceIoClose(fd);
  EXPECT_EQ(sandbox.read("ms0/data.bin"), "01ABCD6789");
  platform::io::setMemoryStickFreeBytes(3);
  const SceUID appending = sceIoOpen("ms0:/data.bin", PSP_O_WRONLY | PSP_O_APPEND, 0);
  ASSERT_GT(appending, 0);
  // Appending makes the file grow, so 3 of the 4 bytes fit and "z" is left out.
  EXPECT_EQ(sceIoWrite(appending, "wxyz", 4), 3);
  sceIoClose(appending);
  EXPECT_EQ(sandbox.read("ms0/data.bin"), "01ABCD6789wxy");
}

}  // namespace
