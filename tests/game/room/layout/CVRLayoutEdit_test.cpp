/*
 * Exercises the room layout editor with gtest: items are carried over the cells of floor, shelf
 * and wall surfaces, put down, moved, removed and at last written to the save. The editor works on
 * two things the tests also read directly, the array of item records and the save that holds the
 * owned counts. Begin ties them together and comes before any edit; a carry then starts with
 * StartNewItem or StartMove and ends with PutDown or CancelCarry. Counts change in the save during
 * editing, while the room slots are checked after WriteLayout. The last tests cover the free rules
 * for theme rows, entry counts and pad steps, which need no editor.
 */
#include "game/room/layout/CVRLayoutEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomItemSlots.h"

namespace LumisongRoom {
namespace {

// Being other than 0, this singer lets the last fixture test tell a stored theme word of 0 from
// the theme 3 it is read as, and singer 0's slots from the edited ones.
constexpr int32_t kSinger = 3;
// Floor item 0 and 2 are 2 x 2, floor item 1 is 3 x 2; shelf item 0 1 x 1.
constexpr int32_t kFloor = 1;
constexpr int32_t kShelf = 2;
// Wall item 37 is 3 x 3. These kind numbers are also what a saved room slot holds in its first
// field.
constexpr int32_t kWall = 3;

// Each test gets its own save, records and editor, with no item in the singer's slots and small
// known counts, so the expected counts can be worked out by hand.
class LayoutEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    save->SetDefaults();
    for (int32_t slot = 0; slot < kItemRecordCount; ++slot) save->GetRoomSlot(kSinger, slot)->Reset();
    Own(kFloor, 0, 3);
    Own(kFloor, 1, 9);
    Own(kFloor, 2, 1);
    Own(kShelf, 0, 2);
    Own(kWall, 37, 1);
    edit.Begin(records, *save, kSinger);
  }
  // Makes the item obtained and brings its count to exactly `count`: AddOwnedCount takes a
  // difference, so the present count is subtracted first. A failed ASSERT here leaves only this
  // helper, not the test that called it.
  void Own(int32_t kind, int32_t id, int32_t count) {
    UnlockKind unlock{};
    ASSERT_TRUE(GetItemUnlockKind(kind, unlock));
    save->SetUnlockA(unlock, id, 1);
    save->AddOwnedCount(unlock, id, count - save->GetOwnedCount(unlock, id));
  }
  // A kind without an unlock kind gives -1, which cannot be mistaken for an item with none left.
  int32_t Owned(int32_t kind, int32_t id) const {
    UnlockKind unlock{};
    return GetItemUnlockKind(kind, unlock) ? save->GetOwnedCount(unlock, id) : -1;
  }
  // A built-in item carried in, moved by (dx, dy) and put down.
  int32_t Place(int32_t kind, int32_t id, int32_t dx, int32_t dy) {
    // A new item starts at cell (0, 0) of its group's first surface, so (dx, dy) is also the cell
    // it ends on while it stays on that surface. The result of PutDown is dropped: callers must
    // choose free cells themselves.
    const int32_t slot = edit.StartNewItem(kind, id, GetItemSizeKind(kind, id));
    edit.MoveSelected({dx, dy});
    edit.PutDown(false);
    return slot;
  }

  // The editor keeps using the save and the records after Begin, so both are declared before it
  // and outlive it.
  std::unique_ptr<CKruSaveData> save = std::make_unique<CKruSaveData>();
  tagDerivedItemInfo records[kItemRecordCount];
  CVRLayoutEdit edit;
};

