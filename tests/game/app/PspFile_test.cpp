/*
 * Runs the PspFile calls on host0, disc0 and ms0 files in a sandbox and checks the results
 * together with the descriptor, position, pending and msCallback fields they leave in tagPspFile.
 * The fixture writes one ten-byte file per device and sets up the file locks, without which disc
 * reads fail. Tests then inject read errors, stop the drive or pull the stick through the platform
 * layer. A pulled stick reaches an open file when SystemTick delivers the callback, and a later
 * read reopens the file at the kept position.
 */
#include "game/app/PspFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "game/app/FileLocks.h"
#include "game/app/MemoryStick.h"
#include "game/app/SystemCallbacks.h"
#include "platform/io/faults.h"
#include "platform/io/io.h"
#include "platform/io/memory_stick.h"
#include "platform/io/umd.h"
#include "platform/kernel/callback.h"
#include "platform/kernel/errors.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

class PspFileTest : public ::testing::Test {
 protected:
  // Each file has its own characters, so a read shows which device and which offset it came from:
  // "D" is offset 3 of the ms0 file.
  void SetUp() override {
    sandbox.put("host0/h.bin", "0123456789");
    sandbox.put("disc0/PSP_GAME/USRDIR/d.bin", "abcdefghij");
    sandbox.put("ms0/PSP/MUSIC/m.bin", "ABCDEFGHIJ");
    ASSERT_EQ(InitFileLocks(), 0);
  }
  void TearDown() override { TermFileLocks(); }

  // Returns just the bytes that were read, so a short read shows as a shorter string, and any
  // negative result as "error". The size must not exceed the 16-byte buffer, as nothing here
  // checks it.
  std::string read(tagPspFile& file, uint32_t size) {
    char bytes[16] = {};
    const int64_t got = PspFileRead(&file, bytes, size);
    return got < 0 ? "error" : std::string(bytes, static_cast<size_t>(got));
  }

  io_test::DeviceSandbox sandbox;
};

TEST_F(PspFileTest, OtherDevicesAndBadArgumentsFailEveryOperation) {
  for (const char* path : {"ms1:/x.bin", "flash0:/x.bin", "fatms0:/x.bin", "disc1:/x.bin"}) {
    SCOPED_TRACE(path);
    tagPspFile file;
    char byte;
    EXPECT_EQ(PspFileOpen(&file, path, PSP_O_RDONLY, 0), kPspFileErrorNoDevice);
    // The calls after the failed open use the same file object and must still answer with the
    // device error, not with the argument or not-open error.
    EXPECT_EQ(PspFileRead(&file, &byte, 1), kPspFileErrorNoDevice);
    EXPECT_EQ(PspFileReadAsync(&file, &byte, 1), kPspFileErrorNoDevice);
    EXPECT_EQ(PspFileSeek(&file, 0, PSP_SEEK_SET), kPspFileErrorNoDevice);
    EXPECT_EQ(PspFileClose(&file), kPspFileErrorNoDevice);
  }
  tagPspFile file;
  char byte;
  EXPECT_EQ(PspFileOpen(nullptr, "host0:/h.bin", PSP_O_RDONLY, 0), kPspFileErrorArgument);
  EXPECT_EQ(PspFileOpen(&file, nullptr, PSP_O_RDONLY, 0), kPspFileErrorArgument);
  EXPECT_EQ(PspFileRead(&file, &byte, 1), kPspFileErrorArgument);  // no path yet
  ASSERT_GT(PspFileOpen(&file, "host0:/h.bin", PSP_O_RDONLY, 0), 0);
  EXPECT_EQ(PspFileRead(&file, nullptr, 1), kPspFileErrorArgument);
  EXPECT_EQ(PspFileClose(&file), 0);
  EXPECT_EQ(file.descriptor, -1);
  // A closed file answers not-open, whereas the file that was never opened gave the argument error
  // above.
  EXPECT_EQ(PspFileRead(&file, &byte, 1), kPspFileErrorNotOpen);
  EXPECT_EQ(PspFileSeek(&file, 0, PSP_SEEK_SET), kPspFileErrorNotOpen);
}

