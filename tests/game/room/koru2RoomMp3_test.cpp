// koru2 --headless on the generated disc: the room's MP3 theater, from a
// crafted system save (a new game's record) and two MP3 files on the
// stick, "MUSIC/Sunrise.mp3" (3 s) and "MUSIC/Evening.mp3" (2 s):
// - the first run takes LOAD at the title, enters singer 0's room and the
//   theater from the main menu; "Make a list" names a list on the scripted
//   keyboard ("Evening"), adds a game song, the two files and a second game
//   song, swaps the first and the last entry (SQUARE, SQUARE), removes the
//   third (TRIANGLE), keeps the list (CROSS, CIRCLE) and plays it with
//   repeat on: next, previous within the first second, previous later
//   (the same piece again), pause, play; CROSS back to the top menu,
//   "Back", and out of the room, where the hub saves the list;
// - the second run starts from that stick, enters the theater again and
//   deletes the list; the hub saves the record without it.
//
// Heavy (the disc's generation and two runs of the whole program): it runs
// only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "tests/captured_picture.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/whole_program.h"
#include "tools/mp3gen/Mp3Fixture.h"

namespace {

using koru2::testing::Captured;
using koru2::testing::GoldenFrame;
using koru2::testing::LoadAndEnterRoom;
using koru2::testing::NewGameRecord;
using koru2::testing::padPress;
using koru2::testing::Picture;
using koru2::testing::ReadSystemSave;
using koru2::testing::WriteCraftedSave;

constexpr const char* kGoldenFolder = "tests/game/room/fixtures/koru2RoomMp3";
constexpr const char* kDialogScript =
    "1 message yes\n1 savedata first\n1 install install\n1 keyboard accept:Evening 10\n";
constexpr const char* kHubReady = "koru2: the hub is ready at frame";
// The record's flag byte of the hub's own saves, which the new game turns
// on when asked.
constexpr int32_t kAutoSaveByte = 3;

// The title's LOAD, the hub's room entry on singer 0 (the room stands from
// frame 1025), TRIANGLE for the main menu, DOWN twice to the theater,
// CIRCLE and CIRCLE for yes: the theater's top menu stands from frame 1345.
std::string EnterTheater() {
  return LoadAndEnterRoom() + padPress(1150, "TRIANGLE", 2) + padPress(1190, "DOWN") + padPress(1200, "DOWN") +
         padPress(1220, "CIRCLE", 2) + padPress(1280, "CIRCLE", 2);
}

// The top menu's cursor `rows` down to "Back", CIRCLE, CIRCLE to leave;
// the main menu, CROSS and CIRCLE to leave the room.
std::string LeaveTheaterAndRoom(unsigned int from, int rows) {
  std::string script;
  for (int row = 0; row < rows; ++row) script += padPress(from + 10 * row, "DOWN");
  return script + padPress(from + 30, "CIRCLE", 2) + padPress(from + 90, "CIRCLE", 2) +
         padPress(from + 190, "CROSS", 2) + padPress(from + 250, "CIRCLE", 2);
}

std::string MakeListPadScript() {
  std::string script = EnterTheater();
  // "Make a list", named on the keyboard; the selector's first game song.
  script += padPress(1360, "DOWN") + padPress(1370, "DOWN") + padPress(1390, "CIRCLE", 2) + padPress(1440, "CIRCLE", 2);
  // R to add: R again to the files, the first file (Evening).
  script += padPress(1500, "R", 2) + padPress(1560, "R", 2) + padPress(1590, "CIRCLE", 2);
  // R to add the third game song.
  script += padPress(1700, "R", 2) + padPress(1760, "DOWN") + padPress(1770, "DOWN") + padPress(1790, "CIRCLE", 2);
  // R to add the second file (Sunrise), which the editor then selects.
  script += padPress(1860, "R", 2) + padPress(1920, "R", 2) + padPress(1950, "DOWN") + padPress(1970, "CIRCLE", 2);
  // SQUARE on Sunrise, up to the first entry, SQUARE: the two swap.
  script += padPress(2040, "SQUARE", 2) + padPress(2060, "UP") + padPress(2070, "UP") + padPress(2080, "UP") +
            padPress(2100, "SQUARE", 2);
  // Down to the third entry and TRIANGLE; CROSS, CIRCLE keeps the list.
  script += padPress(2160, "DOWN") + padPress(2170, "DOWN") + padPress(2190, "TRIANGLE", 2) +
            padPress(2250, "CROSS", 2) + padPress(2310, "CIRCLE", 2);
  // SELECT (repeat), CIRCLE plays from the first entry.
  script += padPress(2380, "SELECT", 2) + padPress(2400, "CIRCLE", 2);
  // RIGHT to "next", CIRCLE; LEFT four times to "previous", CIRCLE at once
  // (back to the first), CIRCLE again two seconds in (the same again).
  script += padPress(2470, "RIGHT") + padPress(2490, "CIRCLE", 2) + padPress(2493, "LEFT") + padPress(2495, "LEFT") +
            padPress(2497, "LEFT") + padPress(2499, "LEFT") + padPress(2502, "CIRCLE", 2) + padPress(2560, "CIRCLE", 2);
  // RIGHT twice to "pause", CIRCLE; RIGHT to "play", CIRCLE; CROSS.
  script += padPress(2580, "RIGHT") + padPress(2582, "RIGHT") + padPress(2600, "CIRCLE", 2) + padPress(2620, "RIGHT") +
            padPress(2640, "CIRCLE", 2) + padPress(2800, "CROSS", 2);
  return script + LeaveTheaterAndRoom(2860, 2);
}
constexpr const char* kMakeFrames = "3500";

// The top menu's "Delete a list" (three rows down), CIRCLE on the list,
// CIRCLE for yes; the menu comes back on "Delete a list".
std::string DeleteListPadScript() {
  std::string script = EnterTheater();
  script += padPress(1360, "DOWN") + padPress(1370, "DOWN") + padPress(1380, "DOWN") + padPress(1400, "CIRCLE", 2) +
            padPress(1460, "CIRCLE", 2) + padPress(1530, "CIRCLE", 2);
  return script + LeaveTheaterAndRoom(1600, 1);
}
constexpr const char* kDeleteFrames = "2200";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kTopMenuBlank = 2700;
constexpr unsigned int kSwapPickBlank = 4150;
constexpr unsigned int kPlayListBlank = 4700;
constexpr unsigned int kPlaybackBlank = 4920;
// "Next" pressed: the second entry plays, the cursor moved back to
// "previous"; later paused, the cursor on "pause".
constexpr unsigned int kNextBlank = 5002;
constexpr unsigned int kPausedBlank = 5220;
const std::vector<GoldenFrame> kMakeGoldens = {
    {kTopMenuBlank, "top_menu.png"},  {kSwapPickBlank, "edit_swap_picked.png"}, {kPlayListBlank, "play_list.png"},
    {kPlaybackBlank, "playback.png"}, {kNextBlank, "playback_next.png"},        {kPausedBlank, "playback_paused.png"},
};
constexpr unsigned int kDeleteQuestionBlank = 3000;
const std::vector<GoldenFrame> kDeleteGoldens = {
    {kDeleteQuestionBlank, "delete_question.png"},
};

constexpr uint8_t kWhite[3] = {255, 255, 255};
// The generated singers' dress and skirt.
constexpr uint8_t kDress[3] = {230, 80, 140};
constexpr uint8_t kSkirt[3] = {180, 50, 120};

// The stick of a player who has just made a new game with the hub's saves
// on (the record's defaults on the headless clock) and keeps two MP3
// files.
bool CraftStick(const std::string& runFolder) {
  std::filesystem::create_directories(runFolder + "/ms/MUSIC");
  std::unique_ptr<CKruSaveData> record = NewGameRecord();
  record->SetFlagByte(kAutoSaveByte, 1);
  return WriteCraftedSave(runFolder, *record) &&
         mp3gen::WriteFile(runFolder + "/ms/MUSIC/Sunrise.mp3", mp3gen::EncodeMp3({3.0, 440.0, 44100, 128, false})) &&
         mp3gen::WriteFile(runFolder + "/ms/MUSIC/Evening.mp3", mp3gen::EncodeMp3({2.0, 660.0, 44100, 128, false}));
}

class Koru2RoomMp3Test : public koru2::testing::WholeProgramTest {
 protected:
  ProgramRun Scripted(const std::string& name, const char* frames, std::span<const GoldenFrame> goldens,
                      const std::string& pad) {
    return scriptedRun(name, frames, goldens, pad, kDialogScript);
  }
  // The hub came back once after the room (and saved).
  void ExpectBackInTheHub(const std::string& name) {
    const std::string out = printed(name);
    const size_t first = out.find(kHubReady);
    EXPECT_TRUE(first != std::string::npos && out.find(kHubReady, first + 1) != std::string::npos) << out;
  }
};

TEST_F(Koru2RoomMp3Test, AListIsMadeNamedFilledReorderedTrimmedSavedPlayedAndDeleted) {
  const std::string make = folder + "/make";
  ASSERT_TRUE(CraftStick(make));
  runSideBySide(KORU2_PROGRAM, {Scripted("make", kMakeFrames, kMakeGoldens, MakeListPadScript())});
  expectGoldenFrames(make, kGoldenFolder, kMakeGoldens);
  ExpectBackInTheHub("make");
  {
    SCOPED_TRACE("the top menu");
    const Picture picture = Captured(make, kTopMenuBlank);
    // The five items' text in the window at the left.
    EXPECT_GT(picture.Count(20, 100, 200, 200, kWhite, 40), 200);
    EXPECT_LT(picture.Count(240, 100, 470, 200, kWhite, 40), 20);
  }
  {
    SCOPED_TRACE("the editor with an entry picked");
    const Picture picture = Captured(make, kSwapPickBlank);
    // Four entries' text, and the fill counter over the window.
    EXPECT_GT(picture.Count(30, 100, 200, 180, kWhite, 40), 200);
    EXPECT_GT(picture.Count(380, 85, 450, 100, kWhite, 40), 40);
  }
  {
    SCOPED_TRACE("the transport bar");
    const Picture picture = Captured(make, kPlaybackBlank);
    // The now-playing line and the bar's buttons at the bottom, over the
    // room with its singers, who listen.
    EXPECT_GT(picture.Count(190, 205, 290, 222, kWhite, 40), 60);
    EXPECT_GT(picture.Count(60, 220, 420, 255, kWhite, 40), 150);
    EXPECT_GT(picture.Count(0, 30, 480, 200, kDress) + picture.Count(0, 30, 480, 200, kSkirt), 1500);
  }

  // The saved list: its name, Sunrise and Evening swapped round the third
  // game song, which was removed, the first game song last (the
  // selector's first row).
  std::unique_ptr<CKruSaveData> saved = ReadSystemSave(make);
  ASSERT_NE(saved, nullptr);
  const SaveMp3List& list = *saved->GetMp3List(0);
  EXPECT_STREQ(list.name, "Evening");
  EXPECT_EQ(list.ids[0], -1);
  EXPECT_STREQ(list.texts[0], "/MUSIC/Sunrise");
  EXPECT_EQ(list.ids[1], -1);
  EXPECT_STREQ(list.texts[1], "/MUSIC/Evening");
  EXPECT_EQ(list.ids[2], ExtendedSongList(0));
  EXPECT_STREQ(list.texts[2], "");
  EXPECT_EQ(list.ids[3], -1);
  EXPECT_STREQ(list.texts[3], "");
  EXPECT_EQ(saved->GetMp3List(1)->name[0], 0);

  const std::string remove = folder + "/delete";
  std::filesystem::create_directories(remove);
  std::filesystem::copy(make + "/ms", remove + "/ms", std::filesystem::copy_options::recursive);
  runSideBySide(KORU2_PROGRAM, {Scripted("delete", kDeleteFrames, kDeleteGoldens, DeleteListPadScript())});
  expectGoldenFrames(remove, kGoldenFolder, kDeleteGoldens);
  ExpectBackInTheHub("delete");
  {
    SCOPED_TRACE("the delete question");
    const Picture picture = Captured(remove, kDeleteQuestionBlank);
    // Three lines in the middle, the list's name among them, over the
    // dimmed room.
    EXPECT_GT(picture.Count(190, 90, 290, 145, kWhite, 40), 110);
    EXPECT_LT(picture.Count(0, 30, 90, 250, kWhite, 40), 10);
  }
  std::unique_ptr<CKruSaveData> after = ReadSystemSave(remove);
  ASSERT_NE(after, nullptr);
  for (int32_t slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(after->GetMp3List(slot)->name[0], 0) << slot;
    EXPECT_EQ(after->GetMp3List(slot)->ids[0], -1) << slot;
  }
}

}  // namespace