TEST_F(LayoutEditTest, ANewItemIsCarriedFromItsGroupsFirstSurfaceAndTakesOneWhenPutDown) {
  struct Case {
    int32_t kind, id, surface, kindWord, columns, rows;
  };
  const Case cases[] = {{kFloor, 1, 4, 7, 3, 2}, {kShelf, 0, 3, 6, 1, 1}, {kWall, 37, 0, 4, 3, 3}};
  // New items take the lowest free record, so three items in a row get slots 0, 1 and 2.
  int32_t expectedSlot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    const int32_t before = Owned(c.kind, c.id);
    const int32_t slot = edit.StartNewItem(c.kind, c.id, GetItemSizeKind(c.kind, c.id));
    EXPECT_EQ(slot, expectedSlot++);
    EXPECT_TRUE(edit.IsCarryingNew());
    EXPECT_EQ(edit.currentSurface, c.surface);
    EXPECT_EQ(records[slot].kindWord, c.kindWord);
    EXPECT_EQ(records[slot].columns, c.columns);
    EXPECT_EQ(records[slot].rows, c.rows);
    EXPECT_EQ(Owned(c.kind, c.id), before) << "nothing taken while carried";
    // The result is a bit mask of the slots put away to make room; 0 means that none was.
    EXPECT_EQ(edit.PutDown(false), 0u);
    EXPECT_EQ(records[slot].placement, c.surface);
    EXPECT_EQ(Owned(c.kind, c.id), before - 1);
    EXPECT_EQ(edit.selected, kSelectNone);
  }
}

// Overlap is judged by cells. The placed item covers columns 0-1; the carried one, also 2 wide,
// covers 0-1, then 1-2 and is blocked, then 2-3 and is free.
TEST_F(LayoutEditTest, PuttingDownIsBlockedByAnotherItemOfTheSameSurfaceOnly) {
  Place(kFloor, 0, 0, 0);  // floor 4, cells (0-1, 0-1)
  Place(kShelf, 0, 0, 0);  // the shelf: another group
  const int32_t carried = edit.StartNewItem(kFloor, 2, GetItemSizeKind(kFloor, 2));
  EXPECT_FALSE(edit.CanPutDown()) << "same cells";
  edit.MoveSelected({1, 0});
  EXPECT_FALSE(edit.CanPutDown()) << "one column shared";
  edit.MoveSelected({1, 0});
  EXPECT_TRUE(edit.CanPutDown()) << "side by side";
  // Floor 4 left of its first column is floor 5: the same cells there are free.
  edit.MoveSelected({-1, 0});
  edit.MoveSelected({-1, 0});
  edit.MoveSelected({-1, 0});
  // Column 0 of floor 5 lies at the edge shared with floor 4, so crossing there gives x 0 and the
  // columns count up away from it.
  EXPECT_EQ(edit.currentSurface, 5);
  EXPECT_EQ(records[carried].x, 0);
  EXPECT_TRUE(edit.CanPutDown());
}

// Slots a, b and c are 0, 1 and 2. The carried item covers columns 1-3, meeting a (0-1) and b
// (2-3) but not c (5-6), so the mask is 3. Each item put away returns to its count: floor item 0
// goes 3, 1, then 2.
TEST_F(LayoutEditTest, PuttingDownOverOthersPutsThemAway) {
  const int32_t a = Place(kFloor, 0, 0, 0);  // (0, 0) 2 x 2
  const int32_t b = Place(kFloor, 2, 2, 0);  // (2, 0) 2 x 2
  const int32_t c = Place(kFloor, 0, 5, 0);  // (5, 0): clear of the 3-wide one below
  ASSERT_EQ(Owned(kFloor, 0), 1);
  ASSERT_EQ(Owned(kFloor, 2), 0);
  const int32_t carried = edit.StartNewItem(kFloor, 1, GetItemSizeKind(kFloor, 1));
  edit.MoveSelected({1, 0});  // (1, 0) 3 x 2: over a and b
  EXPECT_FALSE(edit.CanPutDown());
  EXPECT_EQ(edit.PutDown(true), (1u << a) | (1u << b));
  EXPECT_TRUE(records[a].IsEmpty());
  EXPECT_TRUE(records[b].IsEmpty());
  EXPECT_FALSE(records[c].IsEmpty());
  EXPECT_EQ(records[carried].placement, 4);
  EXPECT_EQ(Owned(kFloor, 0), 2);
  EXPECT_EQ(Owned(kFloor, 2), 1);
  EXPECT_EQ(Owned(kFloor, 1), 8);
}