TEST_F(PspFileTest, PositionFollowsReadsSeeksAndCollectedAsyncReads) {
  for (const char* path : {"host0:/h.bin", "disc0:/PSP_GAME/USRDIR/d.bin", "ms0:/PSP/MUSIC/m.bin"}) {
    SCOPED_TRACE(path);
    tagPspFile file;
    ASSERT_GE(PspFileOpen(&file, path, PSP_O_RDONLY, 0), 0);
    EXPECT_EQ(PspFileGetSize(&file), 10);
    EXPECT_EQ(file.position, 0);
    EXPECT_EQ(read(file, 3).size(), 3u);
    // Three bytes read plus two skipped gives 5.
    EXPECT_EQ(PspFileSeek(&file, 2, PSP_SEEK_CUR), 5);
    EXPECT_EQ(file.position, 5);
    char bytes[4];
    // With one poll in flight, the first poll answers 1 for still running and the second answers 0
    // and hands over the result.
    platform::io::setAsyncPollsInFlight(1);
    ASSERT_EQ(PspFileReadAsync(&file, bytes, 4), 0);
    EXPECT_EQ(file.pending, kPspFilePendingRead);
    int64_t result = -1;
    EXPECT_EQ(PspFilePollAsync(&file, &result), 1);
    EXPECT_EQ(PspFilePollAsync(&file, &result), 0);
    EXPECT_EQ(result, 4);
    // Collecting the read moves the position by the bytes it got: 5 + 4 = 9.
    EXPECT_EQ(file.position, 9);
    ASSERT_EQ(PspFileReadAsync(&file, bytes, 4), 0);
    EXPECT_EQ(PspFileWaitAsync(&file, &result), 0);
    // Only one byte is left from position 9 of a ten-byte file, so a request for four gets 1 and
    // the position ends at 10.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(file.position, 10);
    EXPECT_EQ(file.pending, kPspFilePendingNone);
    EXPECT_EQ(PspFileClose(&file), 0);
    platform::io::setAsyncPollsInFlight(0);
  }
}

// Here times is how many reads in a row are made to fail, with -1 for no end, and retry is the
// value put in the shared discRetry switch.
struct RetryCase {
  int32_t error;
  int times;
  bool retry;
  bool succeeds;
};

TEST_F(PspFileTest, DiscErrorsEndAtOnceOrAfterBoundedRetries) {
  // A read gets one try plus kPspDiscErrorRetries more: that many failures still end in success,
  // and one more passes the error out. The first two codes are injected once with retries on, so a
  // second try would have succeeded; their failure shows that none was made.
  const RetryCase cases[] = {
      {static_cast<int32_t>(0x8001B001), 1, true, false},  // an ending error
      {static_cast<int32_t>(0x80210002), 1, true, false},
      {SCE_KERNEL_ERROR_ERROR, kPspDiscErrorRetries, true, true},
      {SCE_KERNEL_ERROR_ERROR, kPspDiscErrorRetries + 1, true, false},
      {SCE_KERNEL_ERROR_ERROR, -1, true, false},  // for ever: the bound ends it
      {SCE_KERNEL_ERROR_ERROR, 1, false, false},
  };
  for (const RetryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.error << " x" << std::dec << c.times);
    tagPspFile file;
    ASSERT_GE(PspFileOpen(&file, "disc0:/PSP_GAME/USRDIR/d.bin", PSP_O_RDONLY, 0), 0);
    GetFileLockState().discRetry = c.retry ? 1 : 0;
    platform::io::injectError(platform::io::IoCall::kRead, c.error, c.times);
    char bytes[4];
    const int64_t result = PspFileRead(&file, bytes, 4);
    EXPECT_EQ(result, c.succeeds ? 4 : c.error);
    // A failed read leaves the position where it was, so the caller can read again from the same
    // place.
    EXPECT_EQ(file.position, c.succeeds ? 4 : 0);
    // An endless fault or a cleared retry switch would carry over into the close and the next
    // case, so both are put back first.
    platform::io::clearFaults();
    GetFileLockState().discRetry = 1;
    PspFileClose(&file);
  }
}

