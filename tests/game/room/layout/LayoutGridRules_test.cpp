/*
 * Runs the placement grid's rules on hand-built records and compares the results with tables of
 * worked cases. Moves and overlaps take the surface as an argument beside the record, which
 * carries the kind word, the cell and the footprint. A move writes the new cell and kind word into
 * the record and returns the surface it ends on. The later tests cover the surface groups and the
 * saved form, where a record is stored in a slot, loaded back and stored again to show that
 * nothing is lost.
 */
#include "game/room/layout/LayoutGridRules.h"

#include <gtest/gtest.h>

#include <string>

#include "game/app/save/SaveRecords.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/room/layout/RoomItemSlots.h"
#include "game/room/layout/RoomPlacement.h"

namespace LumisongRoom {
namespace {

// Fills what the move and overlap rules read from a record. It leaves placement alone, so a test
// that stores a placed item has to set that itself, and it resets itemId to 0, so an id must be
// set afterwards.
void Shape(tagItemInfo& record, int32_t kindWord, int32_t columns, int32_t rows, int32_t x, int32_t y) {
  record.kindWord = kindWord;
  record.itemId = 0;
  record.columns = static_cast<uint8_t>(columns);
  record.rows = static_cast<uint8_t>(rows);
  record.SetCell(static_cast<int8_t>(x), static_cast<int8_t>(y));
}

// Moves within a surface, off its top and bottom, and across its side edges.
TEST(LayoutGridRulesTest, MovesStayOnTheGridAndCrossSideEdgesToTheNeighbour) {
  struct Case {
    const char* name;
    int32_t surface, kindWord, columns, rows, x, y, dx, dy;
    int32_t surfaceAfter, kindWordAfter, xAfter, yAfter;
  };
  // An item crosses a side edge once its footprint no longer fits. With 3 columns at x 3 on wall
  // 0, a step right needs columns 4 to 6, but the wall ends at 5, so the item enters wall 2 at 0.
  // A step left from x 0 enters wall 1 at its far end, 6 - 3 = 3. The two axes are settled apart:
  // from (5, 2) a step of (1, 1) crosses to column 0 while the row stays at 2.
  const Case cases[] = {
      {"inside wall 0", 0, 4, 1, 1, 2, 1, 1, 1, 0, 4, 3, 2},
      {"3 columns off the right of wall 0: wall 2 at 0", 0, 4, 3, 1, 3, 0, 1, 0, 2, 5, 0, 0},
      {"3 columns off the left of wall 0: wall 1 at 6 - 3", 0, 4, 3, 1, 0, 0, -1, 0, 1, 5, 3, 0},
      {"wall 2 right: wall 1", 2, 5, 1, 1, 4, 0, 1, 0, 1, 5, 0, 0},
      {"wall 1 right: wall 0", 1, 5, 2, 2, 4, 1, 1, 0, 0, 4, 0, 1},
      {"wall 2 left: wall 0 at 6 - 2", 2, 5, 2, 1, 0, 2, -1, 0, 0, 4, 4, 2},
      {"off the top: the row move undone", 0, 4, 1, 1, 2, 0, 0, -1, 0, 4, 2, 0},
      {"off the bottom: undone", 0, 4, 1, 2, 2, 1, 0, 1, 0, 4, 2, 1},
      {"off the bottom while crossing", 0, 4, 1, 1, 5, 2, 1, 1, 2, 5, 0, 2},
      {"last row of a 3-row wall", 0, 4, 1, 1, 0, 1, 0, 1, 0, 4, 0, 2},
      {"shelf right end: back to its end", 3, 6, 2, 1, 5, 0, 1, 0, 3, 6, 5, 0},
      {"shelf left end: back to 0", 3, 6, 1, 1, 0, 0, -1, 0, 3, 6, 0, 0},
      {"floor 4 right: floor 7 at 0", 4, 7, 2, 2, 11, 0, 1, 0, 7, 7, 0, 0},
      {"floor 4 left: floor 5 at 0", 4, 7, 2, 2, 0, 0, -1, 0, 5, 7, 0, 0},
      {"floor 6 left: floor 7 at 3 - 2", 6, 7, 2, 2, 0, 0, -1, 0, 7, 7, 1, 0},
      {"floor 5 right: floor 6 at 6 - 3", 5, 7, 3, 2, 5, 0, 1, 0, 6, 7, 3, 0},
      {"floor 7 left: floor 4 at 13 - 3", 7, 7, 3, 2, 0, 0, -1, 0, 4, 7, 10, 0},
      {"a surface outside 0-7 changes nothing", 8, 7, 1, 1, 0, 0, 1, 1, 8, 7, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tagItemInfo record;
    Shape(record, c.kindWord, c.columns, c.rows, c.x, c.y);
    EXPECT_EQ(MoveOnGrid(record, c.surface, c.dx, c.dy), c.surfaceAfter);
    EXPECT_EQ(record.kindWord, c.kindWordAfter);
    EXPECT_EQ(record.x, c.xAfter);
    EXPECT_EQ(record.y, c.yAfter);
  }
}

TEST(LayoutGridRulesTest, FootprintsOverlapOnlyOnOneSurfaceWhenTheirCellsMeet) {
  struct Case {
    const char* name;
    int32_t ax, ay, aColumns, aRows, aSurface;
    int32_t bx, by, bColumns, bRows, bSurface;
    bool overlap;
  };
  // Rectangles meet when they share a cell; touching edges do not count. Columns 0-1 and an item
  // starting at column 2 stay apart, while the wide item in row 1 and the narrow one in column 2
  // share cell (2, 1).
  const Case cases[] = {
      {"same cells", 0, 0, 2, 2, 4, 0, 0, 2, 2, 4, true},
      {"one shared corner cell", 0, 0, 2, 2, 4, 1, 1, 2, 2, 4, true},
      {"side by side in columns", 0, 0, 2, 2, 4, 2, 0, 2, 2, 4, false},
      {"one above the other", 0, 0, 1, 1, 0, 0, 1, 3, 2, 0, false},
      {"a wide item over a narrow one", 0, 1, 3, 1, 0, 2, 0, 1, 3, 0, true},
      {"same cells on two floors", 0, 0, 2, 2, 4, 0, 0, 2, 2, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tagItemInfo a;
    tagItemInfo b;
    // Both records get the same kind word in every case, so the expected answers differ through
    // cells and surfaces alone.
    Shape(a, 7, c.aColumns, c.aRows, c.ax, c.ay);
    Shape(b, 7, c.bColumns, c.bRows, c.bx, c.by);
    EXPECT_EQ(FootprintsOverlap(a, c.aSurface, b, c.bSurface), c.overlap);
    // The answer must not depend on which record is passed first.
    EXPECT_EQ(FootprintsOverlap(b, c.bSurface, a, c.aSurface), c.overlap);
  }
}

TEST(LayoutGridRulesTest, GroupsNameTheirSurfaces) {
  EXPECT_EQ(GetSurfaceGroup(4), kGroupWalls);
  EXPECT_EQ(GetSurfaceGroup(5), kGroupWalls);
  EXPECT_EQ(GetSurfaceGroup(6), kGroupShelf);
  EXPECT_EQ(GetSurfaceGroup(7), kGroupFloors);
  // Kind words on either side of 4-7 belong to no group.
  EXPECT_EQ(GetSurfaceGroup(3), kGroupNone);
  EXPECT_EQ(GetSurfaceGroup(8), kGroupNone);
  EXPECT_EQ(GetGroupSurface(kGroupWalls, 2), 2);
  // An index past the group's last surface gives -1, as does a negative one, so a caller can count
  // up from 0 until it meets -1.
  EXPECT_EQ(GetGroupSurface(kGroupWalls, 3), -1);
  EXPECT_EQ(GetGroupSurface(kGroupShelf, 0), 3);
  EXPECT_EQ(GetGroupSurface(kGroupShelf, 1), -1);
  EXPECT_EQ(GetGroupSurface(kGroupFloors, 3), 7);
  EXPECT_EQ(GetGroupSurface(kGroupFloors, -1), -1);
  EXPECT_EQ(GetGroupSurface(kGroupNone, 0), -1);
}

TEST(LayoutGridRulesTest, EmptyAndPresentRecordsStoreTheirFixedBytes) {
  SaveRoomSlot slot{};
  slot.first = 3;
  slot.second = 7;
  // The slot starts with values an empty one does not have, so a field that the store skipped
  // would show.
  slot.bytes[0] = slot.bytes[1] = slot.bytes[2] = slot.bytes[3] = 9;
  tagItemInfo empty;
  StoreItemRecord(empty, slot);
  EXPECT_EQ(slot.first, 1);
  EXPECT_EQ(slot.second, -1);
  for (const uint8_t byte : slot.bytes) EXPECT_EQ(byte, 0);
  // A present slot's record has no place: surface 0, footprint kind 0.
  tagItemInfo present;
  // Kind word 6 is the shelf's and saves as item kind 2, which is why the slot's first value is 2
  // below.
  present.kindWord = 6;
  present.itemId = 2;
  StoreItemRecord(present, slot);
  EXPECT_EQ(slot.first, 2);
  EXPECT_EQ(slot.second, 2);
  for (const uint8_t byte : slot.bytes) EXPECT_EQ(byte, 0);
}

// Every surface with every footprint its item kind can have: stored, read
// back and stored again, byte for byte.
TEST(LayoutGridRulesTest, StoredSlotsLoadBackByteForByte) {
  for (int32_t surface = 0; surface < kPlacementSurfaceCount; ++surface) {
    const int32_t surfaceKind = GetPlacementSurface(surface)->kind;
    for (int32_t sizeKind = 0; sizeKind < kSizeKindCount; ++sizeKind) {
      SCOPED_TRACE("surface " + std::to_string(surface) + " size kind " + std::to_string(sizeKind));
      const ItemFootprint footprint = GetSizeKindFootprint(sizeKind);
      tagDerivedItemInfo record;
      Shape(record, surfaceKind, footprint.columns, footprint.rows, 1, 0);
      // Id 3 is a built-in item in each of the three item kinds, so it suits every surface.
      record.itemId = 3;
      record.placement = surface;
      SaveRoomSlot first{};
      StoreItemRecord(record, first);
      EXPECT_EQ(first.bytes[2], surface);
      EXPECT_EQ(first.bytes[3], sizeKind);
      tagDerivedItemInfo loaded;
      LoadItemRecord(ReadSavedItem(first, 0), 0, loaded);
      // Kind words 4 and 5 both save as item kind 3, so the saved kind alone cannot tell them
      // apart; the loaded word has to agree with the saved surface.
      EXPECT_EQ(loaded.kindWord, surfaceKind);
      SaveRoomSlot second{};
      StoreItemRecord(loaded, second);
      EXPECT_EQ(second.first, first.first);
      EXPECT_EQ(second.second, first.second);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(second.bytes[i], first.bytes[i]) << i;
    }
  }
}

}  // namespace
}  // namespace LumisongRoom