// The single wall item is already placed, so its count is 0 throughout. A move must neither need a
// spare one nor take or return one.
TEST_F(LayoutEditTest, MovingAPlacedItemKeepsItsCountAndCancellingPutsItBack) {
  const int32_t slot = Place(kWall, 37, 1, 0);
  ASSERT_EQ(Owned(kWall, 37), 0);
  // Moved to wall 2 and cancelled: exactly where it was.
  edit.StartMove(slot);
  EXPECT_EQ(edit.movingPlaced, 1);
  for (int i = 0; i < 3; ++i) edit.MoveSelected({1, 0});
  EXPECT_EQ(edit.currentSurface, 2);
  // The kind word follows the surface, 4 on wall 0 and 5 on wall 2, so a cancel has to restore it
  // along with the surface and the cell.
  EXPECT_EQ(records[slot].kindWord, 5);
  EXPECT_EQ(edit.CancelCarry(), slot);
  EXPECT_EQ(records[slot].placement, 0);
  EXPECT_EQ(records[slot].kindWord, 4);
  EXPECT_EQ(records[slot].x, 1);
  EXPECT_EQ(records[slot].itemId, 37);
  // Moved and put down: the new place, the count untouched.
  edit.StartMove(slot);
  for (int i = 0; i < 3; ++i) edit.MoveSelected({1, 0});
  edit.PutDown(false);
  EXPECT_EQ(records[slot].placement, 2);
  EXPECT_EQ(records[slot].kindWord, 5);
  EXPECT_EQ(Owned(kWall, 37), 0);
}

// The count is still 3 because only putting down takes one, so cancelling must empty the record
// without giving anything back.
TEST_F(LayoutEditTest, CancellingANewItemLeavesNoTrace) {
  const int32_t slot = edit.StartNewItem(kFloor, 0, GetItemSizeKind(kFloor, 0));
  edit.MoveSelected({2, 1});
  EXPECT_EQ(edit.CancelCarry(), slot);
  EXPECT_TRUE(records[slot].IsEmpty());
  EXPECT_EQ(records[slot].placement, -1);
  EXPECT_EQ(Owned(kFloor, 0), 3);
  EXPECT_EQ(edit.selected, kSelectNone);
}

// With the count set back to 9 while one item stands in the room, returning that item would make
// 10; the count must stop at 9.
TEST_F(LayoutEditTest, RemovingGivesBuiltInItemsBackUpToNine) {
  const int32_t floor1 = Place(kFloor, 1, 0, 0);
  const int32_t shelf = Place(kShelf, 0, 0, 0);
  ASSERT_EQ(Owned(kFloor, 1), 8);
  Own(kFloor, 1, 9);  // a present brought one more meanwhile
  // Picked under the cursor and removed.
  ASSERT_TRUE(edit.StartPick(kEditPickRemove));
  // The cursor starts on floor 4 at the first cell, which the item placed at (0, 0) covers, so no
  // cursor move is needed.
  EXPECT_EQ(edit.FindItemUnderCursor(), floor1);
  edit.SelectForRemoval(floor1);
  edit.RemoveSelected();
  EXPECT_TRUE(records[floor1].IsEmpty());
  EXPECT_EQ(Owned(kFloor, 1), 9) << "clamped";
  EXPECT_EQ(edit.selected, kSelectNone);
  // An extra-content item keeps no count.
  const int32_t extra = edit.StartNewItem(kFloor, GetBuiltInItemCount(kFloor) + 2, 3);
  edit.MoveSelected({4, 0});
  edit.PutDown(false);
  EXPECT_EQ(records[extra].placement, 4);
  edit.RemoveAll();
  for (const tagDerivedItemInfo& record : records) EXPECT_TRUE(record.IsEmpty());
  EXPECT_EQ(Owned(kShelf, 0), 2);
  // The shelf item took the second record, and RemoveAll brought its count from 1 back to 2.
  EXPECT_EQ(shelf, 1);
}

// Nine are owned and eight placed, so one is still left: the refusal comes from the full places,
// not from an exhausted count.
TEST_F(LayoutEditTest, AllEightPlacesUsedRefuseANewItem) {
  Own(kShelf, 0, 9);
  for (int32_t i = 0; i < kPlacedItemSlots; ++i) EXPECT_EQ(Place(kShelf, 0, i, 0), i);
  EXPECT_TRUE(edit.IsFull());
  EXPECT_EQ(edit.StartNewItem(kShelf, 0, 0), -1);
  EXPECT_EQ(edit.selected, kSelectNone);
  EXPECT_EQ(Owned(kShelf, 0), 1);
}

