// koru2 --headless on the generated disc, room mode from the hub and back,
// with the pad script and the utilities' scripted answers:
// - the first run makes a new game (its system save), then the hub's room
//   entry opens singer 0's room: an idle script, then the idle script of
//   the free camera, whose clock stands in the banner; R takes a
//   screenshot;
// - the test moves that save's last room visit six hours back (the clock
//   six hours on) and places items in singer 0's room, one of them extra
//   content the stick lacks;
// - the second run takes LOAD at the title and enters the room again: the
//   missing item's notice, CIRCLE closes it; an idle script, then an event
//   with cinema bars; TRIANGLE opens the main menu over it, its third
//   entry's question is answered yes, the MP3 theater opens and CROSS,
//   CIRCLE leave it; the absence reward shows, CIRCLE takes it; CROSS asks to
//   leave, CIRCLE says yes, and the hub saves.
// Which scripts run follows the room's generator, which seeds from the
// clock as the room starts: the pad script's timing fixes that second.
//
// Heavy (the disc's generation and two runs of the whole program, one after
// the other): it runs only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/app/main/FrameLoop.h"
#include "game/app/save/CKruSaveData.h"
#include "platform/ge/raster/frame_image.h"
#include "platform/rtc/rtc.h"
#include "tests/captured_picture.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/game/room/layout/RoomTestSave.h"
#include "tests/whole_program.h"

