/*
 * Runs the music browser over a sandboxed memory stick. A test writes files below ms0, lists them
 * with Init, looks entries up by name and then opens, selects or tests them. The browser works on
 * the sound manager it is given, so a selection is checked by reading the MP3 path there. Indexes
 * belong to the folder open at the moment, which is why they are looked up again after a move.
 */
#include "game/app/sound/MusicBrowser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/EngineStart.h"
#include "game/app/FileLocks.h"
#include "game/app/GameTextTables.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/sound/Mp3Player.h"
#include "tests/game/ui/DiscTextTables.h"
#include "tests/platform/io/device_sandbox.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace {

class MusicBrowserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startEngineCore()); }
  void SetUp() override {
    ASSERT_EQ(InitFileLocks(), 0);
    ui_test::RegisterDiscTextTables();
    _sound = std::make_unique<CSoundManager>();
    _browser = std::make_unique<MusicBrowser>(_sound.get());
  }
  void TearDown() override {
    // The browser holds a plain pointer to the sound manager, so it goes first; the text tables
    // and file locks are taken away once both are gone.
    _browser.reset();
    _sound.reset();
    ui::SetGameTextTables(nullptr, nullptr);
    TermFileLocks();
  }
  // Makes the parent folders too, so a test can name a nested path at once. A failed ASSERT in
  // here leaves only this helper, not the calling test.
  void put(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(_sandbox.host(relative)).parent_path());
    ASSERT_TRUE(mp3gen::WriteFile(_sandbox.host(relative), bytes));
  }
  // The names listed, in order.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    char name[MusicBrowser::kPathSize];
    // Before Init the count is -1, so the loop does not run and the list is empty.
    for (int32_t i = 0; i < _browser->GetCount(); ++i) {
      _browser->GetEntryName(i, name, sizeof(name), sizeof(name));
      out.push_back(name);
    }
    return out;
  }
  // Reads the whole listing again on each call, so the index fits the folder open now; -1 if the
  // name is not listed.
  int32_t find(const std::string& wanted) {
    const std::vector<std::string> listed = names();
    for (size_t i = 0; i < listed.size(); ++i)
      if (listed[i] == wanted) return static_cast<int32_t>(i);
    return -1;
  }

  io_test::DeviceSandbox _sandbox;
  std::unique_ptr<CSoundManager> _sound;
  std::unique_ptr<MusicBrowser> _browser;
};

TEST_F(MusicBrowserTest, ListsFoldersAndMp3NamesOfBothRoots) {
  // Three bytes that are no MP3 stream are listed all the same: the listing goes by name, not by
  // content.
  const std::vector<uint8_t> small = {1, 2, 3};
  for (const char* name : {"ms0/MUSIC/a.mp3", "ms0/MUSIC/b.Mp3", "ms0/MUSIC/c.MP4", "ms0/MUSIC/d.mp3x",
                           "ms0/MUSIC/e.MP3", "ms0/PSP/MUSIC/p.mp3", "ms0/MUSIC/Folder/in.mp3"})
    put(name, small);
  EXPECT_EQ(_browser->GetCount(), -1);
  _browser->Init();
  std::vector<std::string> listed = names();
  // Sorted because the order inside a folder depends on the host's directory. The extension counts
  // in upper, lower or mixed case, and in.mp3 stays out because only the folder holding it is
  // listed.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"Folder", "a.mp3", "b.Mp3", "e.MP3", "p.mp3"}));
  // Root 0's entry comes first.
  EXPECT_EQ(names().front(), "p.mp3");
  EXPECT_EQ(_browser->IsFolder(find("Folder")), 1);
  EXPECT_EQ(_browser->IsFolder(find("a.mp3")), 0);
  // 2 is the answer for an index outside the list, apart from 1 for a folder and 0 for a file.
  EXPECT_EQ(_browser->IsFolder(99), 2);
  char path[64];
  // Asked for in this way, the path comes without device and extension: ms0:/MUSIC/b.Mp3 gives
  // /MUSIC/b.
  EXPECT_GT(_browser->GetEntryPath(find("b.Mp3"), path, sizeof(path), sizeof(path), 1, 0), 0);
  EXPECT_STREQ(path, "/MUSIC/b");
  EXPECT_EQ(_browser->SelectFile(find("p.mp3")), 1);
  EXPECT_STREQ(_sound->GetMp3Path(), "ms0:/PSP/MUSIC/p.mp3");
  EXPECT_EQ(_browser->SelectFile(find("Folder")), 0);
}

