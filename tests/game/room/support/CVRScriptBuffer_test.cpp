// The script buffer over a file of the script archive: reads and seeks stay
// inside the bytes present; a missing file loads as an empty buffer.
#include "game/room/support/CVRScriptBuffer.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace LumisongRoom {
namespace {

class ScriptBufferTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    ::discgen::KruArchiveWriter writer;
    // The only file in the archive: its ten bytes put the end at position 10, and every other id
    // is missing.
    ASSERT_TRUE(writer.add(205, "room0205.bin", "0123456789"));
    files_test::putDiscArchives(devices, writer.bytes());
    // Init has to come after the archives are in place, since it is what opens them for the loads
    // below.
    ASSERT_EQ(File::CKruFile::GetInstance()->Init(), 1);
  }
  void Load(CVRScriptBuffer& buffer) {
    // Loading is asynchronous: Load is asked again after each Update of the file system until it
    // answers 1. The limit of 64 turns a load that hangs into a failure.
    for (int32_t frame = 0; frame < 64; ++frame) {
      if (buffer.Load() == 1) return;
      File::CKruFile::GetInstance()->Update();
    }
    FAIL() << "the load did not finish";
  }
  io_test::DeviceSandbox devices;
};

TEST_F(ScriptBufferTest, ReadsAndSeeksStayInsideTheFile) {
  CVRScriptBuffer buffer(205);
  Load(buffer);
  ASSERT_EQ(buffer.GetSize(), 10);
  struct Case {
    // The cursor carries over from one case to the next, so their order matters: 4 from the cursor
    // starts at the 0 left by the clamped -5, and -9 then starts at 4 and clamps to 0.
    int32_t offset, origin;
    int32_t position;
  } seeks[] = {
      {3, CVRScriptBuffer::kFromStart, 3},
      {-5, CVRScriptBuffer::kFromStart, 0},
      {4, CVRScriptBuffer::kFromCursor, 4},
      {-9, CVRScriptBuffer::kFromCursor, 0},
      {-2, CVRScriptBuffer::kFromEnd, 8},
      {7, CVRScriptBuffer::kFromEnd, 10},
      {3, 9, 10},  // another origin only clamps
      {INT32_MIN, CVRScriptBuffer::kFromCursor, 0},
      {INT32_MAX, CVRScriptBuffer::kFromCursor, 10},
  };
  for (const auto& seek : seeks) {
    buffer.Seek(seek.offset, seek.origin);
    EXPECT_EQ(buffer.GetPosition(), seek.position) << seek.offset << " from " << seek.origin;
  }
  // A read near the end copies what is left; at the end nothing.
  char out[8] = {};
  buffer.Seek(7, CVRScriptBuffer::kFromStart);
  EXPECT_EQ(buffer.Read(out, 8), 3);
  EXPECT_EQ(std::string(out, 3), "789");
  EXPECT_TRUE(buffer.IsAtEnd());
  EXPECT_EQ(buffer.Read(out, 8), 0);
  buffer.Seek(0, CVRScriptBuffer::kFromStart);
  // The cursor is back at 0 with ten bytes ahead, so the negative count alone makes this read
  // return 0, and the cursor must not move.
  EXPECT_EQ(buffer.Read(out, -1), 0);
  EXPECT_EQ(buffer.GetPosition(), 0);
  buffer.Release();
  EXPECT_EQ(buffer.GetSize(), 0);
  EXPECT_TRUE(buffer.IsAtEnd());
}

TEST_F(ScriptBufferTest, AMissingFileIsAnEmptyBuffer) {
  // A missing file must still finish its load with 1, or the helper would run out of frames.
  for (const int32_t id : {206, -1}) {
    CVRScriptBuffer buffer(id);
    Load(buffer);
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_TRUE(buffer.IsAtEnd());
    char out[4];
    EXPECT_EQ(buffer.Read(out, 4), 0);
  }
}

}  // namespace
}  // namespace LumisongRoom