TEST_F(LayoutEditTest, TheCursorPicksOnlyWithItemsPlacedAndWalksTheGroups) {
  EXPECT_FALSE(edit.StartPick(kEditPickMove)) << "nothing placed";
  EXPECT_EQ(edit.selected, kSelectNone);
  const int32_t wall = Place(kWall, 37, 2, 0);  // wall 0, cells (2-4, 0-2)
  ASSERT_TRUE(edit.StartPick(kEditPickMove));
  EXPECT_EQ(edit.selected, kSelectCursor);
  EXPECT_EQ(edit.currentSurface, 4);
  EXPECT_EQ(edit.FindItemUnderCursor(), -1);
  // Forward goes from the floor to the shelf, the walls and round to the floor again; one step
  // back from the floor therefore lands on wall 0.
  const int32_t forward[] = {3, 0, 4};
  for (const int32_t surface : forward) {
    edit.SwitchCursorGroup(true);
    EXPECT_EQ(edit.currentSurface, surface);
    EXPECT_EQ(edit.cursor.x, 0);
  }
  edit.SwitchCursorGroup(false);
  EXPECT_EQ(edit.currentSurface, 0);
  // With the cursor selected, MoveSelected moves the cursor instead of an item. Cell (3, 2) is
  // inside the item's columns 2-4 and rows 0-2 without being its corner, so any covered cell must
  // find it.
  edit.MoveSelected({3, 2});
  EXPECT_EQ(edit.FindItemUnderCursor(), wall);
  edit.StartMove(wall);
  EXPECT_EQ(edit.selected, wall);
  EXPECT_EQ(edit.editMode, kEditCarry);
  EXPECT_FALSE(edit.IsCarryingNew());
}

// Slot fields are the kind, the id, then x, y, surface and size kind. The new shelf item goes to
// the free slot 0, while slots 5 and 9 must come through loading and writing unchanged.
TEST_F(LayoutEditTest, LeavingWritesAllElevenSlotsAndTheTheme) {
  // Slots as found: a placed item, an item the present task shows, and a
  // stored theme of the singer's own (0-8).
  *save->GetRoomSlot(kSinger, 5) = {1, 2, {6, 0, 4, 3}};
  *save->GetRoomSlot(kSinger, 9) = {2, 4, {0, 0, 0, 0}};
  save->SetRoomWord(kSinger, 0);
  LoadItemRecords(*save, kSinger, records);
  // The editor is begun again after the save and records were changed; the stored word 0 now reads
  // as the singer's own theme, 3.
  edit.Begin(records, *save, kSinger);
  EXPECT_EQ(edit.theme, kSinger);
  const int32_t slot = Place(kShelf, 0, 2, 0);
  edit.SetTheme(GetThemeOfRow(3, kSinger));
  // Another singer's slots stay as they are.
  *save->GetRoomSlot(0, 0) = {3, 5, {1, 1, 1, 1}};
  edit.WriteLayout();
  EXPECT_EQ(slot, 0);
  struct Expected {
    int32_t slot, kind, id;
    uint8_t x, y, surface, sizeKind;
  };
  // Slots 1 and 10 stand for the empty ones: they are written as kind 1 with id -1 and zeros, so
  // an empty slot is known by its id, not its kind.
  const Expected expected[] = {{0, 2, 0, 2, 0, 3, 0},
                               {5, 1, 2, 6, 0, 4, 3},
                               {9, 2, 4, 0, 0, 0, 0},
                               {1, 1, -1, 0, 0, 0, 0},
                               {10, 1, -1, 0, 0, 0, 0}};
  for (const Expected& e : expected) {
    SCOPED_TRACE("slot " + std::to_string(e.slot));
    const SaveRoomSlot& saved = *save->GetRoomSlot(kSinger, e.slot);
    EXPECT_EQ(saved.first, e.kind);
    EXPECT_EQ(saved.second, e.id);
    EXPECT_EQ(saved.bytes[0], e.x);
    EXPECT_EQ(saved.bytes[1], e.y);
    EXPECT_EQ(saved.bytes[2], e.surface);
    EXPECT_EQ(saved.bytes[3], e.sizeKind);
  }
  // Row 3 of the theme list is theme 8 + 3 = 11, and the word is stored as that theme number, not
  // as the row.
  EXPECT_EQ(save->GetRoomWord(kSinger), 11);
  EXPECT_EQ(save->GetRoomSlot(0, 0)->second, 5);
}