TEST_F(MusicBrowserTest, ListsAtMost999AndMovesItsWindow) {
  // With the copies below, 0000 to 0999 make 1000 files, one more than the browser lists.
  put("ms0/MUSIC/Many/0000.mp3", {1});
  for (int i = 1; i < 1000; ++i) {
    char name[64];
    std::snprintf(name, sizeof(name), "%04d.mp3", i);
    std::filesystem::copy_file(_sandbox.host("ms0/MUSIC/Many/0000.mp3"),
                               _sandbox.host(std::string("ms0/MUSIC/Many/") + name));
  }
  _browser->Init();
  ASSERT_EQ(_browser->EnterFolder(find("Many")), 1);
  EXPECT_EQ(_browser->GetCount(), 999);
  EXPECT_EQ(_browser->IsFolder(0), 0);
  EXPECT_EQ(_browser->GetWindowStart(), 0);
  char first[64];
  char again[64];
  _browser->GetEntryName(500, first, sizeof(first), sizeof(first));
  // The window holds 201 entries and starts 100 before the one asked for: 500 gives 400 to 600, so
  // asking for 600 next does not move it.
  EXPECT_EQ(_browser->GetWindowStart(), 400);
  EXPECT_EQ(_browser->IsFolder(600), 0);
  EXPECT_EQ(_browser->GetWindowStart(), 400);
  EXPECT_EQ(_browser->IsFolder(998), 0);
  // 998 - 100 = 898 would run past the end, so the start is held at 798, where the last 201
  // entries begin.
  EXPECT_EQ(_browser->GetWindowStart(), 999 - 201);
  // Entry 0 pulls the window away from 500, so the next read has to load that name afresh; the
  // same index must still give the same name.
  _browser->GetEntryName(0, again, sizeof(again), sizeof(again));
  _browser->GetEntryName(500, again, sizeof(again), sizeof(again));
  EXPECT_STREQ(first, again);
  EXPECT_EQ(_browser->IsFolder(999), 2);
}

TEST_F(MusicBrowserTest, GoUpLeavesOneFolderAtATime) {
  put("ms0/MUSIC/A/B/x.mp3", {1});
  _browser->Init();
  ASSERT_EQ(_browser->EnterFolder(find("A")), 1);
  ASSERT_EQ(_browser->EnterFolder(find("B")), 1);
  // The path leaves out the root and ends in a slash, ready for a name to be added.
  EXPECT_STREQ(_browser->GetCurrentPath(), "A/B/");
  EXPECT_EQ(names(), std::vector<std::string>{"x.mp3"});
  EXPECT_EQ(_browser->GoUp(), 1);
  EXPECT_STREQ(_browser->GetCurrentPath(), "A/");
  EXPECT_EQ(names(), std::vector<std::string>{"B"});
  EXPECT_EQ(_browser->GoUp(), 1);
  EXPECT_STREQ(_browser->GetCurrentPath(), "");
  EXPECT_EQ(_browser->GetDepth(), 0);
  EXPECT_EQ(_browser->GoUp(), 0);
}

