// The placement grid's groups, overlaps and steps across surface edges,
// the footprint markers, the camera presets, and slot store then load.
#include "game/room/layout/RoomGridMoves.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/app/save/SaveRecords.h"
#include "game/room/layout/RoomCameraPresets.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomItemSlots.h"

namespace LumisongRoom {
namespace {

// Sets a whole record, its surface included. A surface of -1 stands for an item that is being
// carried and has no place yet.
void Place(tagItemInfo& item, int32_t kindWord, int32_t surface, int8_t x, int8_t y, uint8_t columns, uint8_t rows) {
  item.kindWord = kindWord;
  item.itemId = 0;
  item.placement = surface;
  item.SetCell(x, y);
  item.columns = columns;
  item.rows = rows;
}

TEST(RoomGridMovesTest, GroupsCountTheirSurfacesInOrder) {
  EXPECT_EQ(GetSurfaceGroup(4), kGroupWalls);
  EXPECT_EQ(GetSurfaceGroup(5), kGroupWalls);
  EXPECT_EQ(GetSurfaceGroup(6), kGroupShelf);
  EXPECT_EQ(GetSurfaceGroup(7), kGroupFloors);
  for (int32_t kind : {0, 3, 8, -1}) EXPECT_EQ(GetSurfaceGroup(kind), kGroupNone) << kind;
  // The lists end in -1 because the first index past a group's last surface must give that value.
  // Walls therefore run over indexes 0-2 and floors over 0-3.
  const int32_t walls[] = {0, 1, 2, -1};
  const int32_t floors[] = {4, 5, 6, 7, -1};
  for (int32_t n = 0; n < 4; ++n) EXPECT_EQ(GetGroupSurface(kGroupWalls, n), walls[n]) << n;
  for (int32_t n = 0; n < 5; ++n) EXPECT_EQ(GetGroupSurface(kGroupFloors, n), floors[n]) << n;
  EXPECT_EQ(GetGroupSurface(kGroupShelf, 0), 3);
  EXPECT_EQ(GetGroupSurface(kGroupShelf, 1), -1);
  EXPECT_EQ(GetGroupSurface(kGroupWalls, -1), -1);
  EXPECT_EQ(GetGroupSurface(kGroupNone, 0), -1);
}

// Steps at every edge kind: inside, top and bottom kept, both sides of a
// wall (the ring 0 -> 2 -> 1 -> 0), the shelf back onto itself, floors.
TEST(RoomGridMovesTest, StepsStopAtTopAndBottomAndCrossSidesToTheNeighbour) {
  struct Case {
    const char* name;
    int32_t kindWord, surface;
    int8_t x, y;
    uint8_t columns, rows;
    int32_t dx, dy;
    int32_t toSurface;
    int8_t toX, toY;
    int32_t toKindWord;
    // True when the step ends on another surface. A step inside a surface gives false although the
    // cell moves, and so does the shelf, which has no neighbour and leads back to itself.
    bool changed;
  };
  // The column on arrival depends on which end of the neighbour is entered. Both ends of floor 4
  // lead to column 0 of the next floor, while both ends of floor 6 lead to a far end. With 3
  // columns at x 3 on floor 6, a step right would need columns 4 to 6 of a floor that ends at 5,
  // so the item enters floor 5 at 8 - 3 = 5. Subtracting the item's width keeps its last column on
  // the grid.
  const Case cases[] = {
      {"inside", 7, 4, 3, 0, 2, 1, 1, 1, 4, 4, 1, 7, false},
      {"wall 0 right end, 3 wide: wall 2 at 0", 4, 0, 3, 0, 3, 1, 1, 0, 2, 0, 0, 5, true},
      {"wall 0 left end, 3 wide: wall 1 at 6 - 3", 4, 0, 0, 0, 3, 1, -1, 0, 1, 3, 0, 5, true},
      {"wall 2 right end: wall 1 at 0", 5, 2, 4, 1, 1, 1, 1, 0, 1, 0, 1, 5, true},
      {"wall 1 right end: wall 0 at 0", 5, 1, 5, 2, 1, 1, 1, 0, 0, 0, 2, 4, true},
      {"wall 1 left end: wall 2 at 5 - 2", 5, 1, 0, 0, 2, 1, -1, 0, 2, 3, 0, 5, true},
      {"top kept", 4, 0, 2, 0, 1, 1, 0, -1, 0, 2, 0, 4, false},
      {"bottom kept, 2 rows", 4, 0, 2, 1, 1, 2, 0, 1, 0, 2, 1, 4, false},
      {"bottom kept while crossing", 4, 0, 5, 2, 1, 1, 1, 1, 2, 0, 2, 5, true},
      {"shelf right end: itself at 7 - 2", 6, 3, 5, 0, 2, 1, 1, 0, 3, 5, 0, 6, false},
      {"shelf left end: itself at 0", 6, 3, 0, 0, 1, 1, -1, 0, 3, 0, 0, 6, false},
      {"floor 4 right end: floor 7 at 0", 7, 4, 11, 0, 2, 2, 1, 0, 7, 0, 0, 7, true},
      {"floor 4 left end: floor 5 at 0", 7, 4, 0, 1, 1, 1, -1, 0, 5, 0, 1, 7, true},
      {"floor 6 right end: floor 5 at 8 - 3", 7, 6, 3, 0, 3, 1, 1, 0, 5, 5, 0, 7, true},
      {"floor 7 left end: floor 4 at 13 - 1", 7, 7, 0, 1, 1, 1, -1, 0, 4, 12, 1, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tagItemInfo item;
    Place(item, c.kindWord, c.surface, c.x, c.y, c.columns, c.rows);
    // StepOnGrid writes the new surface through this argument, so each case works on a copy.
    int32_t surface = c.surface;
    EXPECT_EQ(StepOnGrid(item, surface, c.dx, c.dy), c.changed);
    EXPECT_EQ(surface, c.toSurface);
    EXPECT_EQ(item.x, c.toX);
    EXPECT_EQ(item.y, c.toY);
    // Wall 0 has kind word 4 and walls 1 and 2 have 5, so crossing between them must rewrite the
    // item's kind word as well as its surface.
    EXPECT_EQ(item.kindWord, c.toKindWord);
  }
  tagItemInfo lost;
  Place(lost, 7, -1, 1, 1, 1, 1);
  // Surface 8 lies just past the last one, 7. The step must report no change and leave the cell as
  // it was.
  int32_t nowhere = 8;
  EXPECT_FALSE(StepOnGrid(lost, nowhere, 1, 0));
  EXPECT_EQ(lost.x, 1);
}

// Overlap needs the same surface and meeting rectangles; put-down counts
// only used placed records of the carried item's group, never itself.
TEST(RoomGridMovesTest, OverlapAndPutDownCountOnlyTheGroupsPlacedItems) {
  struct Records {
    tagDerivedItemInfo slots[kItemRecordCount];
  };
  const auto records = std::make_unique<Records>();
  // The reference keeps the full array type with its length, while the records themselves live in
  // the heap object for the whole test.
  tagDerivedItemInfo(&slots)[kItemRecordCount] = records->slots;
  Place(slots[0], 7, 4, 2, 0, 2, 2);  // floor 4, cells x 2-3, y 0-1
  Place(slots[1], 7, 6, 0, 0, 3, 2);  // floor 6
  Place(slots[2], 4, 0, 0, 0, 3, 3);  // wall 0
  tagItemInfo carried;
  struct Case {
    const char* name;
    int32_t kindWord, surface;
    int8_t x, y;
    uint8_t columns, rows;
    bool free;
  };
  // The carried item is tested against the placed records above. At (1, 1) with 2 columns it
  // covers (1, 1) and (2, 1), and the second belongs to slot 0, so it is refused. At x 0 it covers
  // columns 0-1 and just touches slot 0's column 2, which is allowed. The wall case with kind word
  // 5 is still blocked by slot 2, whose word is 4, because both belong to the walls group.
  const Case cases[] = {
      {"touching at the left", 7, 4, 0, 0, 2, 2, true},
      {"one cell over", 7, 4, 1, 1, 2, 1, false},
      {"inside", 7, 4, 3, 1, 1, 1, false},
      {"touching at the right", 7, 4, 4, 0, 1, 2, true},
      {"same cells on floor 5", 7, 5, 2, 0, 2, 2, true},
      {"same cells as floor 6's, on 7", 7, 7, 0, 0, 3, 2, true},
      {"wall item over wall item", 5, 0, 2, 2, 1, 1, false},
      {"wall item on wall 1", 5, 1, 0, 0, 3, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The carried record has no surface of its own here; the one it would land on is passed to
    // CanPutDown separately.
    Place(carried, c.kindWord, -1, c.x, c.y, c.columns, c.rows);
    EXPECT_EQ(CanPutDown(slots, carried, c.surface), c.free);
  }
  // A record does not block itself; slots 8-10 never block.
  EXPECT_TRUE(CanPutDown(slots, slots[0], 4));
  // This record covers 13 columns and 2 rows from (0, 0), so it would overlap slot 0 if slots 8-10
  // were counted.
  Place(slots[9], 7, 4, 0, 0, 13, 2);
  EXPECT_TRUE(CanPutDown(slots, slots[0], 4));
  // An emptied record does not block.
  slots[0].ResetLayout();
  // Cell (2, 0) was the first cell of slot 0. Slot 9 still covers it, so this also shows again
  // that slot 9 is passed over.
  Place(carried, 7, -1, 2, 0, 1, 1);
  EXPECT_TRUE(CanPutDown(slots, carried, 4));
}

TEST(RoomGridMovesTest, MarkersCoverTheFootprintFromItsFirstCell) {
  struct Case {
    const char* name;
    int32_t surface, x, y, columns, rows, k;
    PlacementVec position;
  };
  // Markers are numbered along a row first: with 2 columns, k 1 is the second column and k 2 the
  // first column of the second row. Cells are 1.5 wide and a marker sits in the middle of its
  // cell, so u 16 gives 16 * 1.5 + 0.75 = 24.75.
  const Case cases[] = {
      // Wall 0 (u+, rows down): cell (1, 0) is u 16, centre (24.75, -0.75).
      {"wall 0 first", 0, 1, 0, 2, 2, 0, {24.75f, -0.75f, -13.5f}},
      {"wall 0 second column", 0, 1, 0, 2, 2, 1, {26.25f, -0.75f, -13.5f}},
      {"wall 0 second row", 0, 1, 0, 2, 2, 2, {24.75f, -2.25f, -13.5f}},
      // Wall 1 runs u-: the second column is to the left.
      {"wall 1 second column", 1, 0, 0, 2, 1, 1, {11.25f, -0.75f, 12.0f}},
      // Floor 6 (u-, v-): both back.
      {"floor 6 last", 6, 1, 0, 2, 2, 3, {9.75f, 0.0f, 23.25f}},
      // Floor 5 (x along v+, y along u+): columns outer along z.
      {"floor 5 second column", 5, 0, 0, 2, 1, 1, {0.75f, 0.0f, 11.25f}},
      {"shelf", 3, 0, 0, 1, 1, 0, {24.75f, 4.5f, 24.75f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlacementVec p{};
    ASSERT_TRUE(GetFootprintMarkerPosition(*GetPlacementSurface(c.surface), c.x, c.y, c.columns, c.rows, c.k, p));
    EXPECT_FLOAT_EQ(p.x, c.position.x);
    EXPECT_FLOAT_EQ(p.y, c.position.y);
    EXPECT_FLOAT_EQ(p.z, c.position.z);
  }
  PlacementVec unused{};
  // A 3 by 3 footprint has markers 0-8, so 9 is refused. The next line shows that a footprint
  // without columns has no markers, not even number 0.
  EXPECT_FALSE(GetFootprintMarkerPosition(*GetPlacementSurface(4), 0, 0, 3, 3, 9, unused));
  EXPECT_FALSE(GetFootprintMarkerPosition(*GetPlacementSurface(4), 0, 0, 0, 3, 0, unused));
  // Wall markers are turned upright, with opposite signs for walls 0 and 2, while those on the
  // shelf and floors stay flat.
  EXPECT_EQ(GetMarkerRotationX(*GetPlacementSurface(0)), 90.0f);
  EXPECT_EQ(GetMarkerRotationX(*GetPlacementSurface(2)), -90.0f);
  EXPECT_EQ(GetMarkerRotationX(*GetPlacementSurface(3)), 0.0f);
  EXPECT_EQ(GetMarkerRotationX(*GetPlacementSurface(7)), 0.0f);
}

// The middles of the grid's surfaces, worked from their cell rectangles.
TEST(RoomGridMovesTest, SurfaceMiddlesAreTheMiddlesOfTheirCells) {
  // Each middle is half the surface's extent from its edge. Floor 4 has 13 columns, 13 * 1.5 =
  // 19.5 long, and runs from x 12 to 31.5, which gives 21.75.
  const PlacementVec middles[] = {{27.0f, -2.25f, -13.5f}, {9.0f, -2.25f, 12.0f}, {29.25f, -2.25f, 12.0f},
                                  {20.25f, 4.5f, 24.75f},  {21.75f, 0.0f, 1.5f},  {1.5f, 0.0f, 15.0f},
                                  {9.0f, 0.0f, 24.0f},     {29.25f, 0.0f, 24.0f}};
  for (int32_t s = 0; s < kPlacementSurfaceCount; ++s) {
    const PlacementVec middle = GetSurfaceMiddle(*GetPlacementSurface(s));
    EXPECT_FLOAT_EQ(middle.x, middles[s].x) << s;
    EXPECT_FLOAT_EQ(middle.y, middles[s].y) << s;
    EXPECT_FLOAT_EQ(middle.z, middles[s].z) << s;
  }
}

TEST(RoomGridMovesTest, PresetsAreOnePerSurfaceAndTheOverview) {
  const RoomCameraPreset* first = GetRoomCameraPreset(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->angles[1], 180.0f);
  EXPECT_EQ(first->distance, 10.0f);
  const RoomCameraPreset* overview = GetRoomCameraPreset(kOverviewPreset);
  ASSERT_NE(overview, nullptr);
  EXPECT_EQ(overview->limitsOn, 0);
  EXPECT_EQ(overview->distance, 11.44f);
  // The surface presets have their limits switched on; the overview is the one without.
  for (int32_t p = 0; p < kOverviewPreset; ++p) EXPECT_EQ(GetRoomCameraPreset(p)->limitsOn, 1) << p;
  // An index outside the table gives null, so a caller with an unchecked index must test the
  // result before reading it.
  EXPECT_EQ(GetRoomCameraPreset(9), nullptr);
  EXPECT_EQ(GetRoomCameraPreset(-1), nullptr);
}

// Store then load is byte-exact for every surface and size kind, with the
// item kind of the surface's group (both wall kinds), built-in and extra
// ids; empty records store the empty slot; present records keep no place.
TEST(RoomGridMovesTest, SlotStoreThenLoadIsByteExact) {
  // The item kind to save for each surface, by surface number: 3 for the walls, 2 for the shelf
  // and 1 for the floors.
  const int32_t kinds[] = {3, 3, 3, 2, 1, 1, 1, 1};
  for (int32_t surface = 0; surface < kPlacementSurfaceCount; ++surface) {
    for (int32_t size = 0; size < kSizeKindCount; ++size) {
      // The second id is the last extra one of its kind. On a floor that is 14 + 254 = 268, which
      // does not fit in a byte.
      for (int32_t id : {0, GetBuiltInItemCount(kinds[surface]) + 254}) {
        SCOPED_TRACE(::testing::Message() << "surface " << surface << " size " << size << " id " << id);
        SaveRoomSlot slot{};
        slot.first = kinds[surface];
        slot.second = id;
        // These cell values need not fit the surface; the round trip has to keep whatever the slot
        // holds.
        slot.bytes[0] = static_cast<uint8_t>(surface + 1);
        slot.bytes[1] = static_cast<uint8_t>(size % 3);
        slot.bytes[2] = static_cast<uint8_t>(surface);
        slot.bytes[3] = static_cast<uint8_t>(size);
        tagDerivedItemInfo record;
        LoadItemRecord(ReadSavedItem(slot, 0), 0, record);
        SaveRoomSlot stored{};
        // The target is filled with a pattern first, so that a byte which StoreItemRecord fails to
        // write makes the comparison below fail.
        std::memset(&stored, 0xA5, sizeof stored);
        StoreItemRecord(record, stored);
        EXPECT_EQ(std::memcmp(&stored, &slot, sizeof slot), 0);
      }
    }
  }
  SaveRoomSlot empty{};
  empty.Reset();
  tagDerivedItemInfo record;
  LoadItemRecord(ReadSavedItem(empty, 3), 3, record);
  SaveRoomSlot stored{};
  std::memset(&stored, 0x5A, sizeof stored);
  StoreItemRecord(record, stored);
  EXPECT_EQ(std::memcmp(&stored, &empty, sizeof empty), 0);
  SaveRoomSlot present{};
  present.Reset();
  present.first = 2;
  present.second = 7;
  // The index passed to the load marks this slot as a present, one of 8-10. The record still holds
  // the empty slot loaded before, so the load must replace all that the store reads.
  LoadItemRecord(ReadSavedItem(present, 9), 9, record);
  StoreItemRecord(record, stored);
  EXPECT_EQ(std::memcmp(&stored, &present, sizeof present), 0);
}

}  // namespace
}  // namespace LumisongRoom