// Row 0 is the singer's own theme and rows 1 to 7 are the shared themes 9 to 15. An entry count is
// 1 for an obtained theme and the owned count for an obtained item.
TEST(LayoutEditRulesTest, ThemeRowsAndEntryCounts) {
  EXPECT_EQ(GetThemeOfRow(0, 4), 4) << "row 0: the singer's own";
  EXPECT_EQ(GetThemeOfRow(1, 4), 9);
  EXPECT_EQ(GetThemeOfRow(7, 4), 15);
  auto save = std::make_unique<CKruSaveData>();
  save->SetDefaults();
  save->SetUnlockA(UnlockKind::kLayoutCategories, 10, 1);
  save->SetUnlockA(UnlockKind::kLayoutCategories, 4, 0);
  save->SetUnlockA(UnlockKind::kRoomItems, 7, 1);
  save->AddOwnedCount(UnlockKind::kRoomItems, 7, 4 - save->GetOwnedCount(UnlockKind::kRoomItems, 7));
  save->SetUnlockA(UnlockKind::kSecondRoomItems, 3, 1);
  // Counts go no higher than 9, so taking 9 away leaves none: the item is obtained, yet its entry
  // counts 0.
  save->AddOwnedCount(UnlockKind::kSecondRoomItems, 3, -9);
  save->SetUnlockA(UnlockKind::kLayoutTypes, 5, 0);
  // The reverse case: nine are owned but the item is not obtained, and the entry must still count
  // 0.
  save->AddOwnedCount(UnlockKind::kLayoutTypes, 5, 9);
  struct Case {
    const char* name;
    int32_t category, row, count;
  };
  // Rows outside a table and categories without entries must give 0 as well, so a caller can ask
  // about any row.
  const Case cases[] = {
      {"obtained theme 10", kChoiceTheme, 2, 1},
      {"theme row 0, singer 4's own not obtained", kChoiceTheme, 0, 0},
      {"theme row 8", kChoiceTheme, 8, 0},
      {"theme row -1", kChoiceTheme, -1, 0},
      {"shelf item 7: its count", kShelf, 7, 4},
      {"wall item 3 obtained, none left", kWall, 3, 0},
      {"floor item 5 not obtained", kFloor, 5, 0},
      {"past the shelf table", kShelf, 51, 0},
      {"category 4", 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GetLayoutEntryCount(*save, c.category, c.row, 4), c.count);
  }
}

TEST(LayoutEditRulesTest, ThePadMovesByCellsAndTurnsColumnsOnSurfacesAlongV) {
  // The pad constants are bit numbers, not masks, so each is shifted into place here.
  auto mask = [](std::initializer_list<int32_t> bits) {
    uint32_t m = 0;
    for (const int32_t bit : bits) m |= 1u << bit;
    return m;
  };
  struct Case {
    const char* name;
    uint32_t mask;
    int32_t surface, dx, dy;
  };
  // On floor 5 the columns run the other way, so left and right swap the sign of dx to keep the
  // item moving as pressed; dy stays the same. Two directions held together add up to one diagonal
  // step, and other buttons give no step.
  const Case cases[] = {
      {"up", mask({kPadUp}), 4, 0, -1},
      {"down", mask({kPadDown}), 4, 0, 1},
      {"right", mask({kPadRight}), 4, 1, 0},
      {"left", mask({kPadLeft}), 4, -1, 0},
      {"right on floor 5", mask({kPadRight}), 5, -1, 0},
      {"left on floor 5", mask({kPadLeft}), 5, 1, 0},
      {"up on floor 5", mask({kPadUp}), 5, 0, -1},
      {"right and down", mask({kPadRight, kPadDown}), 0, 1, 1},
      {"circle", mask({kPadCircle}), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GridStep step = DecideGridStep(c.mask, c.surface);
    EXPECT_EQ(step.dx, c.dx);
    EXPECT_EQ(step.dy, c.dy);
  }
}

}  // namespace
}  // namespace LumisongRoom
