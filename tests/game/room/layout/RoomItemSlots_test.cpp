/*
 * Checks how a singer's saved room slots turn into items in the room and go back to stock.
 * ReadSavedItem decodes one slot and answers the empty item for anything it cannot use. The
 * fixture's tests write raw slots into a save, load them with LoadItemRecords and look at the
 * records, or at the position GetItemRecordPlacement works out from one. The last test clears a
 * singer's slots with ReturnSavedItemsToStock. Slots 9 and 10 are presents, which name an item but
 * have no place.
 */
#include "game/room/layout/RoomItemSlots.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/app/save/CKruSaveData.h"

namespace LumisongRoom {
namespace {

// The four bytes are cell x, cell y, surface number and size kind, in that order; the braces zero
// whatever is not set here.
SaveRoomSlot Slot(int32_t kind, int32_t id, uint8_t x, uint8_t y, uint8_t surface, uint8_t sizeKind) {
  SaveRoomSlot slot{};
  slot.first = kind;
  slot.second = id;
  slot.bytes[0] = x;
  slot.bytes[1] = y;
  slot.bytes[2] = surface;
  slot.bytes[3] = sizeKind;
  return slot;
}

// Slots from the memory stick: what cannot be loaded reads as empty.
TEST(RoomItemSlotsTest, UnusableSlotsReadAsEmpty) {
  struct Case {
    const char* name;
    SaveRoomSlot slot;
    int32_t slotIndex;
    SavedItem expected;
  };
  // A refused slot comes back as kind 1, id -1 and zeros, whatever its bytes held. The cases sit
  // on both sides of the limits: with 14 built-in floor items, id 14 + 254 = 268 is read and 269
  // is not; surface 7 passes and 8 fails; size kind 6 passes and 7 fails.
  const Case cases[] = {
      {"empty", Slot(1, -1, 3, 1, 2, 3), 0, {1, -1, 0, 0, 0, 0}},
      {"built-in wall item", Slot(3, 18, 2, 1, 1, 3), 0, {3, 18, 2, 1, 1, 3}},
      {"extra floor item", Slot(1, 14 + 254, 0, 0, 7, 6), 7, {1, 14 + 254, 0, 0, 7, 6}},
      {"kind 0", Slot(0, 3, 0, 0, 4, 0), 0, {1, -1, 0, 0, 0, 0}},
      {"kind 4", Slot(4, 3, 0, 0, 4, 0), 0, {1, -1, 0, 0, 0, 0}},
      {"kind -1", Slot(-1, 0, 0, 0, 4, 0), 0, {1, -1, 0, 0, 0, 0}},
      {"id -2", Slot(2, -2, 0, 0, 3, 0), 0, {1, -1, 0, 0, 0, 0}},
      {"id past the extra numbers", Slot(1, 14 + 255, 0, 0, 4, 0), 0, {1, -1, 0, 0, 0, 0}},
      {"id far past", Slot(3, 0x7FFFFFFF, 0, 0, 0, 0), 0, {1, -1, 0, 0, 0, 0}},
      {"surface 8", Slot(2, 7, 0, 0, 8, 0), 3, {1, -1, 0, 0, 0, 0}},
      {"surface 255", Slot(2, 7, 0, 0, 255, 0), 3, {1, -1, 0, 0, 0, 0}},
      {"size kind 7", Slot(1, 2, 0, 0, 4, 7), 2, {1, -1, 0, 0, 0, 0}},
      {"size kind 6 on surface 7", Slot(3, 40, 1, 0, 7, 6), 2, {3, 40, 1, 0, 7, 6}},
      // Present slots keep no place, so their bytes are not read.
      {"present slot with any bytes", Slot(2, 2, 9, 9, 200, 99), 9, {2, 2, 0, 0, 0, 0}},
      {"present slot, bad kind", Slot(5, 2, 0, 0, 0, 0), 10, {1, -1, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The slot number decides whether the place bytes count: surface 200 is accepted at slot 9,
    // while surface 8 is refused at slot 3.
    const SavedItem item = ReadSavedItem(c.slot, c.slotIndex);
    EXPECT_EQ(item.kind, c.expected.kind);
    EXPECT_EQ(item.id, c.expected.id);
    EXPECT_EQ(item.x, c.expected.x);
    EXPECT_EQ(item.y, c.expected.y);
    EXPECT_EQ(item.surface, c.expected.surface);
    EXPECT_EQ(item.sizeKind, c.expected.sizeKind);
  }
}

// Google Test builds a new fixture for each test, so slots written by one test do not reach the
// next.
class RoomItemSlotsSave : public ::testing::Test {
 protected:
  void SetUp() override { save->SetDefaults(); }
  // Writes straight through the returned pointer, so singer and slot must be ones the save has.
  void Put(int32_t singer, int32_t slot, const SaveRoomSlot& value) { *save->GetRoomSlot(singer, slot) = value; }

  std::unique_ptr<CKruSaveData> save = std::make_unique<CKruSaveData>();
  // Indexed by slot number, presents included: records[9] belongs to the first present slot.
  tagDerivedItemInfo records[kItemRecordCount];
};

TEST_F(RoomItemSlotsSave, RecordsTakeKindWordsFootprintsAndFires) {
  // Records left from another singer are overwritten.
  for (tagDerivedItemInfo& record : records) {
    // These values differ from what an empty record holds, so a slot the load passed over would
    // fail below.
    record.itemId = 5;
    record.kindWord = 7;
    record.placement = 4;
    record.rows = record.columns = 3;
    record.fireVariant = 2;
  }
  Put(2, 0, Slot(3, 18, 1, 0, 2, 3));      // wall item on wall 2: kind word 5, two fires
  Put(2, 1, Slot(3, 5, 4, 1, 0, 1));       // on wall 0: kind word 4
  Put(2, 2, Slot(1, 13, 10, 0, 4, 5));     // floor item, 3 x 2
  Put(2, 3, Slot(2, 7, 0, 0, 8, 0));       // surface 8: empty
  Put(2, 4, Slot(2, 51 + 3, 2, 0, 3, 2));  // extra shelf item
  Put(2, 9, Slot(2, 2, 9, 9, 9, 9));       // present slot: no place, one fire
  Put(3, 5, Slot(1, 0, 0, 0, 4, 3));       // another singer's
  LoadItemRecords(*save, 2, records);

  struct Expected {
    int32_t itemId, kindWord, placement, x, y, columns, rows, fireVariant;
  };
  // One row per slot. The kind word follows the surface for placed items: 4 on wall 0, 5 on wall
  // 2, 6 on the shelf, 7 on the floor. Size kind 3 gives 2 x 2 cells, 1 gives one column by two
  // rows, 5 gives 3 x 2. The present in slot 9 keeps its item, kind word and fire, but has
  // placement -1 and no footprint.
  const Expected expected[kItemRecordCount] = {
      {18, 5, 2, 1, 0, 2, 2, 2},  {5, 4, 0, 4, 1, 1, 2, 0},   {13, 7, 4, 10, 0, 3, 2, 0}, {-1, 0, -1, 0, 0, 0, 0, 0},
      {54, 6, 3, 2, 0, 2, 1, 0},  {-1, 0, -1, 0, 0, 0, 0, 0}, {-1, 0, -1, 0, 0, 0, 0, 0}, {-1, 0, -1, 0, 0, 0, 0, 0},
      {-1, 0, -1, 0, 0, 0, 0, 0}, {2, 6, -1, 0, 0, 0, 0, 1},  {-1, 0, -1, 0, 0, 0, 0, 0},
  };
  for (int32_t slot = 0; slot < kItemRecordCount; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    const tagDerivedItemInfo& record = records[slot];
    EXPECT_EQ(record.itemId, expected[slot].itemId);
    EXPECT_EQ(record.kindWord, expected[slot].kindWord);
    EXPECT_EQ(record.placement, expected[slot].placement);
    EXPECT_EQ(record.x, expected[slot].x);
    EXPECT_EQ(record.y, expected[slot].y);
    EXPECT_EQ(record.columns, expected[slot].columns);
    EXPECT_EQ(record.rows, expected[slot].rows);
    EXPECT_EQ(record.fireVariant, expected[slot].fireVariant);
  }
}

TEST_F(RoomItemSlotsSave, ASingerWithoutItemsOrOutOfRangeLoadsEmptyRecords) {
  Put(0, 0, Slot(1, 0, 0, 0, 4, 3));
  // Singer 1 exists but has no items; 9 and -1 are out of range. Only singer 0 has one, so loading
  // the wrong singer would show.
  for (const int32_t singer : {1, 9, -1}) {
    // Dirtied before each load: returning early for a bad singer without clearing the records
    // would fail.
    records[0].itemId = 3;
    LoadItemRecords(*save, singer, records);
    for (const tagDerivedItemInfo& record : records) {
      EXPECT_TRUE(record.IsEmpty()) << singer;
      EXPECT_EQ(record.placement, -1);
      EXPECT_EQ(record.kindWord, 0);
    }
  }
}

TEST_F(RoomItemSlotsSave, PlacedRecordsStandOnTheirSurfaces) {
  Put(0, 0, Slot(1, 1, 2, 1, 5, 5));  // 3 x 2 on floor 5
  Put(0, 9, Slot(1, 1, 2, 1, 5, 5));  // a present: no place
  LoadItemRecords(*save, 0, records);
  PlacementVec position{};
  PlacementVec rotation{};
  ASSERT_TRUE(GetItemRecordPlacement(records[0], kHeightStanding, position, rotation));
  // Size kind 5 is 3 columns by 2 rows. On floor 5, x runs along v and y along u, so cell (2, 1)
  // is grid point u 1, v 8, and the middle of the footprint lies at x 3, z 14.25.
  const PlacementVec expected = GetItemModelPosition(*GetPlacementSurface(5), 2, 1, 3, 2, kHeightStanding);
  EXPECT_EQ(position.x, expected.x);
  EXPECT_EQ(position.y, expected.y);
  EXPECT_EQ(position.z, expected.z);
  EXPECT_EQ(rotation.y, 90.0f);
  position = {7, 7, 7};
  // A present has an item but no surface, and record 1 is empty; both must be refused and leave
  // the position as it was.
  EXPECT_FALSE(GetItemRecordPlacement(records[9], kHeightStanding, position, rotation));
  EXPECT_FALSE(GetItemRecordPlacement(records[1], kHeightStanding, position, rotation));
  EXPECT_EQ(position.x, 7.0f) << "nothing written";
}

TEST_F(RoomItemSlotsSave, ReturnedItemsGoBackToStockAndEmptyTheSlots) {
  save->AddOwnedCount(UnlockKind::kLayoutTypes, 13, 9);
  // Counts are compared with their values before the return, so the test does not depend on the
  // save's defaults.
  const int32_t before2 = save->GetOwnedCount(UnlockKind::kRoomItems, 2);
  const int32_t before40 = save->GetOwnedCount(UnlockKind::kSecondRoomItems, 40);
  Put(4, 0, Slot(1, 13, 0, 0, 4, 5));  // already 9: stays 9
  Put(4, 1, Slot(3, 40, 0, 0, 0, 5));
  Put(4, 2, Slot(3, 49 + 7, 0, 0, 1, 3));  // extra content keeps no count
  Put(4, 3, Slot(2, 2, 0, 0, 9, 0));       // unusable: cleared, nothing counted
  Put(4, 10, Slot(2, 2, 0, 0, 0, 0));      // a present
  Put(5, 0, Slot(2, 2, 0, 0, 3, 0));       // another singer's stays
  ReturnSavedItemsToStock(*save, 4);
  EXPECT_EQ(save->GetOwnedCount(UnlockKind::kLayoutTypes, 13), 9);
  // Slots 3 and 10 and singer 5's slot all name this item. Only the present in slot 10 is counted,
  // hence one more and not two or three.
  EXPECT_EQ(save->GetOwnedCount(UnlockKind::kRoomItems, 2), before2 + 1);
  EXPECT_EQ(save->GetOwnedCount(UnlockKind::kSecondRoomItems, 40), before40 + 1);
  // Slots that were never filled must read as empty too, with the same kind 1 and id -1 as a
  // refused slot.
  for (int32_t slot = 0; slot < kItemRecordCount; ++slot) {
    const SaveRoomSlot* saved = save->GetRoomSlot(4, slot);
    EXPECT_EQ(saved->first, 1) << slot;
    EXPECT_EQ(saved->second, -1) << slot;
    EXPECT_EQ(saved->bytes[2], 0) << slot;
  }
  EXPECT_EQ(save->GetRoomSlot(5, 0)->second, 2);
  ReturnSavedItemsToStock(*save, 9);  // no such singer: nothing
}

}  // namespace
}  // namespace LumisongRoom