namespace {

using koru2::testing::Captured;
using koru2::testing::GoldenFrame;
using koru2::testing::LoadToHub;
using koru2::testing::NewGameToHub;
using koru2::testing::padPress;
using koru2::testing::Picture;
using koru2::testing::ReadSystemSave;
using koru2::testing::RoomEntry;
using koru2::testing::WriteSystemSave;

constexpr const char* kGoldenFolder = "tests/game/room/fixtures/koru2Room";
constexpr const char* kSystemSave = koru2::testing::kSystemSaveFile;
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 install install\n";
constexpr const char* kHubReady = "koru2: the hub is ready at frame";

// The absence the room rewards, and its reward.
constexpr uint64_t kSixHours = 21600;
constexpr uint32_t kRewardPoints = 1000;
// The slot of singer 0 that holds an extra-content item the stick lacks.
constexpr int32_t kMissingItemSlot = 6;
// Event script 233's index in the event bits.
constexpr int32_t kEvent233 = 1;

// The first run: a new game; the hub stands by frame 1030. The room seeds in second 24: idle script 219 from frame
// 1475, the free camera's script 222 from frame 1889; R at frame 2100.
std::string VisitPadScript() { return NewGameToHub() + RoomEntry(1100) + padPress(2100, "R", 2); }
constexpr const char* kVisitFrames = "2200";
constexpr const char* kScreenshot = "/ms/PICTURE/KRUA00012/TAMR0001.PNG";

// The second run: START at the title, CIRCLE on LOAD; the hub stands by
// frame 580. The room seeds in second 17: idle script 220 from frame 1025,
// behind the notice (CIRCLE at 1220), event 233 from frame 1524. TRIANGLE
// at 1700 opens the menu over the frozen event, DOWN twice to the third
// entry (the first two leave the absence unnoticed), CIRCLE, CIRCLE for
// yes; the MP3 theater's top menu: CROSS at 1885, CIRCLE at 1920 to leave
// (the theater asks for the main menu at 1930); the reward stands from
// frame 1990:
// CIRCLE at 2040; CROSS at 2120, CIRCLE for yes; the hub stands again by
// frame 2300.
std::string ReturnPadScript() {
  return LoadToHub() + RoomEntry(650) + padPress(1220, "CIRCLE", 2) + padPress(1700, "TRIANGLE", 2) +
         padPress(1740, "DOWN") + padPress(1750, "DOWN") + padPress(1770, "CIRCLE", 2) + padPress(1830, "CIRCLE", 2) +
         padPress(1885, "CROSS", 2) + padPress(1920, "CIRCLE", 2) + padPress(2040, "CIRCLE", 2) +
         padPress(2120, "CROSS", 2) + padPress(2180, "CIRCLE", 2);
}
constexpr const char* kReturnFrames = "2400";

// Captures count vertical blanks, two a frame.
const std::vector<GoldenFrame> kVisitGoldens = {
    {3200, "room_faded_in.png"},
    {4160, "free_camera_clock.png"},
};
constexpr unsigned int kNoticeBlank = 2440;
constexpr unsigned int kEventBlank = 3280;
constexpr unsigned int kMenuBlank = 3480;
constexpr unsigned int kRewardBlank = 4040;
const std::vector<GoldenFrame> kReturnGoldens = {
    {kNoticeBlank, "notice.png"},
    {kEventBlank, "event_cinema_bars.png"},
    {kMenuBlank, "menu_window.png"},
    {kRewardBlank, "absence_reward.png"},
};

// The generated room's colours: the singers' dress and skirt, the wall and
// the floor; the windows' text, the clock's text.
constexpr uint8_t kDress[3] = {230, 80, 140};
constexpr uint8_t kSkirt[3] = {180, 50, 120};
// The room's second singer's, module 61's (data/singers/modules.tsv).
constexpr uint8_t kSecondDress[3] = {113, 219, 87};
constexpr uint8_t kSecondSkirt[3] = {73, 184, 46};
constexpr uint8_t kWall[3] = {230, 220, 190};
constexpr uint8_t kFloor[3] = {176, 128, 84};
constexpr uint8_t kWhite[3] = {255, 255, 255};
constexpr uint8_t kBlack[3] = {0, 0, 0};

// The stage and a singer stand in the picture, lit (not faded or dimmed).
void ExpectStageAndSinger(const Picture& picture) {
  EXPECT_GT(picture.CountAll(kWall) + picture.CountAll(kFloor), 20000);
  EXPECT_GT(picture.CountAll(kDress) + picture.CountAll(kSkirt), 1500);
}

// The record's last room visit moved `seconds` back: stamped on a clock
// fixed that far before it.
void MoveVisitBack(CKruSaveData& record, uint64_t seconds) {
  platform::rtc::fixStartTime(record.GetRoomVisit(nullptr) - seconds);
  record.StampRoomVisit();
  platform::rtc::useHostClock();
}

class Koru2RoomTest : public koru2::testing::WholeProgramTest {
 protected:
  ProgramRun Scripted(const std::string& name, const char* frames, std::span<const GoldenFrame> goldens,
                      const std::string& pad) {
    return scriptedRun(name, frames, goldens, pad, kDialogScript);
  }
};

TEST_F(Koru2RoomTest, ARoomVisitFromTheHubRunsItsScriptsMenuAndRewardAndTheHubSaves) {
  const std::string visit = folder + "/visit";
  runSideBySide(KORU2_PROGRAM, {Scripted("visit", kVisitFrames, kVisitGoldens, VisitPadScript())});
  expectGoldenFrames(visit, kGoldenFolder, kVisitGoldens);
  ASSERT_NE(printed("visit").find(kHubReady), std::string::npos) << printed("visit");
  {
    SCOPED_TRACE("the room after the fade-in");
    ExpectStageAndSinger(Captured(visit, kVisitGoldens[0].blank));
  }
  {
    SCOPED_TRACE("the free camera");
    const Picture picture = Captured(visit, kVisitGoldens[1].blank);
    ExpectStageAndSinger(picture);
    // The clock's date and time in the banner's box.
    EXPECT_GT(picture.Count(20, 8, 240, 30, kWhite, 40), 40);
  }
  // R wrote the screen into the stick's pictures.
  Picture shot;
  ASSERT_TRUE(platform::ge::readRgbPng((visit + kScreenshot).c_str(), shot.rgb, shot.width, shot.height));
  EXPECT_EQ(shot.width, 480);
  EXPECT_EQ(shot.height, 272);
  ExpectStageAndSinger(shot);

  // The stick as the second run finds it.
  std::unique_ptr<CKruSaveData> before = ReadSystemSave(visit);
  ASSERT_NE(before, nullptr);
  MoveVisitBack(*before, kSixHours);
  room_test::PlaceTestRoomItems(*before, 0);
  room_test::PlaceExtraRoomItem(*before, 0, kMissingItemSlot, 0);
  ASSERT_EQ(before->TestUnlockA(UnlockKind::kSixtySevenKind, kEvent233), 0);
  ASSERT_TRUE(WriteSystemSave(visit, *before));
  const std::string back = folder + "/return";
  std::filesystem::create_directories(back);
  std::filesystem::copy(visit + "/ms", back + "/ms", std::filesystem::copy_options::recursive);
  const auto saved = std::filesystem::last_write_time(back + kSystemSave);

  runSideBySide(KORU2_PROGRAM, {Scripted("return", kReturnFrames, kReturnGoldens, ReturnPadScript())});
  expectGoldenFrames(back, kGoldenFolder, kReturnGoldens);
  {
    SCOPED_TRACE("the notice");
    const Picture picture = Captured(back, kNoticeBlank);
    EXPECT_GT(picture.Count(180, 90, 300, 180, kWhite, 40), 80);
  }
  {
    SCOPED_TRACE("the event");
    const Picture picture = Captured(back, kEventBlank);
    ExpectStageAndSinger(picture);
    // Both cinema bars, with nothing on them.
    EXPECT_EQ(picture.Count(0, 0, 480, 20, kBlack, 0), 480 * 20);
    EXPECT_EQ(picture.Count(0, 252, 480, 272, kBlack, 0), 480 * 20);
  }
  {
    SCOPED_TRACE("the menu window");
    const Picture picture = Captured(back, kMenuBlank);
    EXPECT_GT(picture.Count(20, 60, 200, 240, kWhite, 40), 300);
    // The event behind it stays lit right of the window: the second singer.
    EXPECT_GT(picture.Count(220, 20, 480, 250, kSecondDress) + picture.Count(220, 20, 480, 250, kSecondSkirt), 500);
  }
  {
    SCOPED_TRACE("the absence reward");
    const Picture picture = Captured(back, kRewardBlank);
    EXPECT_GT(picture.Count(160, 110, 330, 160, kWhite, 40), 150);
  }
  // Back in the hub, which saved: the reward's points, the renewed visit
  // (the run's clock, which file transfers move on too: past the 34 s of
  // the reward's frame, within two minutes) and the event seen.
  const std::string out = printed("return");
  const size_t first = out.find(kHubReady);
  EXPECT_TRUE(first != std::string::npos && out.find(kHubReady, first + 1) != std::string::npos) << out;
  EXPECT_GT(std::filesystem::last_write_time(back + kSystemSave), saved);
  std::unique_ptr<CKruSaveData> after = ReadSystemSave(back);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetPoints(), before->GetPoints() + kRewardPoints);
  EXPECT_EQ(after->GetTotalPoints(), before->GetTotalPoints() + kRewardPoints);
  const uint64_t renewed = after->GetRoomVisit(nullptr);
  EXPECT_GE(renewed, kHeadlessStartTime + 34);
  EXPECT_LT(renewed, kHeadlessStartTime + 120);
  EXPECT_GE(renewed - before->GetRoomVisit(nullptr), kSixHours);
  EXPECT_NE(after->TestUnlockA(UnlockKind::kSixtySevenKind, kEvent233), 0);
}

}  // namespace