TEST_F(MusicBrowserTest, PathsThatDoNotFitAreRefused) {
  // Folder names of 200 bytes: the fourth level's path would pass 772.
  const std::string long200(200, 'f');
  // Three levels with their slashes take 603 bytes; a fourth would make 804.
  const std::string third = "ms0/MUSIC/" + long200 + "/" + long200 + "/" + long200 + "/";
  put(third + long200 + "/x.mp3", {1});
  // A name that fits the folder but not the full path (815 bytes).
  put(third + long200 + ".mp3", {1});
  _browser->Init();
  // Down to the third folder each listing has a single entry, so index 0 will do; the third holds
  // a folder and a file, which need find.
  ASSERT_EQ(_browser->EnterFolder(0), 1);
  ASSERT_EQ(_browser->EnterFolder(0), 1);
  ASSERT_EQ(_browser->EnterFolder(0), 1);
  // A copy, so that the check after the refused EnterFolder compares with the path as it was.
  const std::string kept = _browser->GetCurrentPath();
  const int32_t folder = find(long200);
  const int32_t file = find(long200 + ".mp3");
  ASSERT_GE(folder, 0);
  ASSERT_GE(file, 0);
  EXPECT_EQ(_browser->EnterFolder(folder), 0);
  EXPECT_EQ(_browser->GetCurrentPath(), kept);
  _sound->SetMp3Path("ms0:/kept.mp3");
  EXPECT_EQ(_browser->SelectFile(file), 0);
  EXPECT_STREQ(_sound->GetMp3Path(), "ms0:/kept.mp3");
  // "ms0:" + folder + text: at most 772 bytes (UTF-8) or 516 (game text).
  const std::string text768(768, 'a');
  // 4 bytes of device and 768 of text make exactly 772, which is still taken; one more byte is
  // refused.
  EXPECT_EQ(_browser->SetPathFromText(text768.c_str(), "", 0), 1);
  EXPECT_EQ(_sound->GetMp3PathLength(), 772);
  EXPECT_EQ(_browser->SetPathFromText((text768 + "b").c_str(), "", 0), 0);
  EXPECT_EQ(_browser->SetPathFromText("x.mp3", "/MUSIC/", 2), 1);
  EXPECT_STREQ(_sound->GetMp3Path(), "ms0:/MUSIC/x.mp3");
  // 4 + 513 = 517, one over the limit for game text.
  EXPECT_EQ(_browser->SetPathFromText(std::string(513, 'a').c_str(), "", 2), 0);
}

TEST_F(MusicBrowserTest, TestFileChecksPlayabilityAndLength) {
  put("ms0/MUSIC/tone.mp3", mp3gen::EncodeMp3({0.5, 440.0, 44100, 128, false}));
  put("ms0/MUSIC/long.mp3", mp3gen::SilentMp3(25 * 60));
  // An MP3 frame starts with a 0xFF byte, so a file of 0x55 holds none.
  put("ms0/MUSIC/junk.mp3", std::vector<uint8_t>(4000, 0x55));
  _browser->Init();
  _sound->SetMp3Path("ms0:/kept.mp3");
  // The second argument turns the length check on. Last errors are 0 for a playable file, 1 for no
  // such entry, 2 for one that cannot be played and 3 for one that is too long.
  EXPECT_EQ(_browser->TestFile(find("tone.mp3"), 1), 1);
  EXPECT_EQ(_browser->GetLastError(), 0);
  EXPECT_EQ(_browser->TestFile(find("long.mp3"), 1), 0);
  EXPECT_EQ(_browser->GetLastError(), 3);
  EXPECT_EQ(_browser->TestFile(find("long.mp3"), 0), 1);
  EXPECT_EQ(_browser->TestFile(find("junk.mp3"), 0), 0);
  EXPECT_EQ(_browser->GetLastError(), 2);
  EXPECT_EQ(_browser->TestFile(99, 0), 0);
  EXPECT_EQ(_browser->GetLastError(), 1);
  EXPECT_STREQ(_sound->GetMp3Path(), "ms0:/kept.mp3");
  EXPECT_EQ(_sound->GetEnabledKinds() & kBgmKindMp3, 0);
}

TEST_F(MusicBrowserTest, TestingAFileWhileMp3MusicPlaysStopsTheMusicFirst) {
  put("ms0/MUSIC/tone.mp3", mp3gen::EncodeMp3({0.5, 440.0, 44100, 128, false}));
  _browser->Init();
  // Enabled by the test itself, so TestFile has to leave the kind on; in the test above it was off
  // and stays off.
  ASSERT_EQ(_sound->EnableBgmKinds(kBgmKindMp3), 0);
  ASSERT_EQ(_browser->SelectFile(find("tone.mp3")), 1);
  // Started looping, so the short tone cannot end by itself and only TestFile can have stopped it.
  ASSERT_EQ(mp3::Start(1, 1, 0.0f), 0);
  EXPECT_EQ(_browser->TestFile(find("tone.mp3"), 1), 1);
  EXPECT_FALSE(mp3::IsDecoding());
  // The kind stays enabled and plays again.
  ASSERT_EQ(mp3::Start(0, 1, 0.0f), 0);
  EXPECT_EQ(_sound->StopBgm(), 0);
  _sound->DisableBgmKinds(kBgmKindMp3);
}

}  // namespace
