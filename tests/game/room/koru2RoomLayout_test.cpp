// koru2 --headless on the generated disc, the room's layout change:
// - the first run makes a new game (its system save) and stops in the hub;
// - the test gives that save the goods a layout needs: floor, shelf and
//   wall items with owned counts, and a shared theme;
// - the second run takes LOAD at the title, enters singer 0's room and
//   chooses the layout change in its menu: a floor item is carried in and
//   put down, a shelf item beside it; the floor item is picked and moved,
//   then picked and put away; all are put away; a floor item is put down,
//   then another over it, which puts the first away; a wall item is put
//   down; the theme changes; the layout change is left, and the room; the
//   hub saves;
// - the test reads that save: the eleven slots, the theme, the counts;
// - the third run enters the room again: the new theme, and in the layout
//   change the floor item where it was put down.
//
// Heavy (the disc's generation and three runs of the whole program, one
// after the other): it runs only in the optimised build with debug
// information.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/app/save/CKruSaveData.h"
#include "tests/captured_picture.h"
#include "tests/game/PadScripts.h"
#include "tests/game/SystemSaveFile.h"
#include "tests/whole_program.h"

namespace {

using koru2::testing::Captured;
using koru2::testing::GoldenFrame;
using koru2::testing::LoadAndEnterRoom;
using koru2::testing::NewGameToHub;
using koru2::testing::padPress;
using koru2::testing::Picture;
using koru2::testing::ReadSystemSave;
using koru2::testing::WriteSystemSave;

constexpr const char* kGoldenFolder = "tests/game/room/fixtures/koru2RoomLayout";
constexpr const char* kDialogScript = "1 message yes\n1 savedata first\n1 install install\n";
constexpr const char* kHubReady = "koru2: the hub is ready at frame";
constexpr int32_t kSinger = 0;

// The first run: a new game; the hub stands by frame 1030.
constexpr const char* kNewGameFrames = "1100";

// The goods of the layout: obtained, with owned counts.
struct Good {
  UnlockKind kind;
  int32_t id;
  int32_t count;
};
constexpr Good kGoods[] = {
    {UnlockKind::kLayoutTypes, 0, 2},      // floor item 0 (2 x 2)
    {UnlockKind::kLayoutTypes, 1, 1},      // floor item 1 (3 x 2)
    {UnlockKind::kRoomItems, 0, 3},        // shelf item 0 (1 x 1)
    {UnlockKind::kSecondRoomItems, 0, 1},  // wall item 0 (2 x 2)
};
constexpr int32_t kSharedTheme = 9;

void GiveLayoutGoods(CKruSaveData& save) {
  for (const Good& good : kGoods) {
    save.SetUnlockA(good.kind, good.id, 1);
    save.AddOwnedCount(good.kind, good.id, good.count - save.GetOwnedCount(good.kind, good.id));
  }
  save.SetUnlockA(UnlockKind::kLayoutCategories, kSinger, 1);
  save.SetUnlockA(UnlockKind::kLayoutCategories, kSharedTheme, 1);
}

// The layout change from the room's menu, frame by frame (presses of the
// directions last one frame: a held direction repeats on the next):
// TRIANGLE opens the menu at 1300, CIRCLE on its first entry and on the
// question; the kind list stands by frame 1550.
struct Step {
  unsigned int frame;
  const char* button;
};
constexpr Step kLayoutSteps[] = {
    {1300, "TRIANGLE"},
    {1360, "CIRCLE"},
    {1420, "CIRCLE"},
    // Item, floor items, floor item 0 carried onto floor 4; three cells on
    // and put down.
    {1600, "DOWN"},
    {1615, "CIRCLE"},
    {1630, "CIRCLE"},
    {1670, "RIGHT"},
    {1685, "RIGHT"},
    {1700, "RIGHT"},
    {1720, "CIRCLE"},
    {1760, "CIRCLE"},
    // R: the shelf items; shelf item 0 onto the shelf.
    {1850, "R"},
    {1865, "CIRCLE"},
    {1900, "CIRCLE"},
    {1940, "CIRCLE"},
    // SQUARE: the cursor picks the floor item, two cells on.
    {2030, "SQUARE"},
    {2060, "RIGHT"},
    {2075, "RIGHT"},
    {2090, "RIGHT"},
    {2110, "CIRCLE"},
    {2130, "RIGHT"},
    {2145, "RIGHT"},
    {2165, "CIRCLE"},
    {2200, "CIRCLE"},
    // TRIANGLE: the cursor picks it again and it is put away.
    {2290, "TRIANGLE"},
    {2320, "RIGHT"},
    {2335, "RIGHT"},
    {2355, "CIRCLE"},
    {2395, "CIRCLE"},
    // SELECT: everything put away.
    {2450, "SELECT"},
    {2490, "CIRCLE"},
    // L: the floor items again; floor item 1 two cells on.
    {2540, "L"},
    {2555, "DOWN"},
    {2570, "CIRCLE"},
    {2610, "RIGHT"},
    {2625, "RIGHT"},
    {2645, "CIRCLE"},
    {2685, "CIRCLE"},
    // Floor item 0 carried one cell on, over floor item 1: put down anyway,
    // which puts floor item 1 away.
    {2760, "UP"},
    {2775, "CIRCLE"},
    {2810, "RIGHT"},
    {2830, "CIRCLE"},
    {2870, "CIRCLE"},
    // R twice: the wall items; wall item 0 off the left of wall 0, onto
    // wall 1.
    {2950, "R"},
    {2958, "R"},
    {2980, "CIRCLE"},
    {3020, "LEFT"},
    {3040, "CIRCLE"},
    {3080, "CIRCLE"},
    // Back to the kinds (the cursor on the first, the theme), the themes,
    // theme row 1 (shared theme 9).
    {3170, "CROSS"},
    {3200, "CIRCLE"},
    {3215, "DOWN"},
    {3230, "CIRCLE"},
    // Leaving the layout change (yes), then the room (yes): the hub saves.
    {3370, "CROSS"},
    {3385, "CROSS"},
    {3430, "CIRCLE"},
    {3530, "CROSS"},
    {3570, "CIRCLE"},
};
constexpr const char* kLayoutFrames = "3900";
// Captures count vertical blanks, two a frame: floor item 0 carried over
// floor 4's grid.
constexpr unsigned int kCarryingBlank = 3424;
// Floor item 0 over floor item 1: raised to the blocked height.
constexpr unsigned int kBlockedBlank = 5640;
const std::vector<GoldenFrame> kLayoutGoldens = {{kCarryingBlank, "carrying.png"}, {kBlockedBlank, "blocked.png"}};

bool IsDirection(const char* button) {
  return std::strcmp(button, "UP") == 0 || std::strcmp(button, "DOWN") == 0 || std::strcmp(button, "LEFT") == 0 ||
         std::strcmp(button, "RIGHT") == 0;
}

std::string LayoutPadScript() {
  std::string script = LoadAndEnterRoom();
  for (const Step& step : kLayoutSteps) script += padPress(step.frame, step.button, IsDirection(step.button) ? 1 : 2);
  return script;
}

// The third run: the room again, its view after the fade-in; then the
// layout change again, where SQUARE lets the cursor pick on floor 4.
std::string NextVisitPadScript() {
  return LoadAndEnterRoom() + padPress(1300, "TRIANGLE", 2) + padPress(1360, "CIRCLE", 2) +
         padPress(1420, "CIRCLE", 2) + padPress(1560, "SQUARE", 2);
}
constexpr const char* kNextVisitFrames = "1650";
constexpr unsigned int kRoomBlank = 2500;
constexpr unsigned int kPickBlank = 3200;
const std::vector<GoldenFrame> kNextVisitGoldens = {{kRoomBlank, "next_room.png"}, {kPickBlank, "next_pick.png"}};

// The generated disc's colours: floor items 0 and 1 (their top is lighter),
// singer 0's floor, the grid; shared theme 9's floor and walls, and the
// singers' dress.
constexpr uint8_t kFloorItem0[3] = {90, 190, 110};
constexpr uint8_t kFloorItem0Top[3] = {172, 222, 182};
constexpr uint8_t kFloorItem1[3] = {180, 110, 210};
constexpr uint8_t kFloorItem1Top[3] = {217, 182, 232};
constexpr uint8_t kCursorMarker[3] = {250, 150, 40};
constexpr uint8_t kOwnFloor[3] = {176, 128, 84};
constexpr uint8_t kGrid[3] = {255, 255, 255};
constexpr uint8_t kPlainFloor[3] = {128, 128, 128};
constexpr uint8_t kPlainWall[3] = {240, 240, 240};
constexpr uint8_t kDress[3] = {230, 80, 140};
// The second singer's, module 75's (data/singers/modules.tsv).
constexpr uint8_t kSecondDress[3] = {55, 73, 213};

// The slots the layout leaves: wall item 0 (2 x 2, size kind 3) at
// (6 - 2, 0) of wall 1 in the slot floor item 1 left, floor item 0 (2 x 2)
// at cell (1, 0) of floor 4; every other slot empty.
struct ExpectedSlot {
  int32_t kind, id;
  uint8_t x, y, surface, sizeKind;
};
constexpr ExpectedSlot kEmptySlot{1, -1, 0, 0, 0, 0};
constexpr ExpectedSlot kSavedSlots[kRoomSlotsPerSinger] = {
    {3, 0, 4, 0, 1, 3}, {1, 0, 1, 0, 4, 3}, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot,
    kEmptySlot,         kEmptySlot,         kEmptySlot, kEmptySlot, kEmptySlot,
};
// The owned counts after it: floor item 0 placed, moved, put away, and
// placed again; the shelf item put away with everything; floor item 1
// placed and put away by floor item 0; the wall item placed.
constexpr int32_t kCountsAfter[std::size(kGoods)] = {1, 1, 3, 0};

class Koru2RoomLayoutTest : public koru2::testing::WholeProgramTest {
 protected:
  ProgramRun Scripted(const std::string& name, const char* frames, std::span<const GoldenFrame> goldens,
                      const std::string& pad) {
    return scriptedRun(name, frames, goldens, pad, kDialogScript);
  }
  // Run `to` starts from the memory stick run `from` left.
  void CopyStick(const std::string& from, const std::string& to) {
    std::filesystem::create_directories(folder + "/" + to);
    std::filesystem::copy(folder + "/" + from + "/ms", folder + "/" + to + "/ms",
                          std::filesystem::copy_options::recursive);
  }
};

TEST_F(Koru2RoomLayoutTest, ALayoutIsPlacedMovedRemovedAndThemedSavedAndShownOnTheNextVisit) {
  runSideBySide(KORU2_PROGRAM, {Scripted("new", kNewGameFrames, {}, NewGameToHub())});
  ASSERT_NE(printed("new").find(kHubReady), std::string::npos) << printed("new");
  std::unique_ptr<CKruSaveData> before = ReadSystemSave(folder + "/new");
  ASSERT_NE(before, nullptr);
  GiveLayoutGoods(*before);
  ASSERT_TRUE(WriteSystemSave(folder + "/new", *before));

  CopyStick("new", "layout");
  runSideBySide(KORU2_PROGRAM, {Scripted("layout", kLayoutFrames, kLayoutGoldens, LayoutPadScript())});
  expectGoldenFrames(folder + "/layout", kGoldenFolder, kLayoutGoldens);
  {
    SCOPED_TRACE("carrying");
    const Picture picture = Captured(folder + "/layout", kCarryingBlank);
    // The item in the middle, over the floor's grid of white lines.
    EXPECT_GT(picture.Count(180, 60, 300, 180, kFloorItem0) + picture.Count(180, 60, 300, 180, kFloorItem0Top), 5000);
    EXPECT_GT(picture.Count(40, 90, 460, 180, kGrid, 16), 1500);
    EXPECT_GT(picture.CountAll(kOwnFloor), 40000);
    EXPECT_EQ(picture.CountAll(kDress) + picture.CountAll(kSecondDress), 0) << "the singers are hidden";
  }
  {
    SCOPED_TRACE("blocked");
    const Picture picture = Captured(folder + "/layout", kBlockedBlank);
    // The carried item high up, the one in its way on the floor below it.
    EXPECT_GT(picture.Count(170, 0, 310, 90, kFloorItem0) + picture.Count(170, 0, 310, 90, kFloorItem0Top), 4000);
    EXPECT_GT(picture.Count(230, 70, 390, 180, kFloorItem1) + picture.Count(230, 70, 390, 180, kFloorItem1Top), 8000);
  }
  const std::string out = printed("layout");
  const size_t first = out.find(kHubReady);
  ASSERT_TRUE(first != std::string::npos && out.find(kHubReady, first + 1) != std::string::npos) << out;
  std::unique_ptr<CKruSaveData> after = ReadSystemSave(folder + "/layout");
  ASSERT_NE(after, nullptr);
  for (int32_t slot = 0; slot < kRoomSlotsPerSinger; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const SaveRoomSlot& saved = *after->GetRoomSlot(kSinger, slot);
    const ExpectedSlot& expected = kSavedSlots[slot];
    EXPECT_EQ(saved.first, expected.kind);
    EXPECT_EQ(saved.second, expected.id);
    EXPECT_EQ(saved.bytes[0], expected.x);
    EXPECT_EQ(saved.bytes[1], expected.y);
    EXPECT_EQ(saved.bytes[2], expected.surface);
    EXPECT_EQ(saved.bytes[3], expected.sizeKind);
  }
  EXPECT_EQ(after->GetRoomWord(kSinger), kSharedTheme);
  for (size_t i = 0; i < std::size(kGoods); ++i) {
    EXPECT_EQ(after->GetOwnedCount(kGoods[i].kind, kGoods[i].id), kCountsAfter[i]) << i;
  }

  CopyStick("layout", "next");
  runSideBySide(KORU2_PROGRAM, {Scripted("next", kNextVisitFrames, kNextVisitGoldens, NextVisitPadScript())});
  EXPECT_NE(printed("next").find(kHubReady), std::string::npos);
  expectGoldenFrames(folder + "/next", kGoldenFolder, kNextVisitGoldens);
  {
    SCOPED_TRACE("the room in the new theme");
    const Picture picture = Captured(folder + "/next", kRoomBlank);
    EXPECT_GT(picture.CountAll(kPlainFloor), 10000);
    EXPECT_GT(picture.CountAll(kPlainWall), 20000);
    EXPECT_EQ(picture.CountAll(kOwnFloor), 0);
    EXPECT_GT(picture.CountAll(kDress), 1000) << "the first singer stands in it";
    EXPECT_GT(picture.CountAll(kSecondDress), 600) << "and the second";
  }
  {
    SCOPED_TRACE("picking on floor 4");
    const Picture picture = Captured(folder + "/next", kPickBlank);
    // Floor item 0 where it was put down, right of the cursor's marker on
    // cell (0, 0), over the grid on the shared theme's floor; floor item 1
    // is gone.
    EXPECT_GT(picture.Count(250, 80, 420, 200, kFloorItem0) + picture.Count(250, 80, 420, 200, kFloorItem0Top), 5000);
    EXPECT_EQ(picture.CountAll(kFloorItem1) + picture.CountAll(kFloorItem1Top), 0);
    EXPECT_GT(picture.Count(210, 110, 270, 160, kCursorMarker), 800);
    EXPECT_GT(picture.Count(200, 100, 480, 200, kGrid, 16), 800);
    EXPECT_GT(picture.CountAll(kPlainFloor), 40000);
    EXPECT_EQ(picture.CountAll(kDress) + picture.CountAll(kSecondDress), 0) << "the singers are hidden";
  }
}

}  // namespace
