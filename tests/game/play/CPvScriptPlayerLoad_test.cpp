// Loading a script from the script archive: the file is cut to the script's
// word limit, and a missing extra-content script leaves the player
// uninitialised and marked missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/EngineStart.h"
#include "game/app/files/CKruFile.h"
#include "tests/game/app/files/disc_archives.h"
#include "tests/game/play/CPvScriptPlayerFixture.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/discgen/KruArchiveWriter.h"

namespace play::test {
namespace {

constexpr int32_t kWholeFile = 3;
constexpr int32_t kLongFile = 4;
constexpr int32_t kMissingFile = 9;

// `words` script words, each its own index, then `extra` bytes of 0xff.
std::string ScriptBytes(int32_t words, int32_t extra) {
  std::string bytes;
  for (int32_t i = 0; i < words; ++i) {
    for (int32_t b = 0; b < 4; ++b) bytes.push_back(static_cast<char>((i >> (8 * b)) & 0xff));
  }
  bytes.append(static_cast<size_t>(extra), '\xff');
  return bytes;
}

class ScriptLoadTest : public PvScriptPlayerTest {
 protected:
  // The game pool the loader reads into.
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    PvScriptPlayerTest::SetUp();
    ::discgen::KruArchiveWriter writer;
    ASSERT_TRUE(writer.add(kWholeFile, "whole.bin", ScriptBytes(kPvScriptWords, 0)));
    ASSERT_TRUE(writer.add(kLongFile, "long.bin", ScriptBytes(kPvScriptWords, 8)));
    files_test::putDiscArchives(devices, writer.bytes());
    loader = File::CKruFile::GetInstance();
    ASSERT_EQ(loader->Init(), 1);
  }

  // Polls the staged load, pumping the file loader, until it reports done.
  void Load(int32_t file, bool extra) {
    for (int32_t calls = 0; calls < 64; ++calls) {
      if (Player().Load(file, scene.get(), nullptr, nullptr, &scene->GetStageManager(), &scene->GetPropManager(),
                        extra) == 1)
        return;
      loader->Update();
    }
    FAIL() << "the load did not finish";
  }

  io_test::DeviceSandbox devices;
  File::CKruFile* loader = nullptr;
};

TEST_F(ScriptLoadTest, ScriptsAreCutAtTheWordLimit) {
  for (int32_t file : {kWholeFile, kLongFile}) {
    SCOPED_TRACE(file);
    std::fill_n(Player().GetScriptWords(), kPvScriptWords, -5);
    Load(file, false);
    EXPECT_TRUE(Player().IsInitialized());
    EXPECT_TRUE(Player().IsPlaying());
    EXPECT_EQ(Player().GetScriptWords()[0], 0);
    EXPECT_EQ(Player().GetScriptWords()[kPvScriptWords - 1], kPvScriptWords - 1);
  }
}

TEST_F(ScriptLoadTest, MissingScripts) {
  // Only a missing extra-content script is marked missing.
  for (const bool extra : {false, true}) {
    SCOPED_TRACE(extra);
    Load(kMissingFile, extra);
    EXPECT_FALSE(Player().IsInitialized());
    EXPECT_EQ(Player().IsScriptMissing(), extra);
  }
}

}  // namespace
}  // namespace play::test
