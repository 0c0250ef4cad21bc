// koru2 --headless on the generated disc: the picture gallery from the room
// and back, on a crafted system save with pictures 0 to 60 collected and
// every fifth of them from 3 new:
// - LOAD at the title, the hub's room entry opens singer 0's room; the room
//   menu's fifth entry (the visual library) is confirmed, and the room
//   leaves for the collection browser with its state kept;
// - the browser: RIGHT to picture 3, CIRCLE opens it full screen, RIGHT
//   pages on to picture 4; R takes a screenshot (the shot's menu: CIRCLE,
//   then Quit; CIRCLE closes the notice); CROSS zooms back; R slides to
//   page 2, L back to page 1 and L on to page 10, whose slot under the
//   cursor is empty, so that the cursor goes back to picture 1 (the staff
//   roll); CIRCLE, CIRCLE for yes: the staff roll, START skips it;
// - back in the browser on page 10 with the cursor on picture 1; CROSS,
//   CIRCLE for yes: the room comes back and its script goes on from the
//   byte it had reached.
//
// Heavy (the disc's generation and a run of the whole program): it runs
// only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "game/app/save/CKruSaveData.h"
#include "tests/captured_picture.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/whole_program.h"

namespace {

using koru2::testing::Captured;
using koru2::testing::countOf;
using koru2::testing::GoldenFrame;
using koru2::testing::LoadAndEnterRoom;
using koru2::testing::NewGameRecord;
using koru2::testing::padPress;
using koru2::testing::Picture;
using koru2::testing::WriteCraftedSave;

constexpr const char* kGoldenFolder = "tests/game/room/fixtures/koru2Gallery";
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n";
constexpr const char* kHubReady = "koru2: the hub is ready at frame";
constexpr const char* kBrowserReady = "koru2: the collection browser is ready at frame";
constexpr const char* kScreenshot = "/ms/PICTURE/KRUA00012/TAMR0001.PNG";
constexpr int32_t kLastCollected = 60;

// The presses, planned on the generated disc's timings: the room stands by
// frame 1150; TRIANGLE opens its menu, DOWN four times to the fifth entry,
// CIRCLE and CIRCLE for yes. The browser is ready by frame 1505: RIGHT at
// 1520, CIRCLE at 1535 (full view from 1555), RIGHT at 1580; R at 1610, the
// shot's "done" window's CIRCLE at 1640, DOWN twice and CIRCLE on Quit,
// CIRCLE at 1710 on the notice; CROSS at 1740 zooms back; R at 1770, L at
// 1800 and 1830; CIRCLE at 1860 on picture 1, CIRCLE at 1890 for yes. The
// staff roll runs from about frame 1990: START at 2050. The browser is back
// by frame 2190: CROSS at 2300, CIRCLE at 2340 for yes; the room stands
// again by frame 2480.
std::string PadScript() {
  return LoadAndEnterRoom() + padPress(1200, "TRIANGLE", 2) + padPress(1240, "DOWN") + padPress(1250, "DOWN") +
         padPress(1260, "DOWN") + padPress(1270, "DOWN") + padPress(1290, "CIRCLE", 2) + padPress(1350, "CIRCLE", 2) +
         padPress(1520, "RIGHT") + padPress(1535, "CIRCLE", 2) + padPress(1580, "RIGHT") + padPress(1610, "R", 2) +
         padPress(1640, "CIRCLE", 2) + padPress(1660, "DOWN") + padPress(1670, "DOWN") + padPress(1680, "CIRCLE", 2) +
         padPress(1710, "CIRCLE", 2) + padPress(1740, "CROSS", 2) + padPress(1770, "R", 2) + padPress(1800, "L", 2) +
         padPress(1830, "L", 2) + padPress(1860, "CIRCLE", 2) + padPress(1890, "CIRCLE", 2) +
         padPress(2050, "START", 2) + padPress(2300, "CROSS", 2) + padPress(2340, "CIRCLE", 2);
}
constexpr const char* kFrames = "2520";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kBrowseBlank = 3060;
constexpr unsigned int kFullViewBlank = 3140;
constexpr unsigned int kNoticeBlank = 3400;
constexpr unsigned int kSlideBlank = 3560;
constexpr unsigned int kQuestionBlank = 3760;
constexpr unsigned int kExtrasBlank = 4380;
constexpr unsigned int kRoomBlank = 5000;
const std::vector<GoldenFrame> kGoldens = {
    {kBrowseBlank, "browse.png"},
    {kFullViewBlank, "full_view.png"},
    {kNoticeBlank, "screenshot_notice.png"},
    {kSlideBlank, "page_slide.png"},
    {kQuestionBlank, "staff_roll_question.png"},
    {kExtrasBlank, "back_on_page_10.png"},
    {kRoomBlank, "room_again.png"},
};

// The generated pictures' colours (data/gallery): thumbnails and full
// pictures share them. The cursor's yellow, the room's wall and floor.
constexpr uint8_t kPicture2[3] = {90, 166, 48};
constexpr uint8_t kPicture3[3] = {48, 166, 103};
constexpr uint8_t kPicture4[3] = {48, 132, 166};
constexpr uint8_t kPicture6[3] = {158, 48, 166};
constexpr uint8_t kPicture26[3] = {48, 122, 166};
constexpr uint8_t kMovie[3] = {166, 48, 48};
constexpr uint8_t kStaffRoll[3] = {166, 145, 48};
constexpr uint8_t kCursor[3] = {90, 240, 60};
constexpr uint8_t kWall[3] = {230, 220, 190};
constexpr uint8_t kRoomFloor[3] = {176, 128, 84};
constexpr uint8_t kHair[3] = {70, 180, 190};
constexpr uint8_t kSkin[3] = {245, 205, 175};

// The cell's thumbnail box (64 x 36 about its centre) and the cursor's
// frame around it.
int CellColour(const Picture& picture, int column, int row, const uint8_t (&colour)[3]) {
  const int x = 65 + 70 * column, y = 74 + 41 * row;
  return picture.Count(x - 30, y - 16, x + 30, y + 16, colour, 10);
}
int CursorAt(const Picture& picture, int column, int row) {
  const int x = 65 + 70 * column, y = 74 + 41 * row;
  return picture.Count(x - 36, y - 22, x + 36, y + 22, kCursor, 16);
}

// The caption's line (y 226): the title left, the share in the middle, the
// credit right, each standing alone: light pixels in each part and none in
// the gaps between them.
void ExpectCaption(const Picture& picture) {
  constexpr uint8_t kLight[3] = {255, 255, 255};
  EXPECT_GT(picture.Count(60, 226, 180, 238, kLight, 40), 40) << "the title";
  EXPECT_GT(picture.Count(226, 226, 256, 238, kLight, 40), 20) << "the share";
  EXPECT_GT(picture.Count(320, 226, 430, 238, kLight, 40), 30) << "the credit";
  EXPECT_EQ(picture.Count(182, 226, 224, 238, kLight, 40), 0) << "nothing between the title and the share";
  EXPECT_EQ(picture.Count(258, 226, 318, 238, kLight, 40), 0) << "nothing between the share and the credit";
}

std::unique_ptr<CKruSaveData> CraftedRecord() {
  std::unique_ptr<CKruSaveData> record = NewGameRecord();
  // The player chose automatic saving when the game began.
  record->SetFlagByte(3, 1);
  for (int32_t picture = 0; picture <= kLastCollected; ++picture) {
    record->SetUnlockA(UnlockKind::kCollection, picture, 1);
    record->SetNewMarkA(UnlockKind::kCollection, picture, picture % 5 == 3 ? 1 : 0);
  }
  return record;
}

class Koru2GalleryTest : public koru2::testing::WholeProgramTest {};

TEST_F(Koru2GalleryTest, TheVisualLibraryOpensTheGalleryWhichReturnsToTheRoomWhereItWas) {
  const std::string runFolder = folder + "/gallery";
  std::vector<std::string> args = headlessArguments(runFolder, kFrames, kGoldens);
  ASSERT_TRUE(WriteCraftedSave(runFolder, *CraftedRecord()));
  std::ofstream(runFolder + "/pad.txt") << PadScript();
  std::ofstream(runFolder + "/dialogs.txt") << kDialogScript;
  args.insert(args.end(), {"--pad", "pad.txt", "--dialogs", "dialogs.txt"});
  runSideBySide(KORU2_PROGRAM, {{"gallery", std::move(args)}});
  expectGoldenFrames(runFolder, kGoldenFolder, kGoldens);

  const std::string out = printed("gallery");
  EXPECT_EQ(countOf(out, kHubReady), 1u) << out;
  // The browser twice: from the room and back from the staff roll.
  EXPECT_EQ(countOf(out, kBrowserReady), 2u) << out;
  // The room's script stopped once, as the room left; every start of it
  // after the gallery goes on from that byte.
  const std::regex stops("the room script stops at byte (\\d+)");
  std::smatch stop;
  ASSERT_TRUE(std::regex_search(out, stop, stops)) << out;
  EXPECT_EQ(countOf(out, "the room script stops at byte"), 1u) << out;
  const std::string resumed = "the room script resumes at byte " + stop[1].str() + " ";
  EXPECT_GE(countOf(out, resumed), 1u) << out;
  EXPECT_EQ(countOf(out, "the room script resumes at byte"), countOf(out, resumed)) << out;
  EXPECT_TRUE(std::filesystem::exists(runFolder + kScreenshot)) << "the full view's screenshot";
  {
    SCOPED_TRACE("page 1, the cursor on picture 3");
    const Picture picture = Captured(runFolder, kBrowseBlank);
    EXPECT_GT(CellColour(picture, 0, 0, kPicture2), 1200);
    EXPECT_GT(CellColour(picture, 1, 0, kPicture3), 1200);
    EXPECT_GT(CursorAt(picture, 1, 0), 150);
    EXPECT_EQ(CursorAt(picture, 3, 2), 0);
    // "Page   1 / 10" on the plate.
    EXPECT_GT(picture.LongestLightRun(28, 28, 130), 2);
    ExpectCaption(picture);
  }
  {
    SCOPED_TRACE("picture 3 full screen: the header and caption gone");
    const Picture picture = Captured(runFolder, kFullViewBlank);
    EXPECT_GT(picture.CountAll(kPicture3, 10), 100000);
    EXPECT_EQ(picture.Count(0, 0, 480, 272, kCursor, 16), 0);
  }
  {
    SCOPED_TRACE("the screenshot's notice over picture 4");
    const Picture picture = Captured(runFolder, kNoticeBlank);
    constexpr uint8_t kLight[3] = {255, 255, 255};
    EXPECT_GT(picture.Count(185, 128, 295, 145, kLight, 40), 60);
  }
  {
    SCOPED_TRACE("page 2 slides in from the right, page 1 out to the left");
    const Picture picture = Captured(runFolder, kSlideBlank);
    EXPECT_GT(picture.Count(240, 50, 480, 100, kPicture26, 10), 800);
    EXPECT_GT(picture.Count(0, 50, 240, 100, kPicture6, 10), 800);
    EXPECT_EQ(picture.CountAll(kCursor, 16), 0) << "the cursor hides while the page slides";
  }
  {
    SCOPED_TRACE("the staff roll's question over the dimmed page 10");
    const Picture picture = Captured(runFolder, kQuestionBlank);
    constexpr uint8_t kLight[3] = {255, 255, 255};
    EXPECT_GT(picture.Count(170, 118, 310, 135, kLight, 40), 60);
    EXPECT_EQ(CellColour(picture, 1, 0, kStaffRoll), 0) << "dimmed";
  }
  {
    SCOPED_TRACE("back from the staff roll: page 10, the cursor on picture 1");
    const Picture picture = Captured(runFolder, kExtrasBlank);
    EXPECT_GT(CellColour(picture, 0, 0, kMovie), 1200);
    EXPECT_GT(CellColour(picture, 1, 0, kStaffRoll), 1200);
    EXPECT_GT(CursorAt(picture, 1, 0), 150);
    EXPECT_EQ(CellColour(picture, 2, 0, kPicture4), 0) << "no other picture on the extras' page";
    ExpectCaption(picture);
  }
  {
    SCOPED_TRACE("the room again");
    const Picture picture = Captured(runFolder, kRoomBlank);
    EXPECT_GT(picture.CountAll(kWall) + picture.CountAll(kRoomFloor), 20000);
    // The view the room had before: the singer whole, her hair and face in
    // the upper half (a close view at her legs has neither).
    EXPECT_GT(picture.Count(120, 60, 260, 136, kHair, 20), 150) << "the singer's hair";
    EXPECT_GT(picture.Count(120, 60, 260, 136, kSkin, 10), 150) << "her face and arms";
  }
}

}  // namespace