TEST_F(PspFileTest, DiscOperationWaitsForADriveThatIsNotReady) {
  tagPspFile file;
  ASSERT_GE(PspFileOpen(&file, "disc0:/PSP_GAME/USRDIR/d.bin", PSP_O_RDONLY, 0), 0);
  sceUmdDeactivate(1, "disc0:");
  // The read below starts while the drive is inactive and can finish only once this thread
  // activates it about 50 ms later.
  std::thread drive([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sceUmdActivate(1, "disc0:");
  });
  EXPECT_EQ(read(file, 4), "abcd");
  drive.join();
  PspFileClose(&file);
}

TEST_F(PspFileTest, DiscOperationsNeedTheLocks) {
  tagPspFile file;
  ASSERT_GE(PspFileOpen(&file, "disc0:/PSP_GAME/USRDIR/d.bin", PSP_O_RDONLY, 0), 0);
  // The file is opened while the locks exist, so the error below comes from the read. TearDown
  // calls TermFileLocks again, so it must stand a second call.
  TermFileLocks();
  char byte;
  EXPECT_EQ(PspFileRead(&file, &byte, 1), SCE_KERNEL_ERROR_UNKNOWN_MUTEXID);
  EXPECT_EQ(GetFileLockState().lockState, 0);
}

TEST_F(PspFileTest, StickPulledMidReadContinuesAtTheKeptPosition) {
  tagPspFile file;
  ASSERT_GE(PspFileOpen(&file, "ms0:/PSP/MUSIC/m.bin", PSP_O_RDONLY, 0), 0);
  EXPECT_GE(file.msCallback, 0);
  EXPECT_EQ(read(file, 3), "ABC");
  platform::io::pullMemoryStick();
  SystemTick();  // the eject closes the file
  EXPECT_LT(file.descriptor, 0);
  EXPECT_FALSE(IsMemoryStickReady());
  platform::io::insertMemoryStick();
  SystemTick();
  // The eject closed the descriptor but kept position 3, so this read reopens the file and goes on
  // with "DEF". That gives 6, and the seek by 1 gives 7.
  EXPECT_EQ(read(file, 3), "DEF");
  EXPECT_EQ(PspFileSeek(&file, 1, PSP_SEEK_CUR), 7);
  platform::io::pullMemoryStick();
  SystemTick();
  // Still out: the reopen fails and the position stays.
  EXPECT_EQ(read(file, 2), "error");
  EXPECT_EQ(file.position, 7);
  platform::io::insertMemoryStick();
  // No tick runs between the insert and this read; the read itself finds the stick back and
  // reopens at 7, where "H" stands.
  EXPECT_EQ(read(file, 2), "HI");
  EXPECT_EQ(PspFileClose(&file), 0);
  EXPECT_EQ(file.msCallback, -1);
  // The callback is gone with the file: nothing is left to run.
  platform::io::pullMemoryStick();
  EXPECT_EQ(sceKernelCheckCallback(), 0);
}

TEST_F(PspFileTest, OpenWithoutAStickWaitsThenFails) {
  platform::io::pullMemoryStick();
  tagPspFile file;
  EXPECT_EQ(PspFileOpen(&file, "ms0:/PSP/MUSIC/m.bin", PSP_O_RDONLY, 0), kPspFileErrorNeverReady);
  // A failed open must not leave its stick callback registered, so both handles are back at -1.
  EXPECT_EQ(file.msCallback, -1);
  EXPECT_EQ(file.descriptor, -1);
}

TEST_F(PspFileTest, MissingFilesEndTheOpenWithTheirError) {
  tagPspFile file;
  EXPECT_EQ(PspFileOpen(&file, "ms0:/none.bin", PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_ENOENT);
  EXPECT_EQ(PspFileOpen(&file, "disc0:/none.bin", PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_ENOENT);
  EXPECT_EQ(PspFileOpen(&file, "host0:/none.bin", PSP_O_RDONLY, 0), SCE_ERROR_ERRNO_ENOENT);
  EXPECT_EQ(file.descriptor, -1);
}

}  // namespace
