// koru2 --headless on the generated disc: the music-video theater from the
// room and back, on a crafted system save whose first music-video play list
// holds two music videos and whose theater singers both wear module 75 (the
// two-singer rule gives the second module 0):
// - LOAD at the title, the hub's room entry opens singer 0's room; the room
//   menu's fourth entry (the music-video theater) is confirmed, and the
//   room leaves for the theater with its state kept;
// - the theater's top menu: PLAY A LIST, the list's first entry;
// - the play mode shows it (list playback) with the theater's singers; RIGHT
//   goes on to the second, LEFT within its first second back to the first,
//   RIGHT to the second again, CROSS stops the sequence;
// - back in the theater's menus CROSS asks to leave, CIRCLE says yes, and
//   the room comes back as it was left; CROSS and CIRCLE leave it and the
//   hub saves: the room's singer selection is the one it had.
//
// Heavy (the disc's generation and a run of the whole program): it runs
// only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/save/CKruSaveData.h"
#include "game/room/activities/CVRPlayList.h"
#include "tests/captured_picture.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/whole_program.h"

namespace {

using koru2::testing::Captured;
using koru2::testing::countOf;
using koru2::testing::GoldenFrame;
using koru2::testing::kSystemSaveFile;
using koru2::testing::LoadAndEnterRoom;
using koru2::testing::NewGameRecord;
using koru2::testing::padPress;
using koru2::testing::Picture;
using koru2::testing::ReadSystemSave;
using koru2::testing::WriteCraftedSave;

constexpr const char* kGoldenFolder = "tests/game/room/fixtures/koru2RoomTheater";
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n";
constexpr const char* kHubReady = "koru2: the hub is ready at frame";
constexpr const char* kTheaterReady = "koru2: the music-video theater is ready at frame";
constexpr const char* kSongClock = "koru2: the song's clock starts at frame";

// The list's two music videos and the theater's singers.
constexpr int32_t kFirstVideo = 0;
constexpr int32_t kSecondVideo = 1;
constexpr int32_t kTheaterModule = 75;
// The room's own singer selection (the new game's).
constexpr int32_t kRoomFirst = 0;
constexpr int32_t kRoomSecond = 75;

// The presses, planned on the frames the run prints ("is ready at frame",
// "the song's clock starts at frame"): START at the title and CIRCLE on
// LOAD (the hub stands by frame 576); the hub's room entry (DOWN twice,
// CIRCLE on the room entry, on singer 0 and on the confirmation); the room
// stands by frame 1150: TRIANGLE opens its menu, DOWN three times to the
// fourth entry, CIRCLE and CIRCLE for yes. The theater is ready at frame
// 1446: DOWN to PLAY A LIST, CIRCLE, CIRCLE on the first entry; its clock
// starts at 1697, RIGHT at 1.1 s; the second's clock at 1874, LEFT at
// 0.77 s (inside its first second); the first's again at 2043, RIGHT at
// 1.1 s; the second's at 2220, CROSS. The theater's menus are ready at 2333:
// CROSS asks to go back to the room, CIRCLE says yes. The room stands again
// by frame 2900 (it resumes the event it was left in); CROSS at 3450 asks
// to leave it, CIRCLE says yes, and the hub stands by frame 3604.
std::string PadScript() {
  return LoadAndEnterRoom() + padPress(1200, "TRIANGLE", 2) + padPress(1240, "DOWN") + padPress(1250, "DOWN") +
         padPress(1260, "DOWN") + padPress(1280, "CIRCLE", 2) + padPress(1340, "CIRCLE", 2) + padPress(1500, "DOWN") +
         padPress(1520, "CIRCLE", 2) + padPress(1580, "CIRCLE", 2) + padPress(1730, "RIGHT") + padPress(1897, "LEFT") +
         padPress(2076, "RIGHT") + padPress(2260, "CROSS", 2) + padPress(2370, "CROSS", 2) +
         padPress(2420, "CIRCLE", 2) + padPress(3450, "CROSS", 2) + padPress(3510, "CIRCLE", 2);
}
constexpr const char* kFrames = "3700";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kTopMenuBlank = 2980;
constexpr unsigned int kListBlank = 3120;
constexpr unsigned int kDuetBlank = 4500;
constexpr unsigned int kRoomBlank = 6800;
const std::vector<GoldenFrame> kGoldens = {
    {kTopMenuBlank, "top_menu.png"},
    {kListBlank, "play_lists.png"},
    {kDuetBlank, "second_video.png"},
    {kRoomBlank, "room_again.png"},
};

// The theater stage's floor in its violet light at the captured times, the
// singers' dress and skirt, the room's wall and floor, texts.
constexpr uint8_t kTheaterFloor[3] = {197, 86, 188};
constexpr uint8_t kFloorBehindWindow[3] = {170, 70, 174};
constexpr uint8_t kDress[3] = {230, 80, 140};
constexpr uint8_t kSkirt[3] = {180, 50, 120};
// Module 75's dress and skirt (data/singers/modules.tsv).
constexpr uint8_t kDress75[3] = {55, 73, 213};
constexpr uint8_t kSkirt75[3] = {38, 51, 153};
constexpr uint8_t kWall[3] = {230, 220, 190};
constexpr uint8_t kRoomFloor[3] = {176, 128, 84};
constexpr uint8_t kWhite[3] = {255, 255, 255};

// The crafted system save's record.
std::unique_ptr<CKruSaveData> CraftedRecord() {
  // The last visit at the headless run's start: no absence to reward.
  std::unique_ptr<CKruSaveData> record = NewGameRecord();
  // The player chose automatic saving when the game began.
  record->SetFlagByte(3, 1);
  SaveEntry none;
  none.Reset();
  record->SetFirstSelection(kRoomFirst, none);
  record->SetSecondSelection(kRoomSecond, none);
  record->SetTheaterFirst(kTheaterModule, none);
  record->SetTheaterSecond(kTheaterModule, none);
  auto list = std::make_unique<LumisongRoom::CVRPlayList>();
  list->SetName("TWO VIDEOS");
  list->AddSongText(kFirstVideo, "FIRST VIDEO");
  list->AddSongText(kSecondVideo, "SECOND VIDEO");
  list->WriteMusicVideoList(*record, 0);
  return record;
}

class Koru2RoomTheaterTest : public koru2::testing::WholeProgramTest {};

TEST_F(Koru2RoomTheaterTest, AListPlaysBothVideosWithTheTheatersSingersAndTheRoomComesBack) {
  const std::string runFolder = folder + "/theater";
  std::vector<std::string> args = headlessArguments(runFolder, kFrames, kGoldens);
  ASSERT_TRUE(WriteCraftedSave(runFolder, *CraftedRecord()));
  const auto crafted = std::filesystem::last_write_time(runFolder + kSystemSaveFile);
  std::ofstream(runFolder + "/pad.txt") << PadScript();
  std::ofstream(runFolder + "/dialogs.txt") << kDialogScript;
  args.insert(args.end(), {"--pad", "pad.txt", "--dialogs", "dialogs.txt"});
  runSideBySide(KORU2_PROGRAM, {{"theater", std::move(args)}});
  expectGoldenFrames(runFolder, kGoldenFolder, kGoldens);

  // The hub twice (before the room and after it); the theater's menus twice
  // (before the list and after CROSS), none between the music videos; four
  // music videos: the first, the second, the first again after LEFT and the
  // second again after RIGHT.
  const std::string out = printed("theater");
  EXPECT_EQ(countOf(out, kHubReady), 2u) << out;
  EXPECT_EQ(countOf(out, kTheaterReady), 2u) << out;
  EXPECT_EQ(countOf(out, kSongClock), 4u) << out;
  {
    SCOPED_TRACE("the top menu on the theater's stage");
    const Picture picture = Captured(runFolder, kTopMenuBlank);
    EXPECT_GT(picture.Count(240, 160, 480, 250, kTheaterFloor, 12), 15000);
    // The six items' texts in the window.
    EXPECT_GT(picture.Count(20, 100, 200, 220, kWhite, 40), 300);
  }
  {
    SCOPED_TRACE("the play lists");
    const Picture picture = Captured(runFolder, kListBlank);
    // The list's two entries and its count, "( 2 / 70)".
    EXPECT_GT(picture.Count(25, 100, 140, 140, kWhite, 40), 150);
    EXPECT_GT(picture.Count(385, 85, 445, 102, kWhite, 40), 20);
    // The stage through the wide window.
    EXPECT_GT(picture.Count(240, 150, 420, 215, kFloorBehindWindow, 12), 5000);
  }
  {
    SCOPED_TRACE("the second music video: both of the theater's singers");
    const Picture picture = Captured(runFolder, kDuetBlank);
    // Module 75 on the left, module 0 (the two-singer rule's second) on the
    // right.
    EXPECT_GT(picture.Count(0, 0, 240, 272, kDress75) + picture.Count(0, 0, 240, 272, kSkirt75), 1500);
    EXPECT_GT(picture.Count(240, 0, 480, 272, kDress) + picture.Count(240, 0, 480, 272, kSkirt), 1500);
  }
  {
    SCOPED_TRACE("the room again");
    const Picture picture = Captured(runFolder, kRoomBlank);
    EXPECT_GT(picture.Count(0, 0, 480, 272, kWall) + picture.Count(0, 0, 480, 272, kRoomFloor), 20000);
    EXPECT_GT(picture.Count(0, 0, 480, 272, kDress) + picture.Count(0, 0, 480, 272, kSkirt), 1500);
  }

  // The hub saved after the room: the room's singer selection is its own
  // again, the theater's keeps the two-singer rule, the list is kept.
  EXPECT_GT(std::filesystem::last_write_time(runFolder + kSystemSaveFile), crafted);
  std::unique_ptr<CKruSaveData> after = ReadSystemSave(runFolder);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetFirstSelectionId(), kRoomFirst);
  EXPECT_EQ(after->GetSecondSelectionId(), kRoomSecond);
  EXPECT_EQ(after->GetTheaterFirstId(), kTheaterModule);
  EXPECT_EQ(after->GetTheaterSecondId(), 0) << "both 75: the second wears module 0";
  auto list = std::make_unique<LumisongRoom::CVRPlayList>();
  ASSERT_EQ(list->ReadMusicVideoList(*after, 0), 1);
  EXPECT_STREQ(list->GetName(), "TWO VIDEOS");
  ASSERT_EQ(list->GetCount(), 2);
  EXPECT_EQ(list->GetEntryId(0), kFirstVideo);
  EXPECT_EQ(list->GetEntryId(1), kSecondVideo);
}

}  // namespace
