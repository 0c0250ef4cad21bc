// A music-window test: the list-window set-up with a memory stick of its
// own (MP3 files made at test time), the disc ready on a manual clock, the
// file locks and the disc's text tables.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/FileLocks.h"
#include "game/app/GameTextTables.h"
#include "game/app/SystemCallbacks.h"
#include "platform/io/devices.h"
#include "platform/io/memory_stick.h"
#include "platform/io/umd.h"
#include "platform/kernel/time.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/game/ui/ListWindowFixture.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace ui_test {

class MusicWindowFixture : public ListWindowFixture {
 protected:
  void SetUp() override {
    ListWindowFixture::SetUp();
    if (HasFatalFailure()) return;
    // After the UI's sets are made, which the device folders must not see.
    sandbox = std::make_unique<io_test::DeviceSandbox>();
    ASSERT_EQ(InitFileLocks(), 0);
    RegisterDiscTextTables();
    platform::kernel::setManualClock(1000);
    ResetSystemState();
    platform::io::setDiscInserted(true);
    sceUmdActivate(1, "disc0:");
    IsUmdReady();
    platform::kernel::advanceManualClock(2600000);
    ASSERT_TRUE(IsUmdReady());
  }
  void TearDown() override {
    ListWindowFixture::TearDown();
    sandbox.reset();
    ui::SetGameTextTables(nullptr, nullptr);
    TermFileLocks();
    ResetSystemState();
    platform::kernel::useRealClock();
  }
  // A file on the stick ("MUSIC/a.mp3").
  void Put(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::string path = sandbox->host("ms0/" + relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(mp3gen::WriteFile(path, bytes));
  }
  static std::vector<uint8_t> Tone() { return mp3gen::EncodeMp3({0.5, 440.0, 44100, 128, false}); }

  std::unique_ptr<io_test::DeviceSandbox> sandbox;
};

}  // namespace ui_test
