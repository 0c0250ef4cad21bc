// koru2 --headless on the generated disc with a crafted system save (a new
// game's defaults, auto-saving, the wall items 0 to 13 obtained and two of
// item 13, singer 0's favourite, in stock): LOAD at the title, the hub's
// room entry opens singer 0's room, TRIANGLE opens the main menu and its
// second entry, the presents, is answered yes. CIRCLE chooses the items
// in the type choice; in the item list R turns twice to the wall items, DOWN moves to item 13, CIRCLE chooses it and
// CIRCLE confirms; the singer reacts (CIRCLE), the camera shows the gift at
// the present place of wall items (CIRCLE); CROSS leaves the list, CIRCLE
// says yes, and back in the room view the motion recovery has put the
// singer back where she stood, the gift beside her. CROSS asks to leave the
// room, CIRCLE says yes, and the hub saves: the test reads the affinity,
// the present count, the stock and the gift's slot from the save.
//
// Heavy (the disc's generation and a run of the whole program): it runs
// only in the optimised build with debug information.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/SaveUnlocks.h"
#include "tests/captured_picture.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/whole_program.h"

namespace {

using koru2::testing::Captured;
using koru2::testing::GoldenFrame;
using koru2::testing::LoadAndEnterRoom;
using koru2::testing::NewGameRecord;
using koru2::testing::padPress;
using koru2::testing::Picture;
using koru2::testing::ReadSystemSave;
using koru2::testing::WriteCraftedSave;

constexpr const char* kGoldenFolder = "tests/game/room/fixtures/koru2RoomPresent";
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 install install\n";
constexpr const char* kHubReady = "koru2: the hub is ready at frame";

// Singer 0's favourite wall item (item kind 3, index 13) and its stock;
// the wall items before it are obtained too, with none in stock.
constexpr int32_t kGiftKind = 3;
constexpr int32_t kGiftIndex = 13;
constexpr int32_t kStock = 2;
constexpr int32_t kAutoSaveByte = 3;
constexpr int32_t kPresentCountOffset = 246;

// The hub stands by frame 580, the room from about frame 1030; the
// presents fade in by frame 1405 with the list open.
std::string PadScript() {
  std::string script = LoadAndEnterRoom();
  // The main menu, its second entry, yes.
  script += padPress(1200, "TRIANGLE", 2) + padPress(1240, "DOWN") + padPress(1260, "CIRCLE", 2) +
            padPress(1320, "CIRCLE", 2);
  // The items in the type choice; R twice to the wall items, DOWN to the
  // gift, CIRCLE, yes; the reaction, the gift on show.
  script += padPress(1445, "CIRCLE", 2) + padPress(1470, "R", 2) + padPress(1480, "R", 2);
  for (int32_t row = 0; row < kGiftIndex; ++row) script += padPress(1490 + 4 * row, "DOWN");
  script += padPress(1550, "CIRCLE", 2) + padPress(1580, "CIRCLE", 2) + padPress(1660, "CIRCLE", 2) +
            padPress(1720, "CIRCLE", 2);
  // Out of the list, yes; out of the room, yes.
  script += padPress(1780, "CROSS", 2) + padPress(1820, "CIRCLE", 2) + padPress(1940, "CROSS", 2) +
            padPress(1980, "CIRCLE", 2);
  return script;
}
constexpr const char* kFrames = "2200";

// Captures count vertical blanks, two a frame.
constexpr unsigned int kRoomBeforeBlank = 2380;
constexpr unsigned int kListBlank = 3092;
constexpr unsigned int kReactionBlank = 3280;
constexpr unsigned int kShownBlank = 3400;
constexpr unsigned int kRoomAfterBlank = 3840;
const std::vector<GoldenFrame> kGoldens = {
    {kRoomBeforeBlank, "room_before.png"}, {kListBlank, "item_list.png"},       {kReactionBlank, "reaction.png"},
    {kShownBlank, "gift_on_show.png"},     {kRoomAfterBlank, "room_after.png"},
};

// The generated singer's dress and skirt, the room's wall and floor, the
// gift's frame (wall item 13's colour) and its picture, the windows' text;
// a window's dim leaves 0.3 of every colour.
constexpr uint8_t kDress[3] = {230, 80, 140};
constexpr uint8_t kSkirt[3] = {180, 50, 120};
constexpr uint8_t kWall[3] = {230, 220, 190};
constexpr uint8_t kFloor[3] = {176, 128, 84};
constexpr uint8_t kGiftFrame[3] = {240, 200, 60};
constexpr uint8_t kGiftPicture[3] = {247, 227, 157};
constexpr uint8_t kWhite[3] = {255, 255, 255};
constexpr uint8_t kDimDress[3] = {69, 24, 42};
constexpr uint8_t kDimGiftFrame[3] = {72, 60, 18};

// Where singer 0 stands in the room view, and the gift's present place
// beside her head.
constexpr int kSingerBox[4] = {130, 60, 250, 272};
constexpr int kGiftBox[4] = {120, 60, 200, 110};

int SingerPixels(const Picture& picture) {
  const auto [x0, y0, x1, y1] = kSingerBox;
  return picture.Count(x0, y0, x1, y1, kDress) + picture.Count(x0, y0, x1, y1, kSkirt);
}
int GiftPixels(const Picture& picture) {
  const auto [x0, y0, x1, y1] = kGiftBox;
  return picture.Count(x0, y0, x1, y1, kGiftFrame, 20) + picture.Count(x0, y0, x1, y1, kGiftPicture, 20);
}

// The crafted record: a new game's, auto-saving, with the gift in stock.
CKruSaveData CraftedSave() {
  CKruSaveData save = *NewGameRecord();
  save.SetFlagByte(kAutoSaveByte, 1);
  for (int32_t index = 0; index <= kGiftIndex; ++index) UnlockSecondRoomItem(save, index, 1);
  save.AddOwnedCount(UnlockKind::kSecondRoomItems, kGiftIndex, kStock);
  return save;
}

// The present count of `singer` as stored (the reader shows at most 999).
int32_t StoredPresentCount(const CKruSaveData& save, int32_t singer) {
  uint16_t count = 0;
  std::memcpy(&count, reinterpret_cast<const uint8_t*>(&save) + kPresentCountOffset + 2 * singer, sizeof count);
  return count;
}

class Koru2RoomPresentTest : public koru2::testing::WholeProgramTest {};

TEST_F(Koru2RoomPresentTest, AFavouriteGiftGoesOnShowTheSingerIsRestoredAndTheSaveKeepsIt) {
  const std::string runFolder = folder + "/present";
  const std::vector<GoldenFrame>& goldens = kGoldens;
  std::vector<std::string> args = headlessArguments(runFolder, kFrames, goldens);
  const CKruSaveData saved = CraftedSave();
  ASSERT_TRUE(WriteCraftedSave(runFolder, saved));
  std::ofstream(runFolder + "/pad.txt") << PadScript();
  std::ofstream(runFolder + "/dialogs.txt") << kDialogScript;
  args.insert(args.end(), {"--pad", "pad.txt", "--dialogs", "dialogs.txt"});
  runSideBySide(KORU2_PROGRAM, {{"present", args}});
  expectGoldenFrames(runFolder, kGoldenFolder, goldens);
  const Picture before = Captured(runFolder, kRoomBeforeBlank);
  {
    SCOPED_TRACE("the room before the presents");
    EXPECT_GT(before.CountAll(kWall) + before.CountAll(kFloor), 20000);
    EXPECT_GT(SingerPixels(before), 2500);
    // No gift stands at its place yet.
    EXPECT_EQ(GiftPixels(before), 0);
  }
  {
    SCOPED_TRACE("the item list");
    const Picture picture = Captured(runFolder, kListBlank);
    // The singer alone before the close camera, the list's names left of
    // her, the item's panel right.
    EXPECT_GT(picture.Count(200, 60, 300, 272, kDress), 2000);
    EXPECT_EQ(picture.CountAll(kFloor), 0);
    EXPECT_GT(picture.Count(20, 80, 190, 230, kWhite, 40), 500);
    EXPECT_GT(picture.Count(280, 140, 460, 230, kWhite, 40), 150);
  }
  {
    SCOPED_TRACE("the reaction");
    const Picture picture = Captured(runFolder, kReactionBlank);
    EXPECT_GT(picture.CountAll(kDimDress, 4), 5000);
    EXPECT_GT(picture.Count(150, 100, 330, 170, kWhite, 40), 50);
  }
  {
    SCOPED_TRACE("the gift on show");
    const Picture picture = Captured(runFolder, kShownBlank);
    // The camera on the present place: the gift under the window, no singer.
    EXPECT_GT(picture.CountAll(kDimGiftFrame, 4), 400);
    EXPECT_EQ(picture.CountAll(kDimDress, 4), 0);
    EXPECT_GT(picture.Count(150, 90, 330, 180, kWhite, 40), 150);
  }
  {
    SCOPED_TRACE("the room after the presents");
    const Picture picture = Captured(runFolder, kRoomAfterBlank);
    EXPECT_GT(picture.CountAll(kWall) + picture.CountAll(kFloor), 20000);
    // The gift at its place; the singer back where she stood.
    EXPECT_GT(GiftPixels(picture), 500);
    EXPECT_NEAR(SingerPixels(picture), SingerPixels(before), 100);
  }
  const std::string out = printed("present");
  const size_t first = out.find(kHubReady);
  EXPECT_TRUE(first != std::string::npos && out.find(kHubReady, first + 1) != std::string::npos) << out;
  // The hub saved on the way back.
  std::unique_ptr<CKruSaveData> after = ReadSystemSave(runFolder);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->GetAffection(0), saved.GetAffection(0) + 20);
  EXPECT_EQ(StoredPresentCount(*after, 0), StoredPresentCount(saved, 0) + 1);
  EXPECT_EQ(after->GetOwnedCount(UnlockKind::kSecondRoomItems, kGiftIndex), kStock - 1);
  const SaveRoomSlot* slot = after->GetRoomSlot(0, 7 + kGiftKind);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->first, kGiftKind);
  EXPECT_EQ(slot->second, kGiftIndex);
}

}  // namespace
