/*
 * Checks the lookups that describe a room item from its kind and id: its model file, whether it is
 * built-in or extra content, its size kind, its fire effects and the save kind that counts it. Ids
 * below a kind's built-in count are built-in items, and the ids after them number the extra
 * content from 0. The remaining tests cover the mappings between footprints and size kinds and
 * between item kinds and surface kinds. Input outside the tables gives a fixed fallback value, and
 * the tests pin that value down for each lookup.
 */
#include "game/room/layout/RoomItemCatalogue.h"

#include <gtest/gtest.h>

#include <string>

#include "game/room/support/VRSingerQueries.h"

namespace LumisongRoom {
namespace {

TEST(RoomItemCatalogueTest, KindsHaveTheirCountsFilesAndExtraCategories) {
  struct Case {
    int32_t kind, id;
    int32_t modelFile;
    bool extra;
    int32_t extraIndex;
    bool inTable;
  };
  // The model files of the kinds follow one another without a gap, in the order 1, 3, 2. Kind 1
  // ends at 2493 + 13 = 2506, kind 3 runs from 2507 to 2507 + 48 = 2555, and kind 2 starts at
  // 2556. An extra item has no catalogue file and gives -1, yet it still counts as in the table.
  const Case cases[] = {
      {1, 0, 2493, false, -1, true},       {1, 13, 2506, false, -1, true}, {1, 14, -1, true, 0, true},
      {2, 0, 2556, false, -1, true},       {2, 50, 2606, false, -1, true}, {2, 51, -1, true, 0, true},
      {3, 0, 2507, false, -1, true},       {3, 48, 2555, false, -1, true}, {3, 49, -1, true, 0, true},
      {3, 49 + 254, -1, true, 254, true},  // the last extra-content number
      {3, 49 + 255, -1, false, -1, false}, {1, -1, -1, false, -1, false},  {1, -2, -1, false, -1, false},
      {0, 0, -1, false, -1, false},        {4, 0, -1, false, -1, false},   {-1, 3, -1, false, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " id " + std::to_string(c.id));
    EXPECT_EQ(GetItemModelFile(c.kind, c.id), c.modelFile);
    EXPECT_EQ(IsExtraItem(c.kind, c.id), c.extra);
    EXPECT_EQ(GetExtraItemIndex(c.kind, c.id), c.extraIndex);
    EXPECT_EQ(IsItemIdInTable(c.kind, c.id), c.inTable);
  }
  // Both lists are indexed by item kind; kinds 0 and 4 lie outside the valid range 1-3 and give 0.
  const int32_t counts[] = {0, 14, 51, 49, 0};
  const int32_t categories[] = {0, 5, 6, 7, 0};
  for (int32_t kind = 0; kind <= 4; ++kind) {
    EXPECT_EQ(GetBuiltInItemCount(kind), counts[kind]) << kind;
    EXPECT_EQ(GetExtraItemCategory(kind), categories[kind]) << kind;
  }
}

TEST(RoomItemCatalogueTest, SizeKindsAndFireVariantsFollowTheItemTables) {
  struct Case {
    int32_t kind, id, sizeKind, fireVariant;
  };
  // Extra items such as kind 3 id 49, and unknown kinds, fall back to size kind 0 and no fire. A
  // size kind is an index into the footprints: 5 stands for 3 columns by 2 rows.
  const Case cases[] = {
      {1, 0, 3, 0},  {1, 1, 5, 0},  {1, 12, 3, 0}, {1, 13, 5, 0}, {2, 0, 0, 0},  {2, 2, 0, 1},
      {2, 4, 0, 0},  {2, 5, 2, 0},  {2, 16, 2, 0}, {2, 20, 2, 0}, {2, 28, 0, 0}, {2, 29, 2, 0},
      {2, 35, 2, 0}, {2, 36, 0, 0}, {2, 50, 0, 0}, {3, 0, 3, 0},  {3, 3, 1, 0},  {3, 6, 5, 0},
      {3, 12, 2, 0}, {3, 18, 0, 2}, {3, 29, 4, 0}, {3, 37, 6, 0}, {3, 45, 6, 0}, {3, 48, 5, 0},
      {3, 49, 0, 0}, {2, 18, 0, 0}, {3, 2, 3, 0},  {1, 14, 0, 0}, {0, 2, 0, 0},  {4, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " id " + std::to_string(c.id));
    EXPECT_EQ(GetItemSizeKind(c.kind, c.id), c.sizeKind);
    EXPECT_EQ(GetItemFireVariant(c.kind, c.id), c.fireVariant);
  }
}

TEST(RoomItemCatalogueTest, FireVariantsNameTheirSubModelNodes) {
  EXPECT_EQ(GetItemSubModelSet(0).count, 0);
  // Unused names are null, so a caller can copy both names without looking at the count.
  EXPECT_EQ(GetItemSubModelSet(0).names[0], nullptr);
  EXPECT_EQ(GetItemSubModelSet(1).count, 1);
  EXPECT_STREQ(GetItemSubModelSet(1).names[0], "ef_fire01");
  EXPECT_EQ(GetItemSubModelSet(1).names[1], nullptr);
  EXPECT_EQ(GetItemSubModelSet(2).count, 2);
  EXPECT_STREQ(GetItemSubModelSet(2).names[0], "ef_fire02");
  EXPECT_STREQ(GetItemSubModelSet(2).names[1], "ef_fire03");
  // A variant outside 0-2 gives an empty set, which can be read like any other.
  EXPECT_EQ(GetItemSubModelSet(3).count, 0);
  EXPECT_EQ(GetItemSubModelSet(-1).count, 0);
}

TEST(RoomItemCatalogueTest, FootprintsAndSizeKindsMapBothWays) {
  const ItemFootprint footprints[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}};
  for (int32_t kind = 0; kind < kSizeKindCount; ++kind) {
    EXPECT_EQ(GetSizeKindFootprint(kind).columns, footprints[kind].columns) << kind;
    EXPECT_EQ(GetSizeKindFootprint(kind).rows, footprints[kind].rows) << kind;
    EXPECT_EQ(GetFootprintSizeKind(footprints[kind].columns, footprints[kind].rows), kind);
  }
  EXPECT_EQ(GetSizeKindFootprint(7).columns, 0);
  EXPECT_EQ(GetSizeKindFootprint(-1).rows, 0);
  // No size kind is 2 columns by 3 rows, so the lookup falls back to 0. That is also the answer
  // for 1 by 1, so 0 cannot be taken as a sign of failure.
  EXPECT_EQ(GetFootprintSizeKind(2, 3), 0);
  EXPECT_EQ(GetFootprintSizeKind(0, 0), 0);
}

TEST(RoomItemCatalogueTest, ItemKindsAndSurfaceKindsMapBothWays) {
  // Item kind 3 leads to surface kind 4 alone, while 4 and 5 both lead back to 3. Going from 5 to
  // the item kind and back therefore gives 4, and the wall's own kind is lost.
  const std::pair<int32_t, int32_t> itemToSurface[] = {{0, 0}, {1, 7}, {2, 6}, {3, 4}, {4, 0}, {-1, 0}};
  for (const auto& [item, surface] : itemToSurface) EXPECT_EQ(GetSurfaceKindOfItemKind(item), surface) << item;
  // The fallback here is 4, not 0 as in the other direction.
  const std::pair<int32_t, int32_t> surfaceToItem[] = {{4, 3}, {5, 3}, {6, 2}, {7, 1}, {3, 4}, {0, 4}, {8, 4}};
  for (const auto& [surface, item] : surfaceToItem) EXPECT_EQ(GetKindPlacementGroup(surface), item) << surface;
}

TEST(RoomItemCatalogueTest, ItemKindsKeepTheirCountsInTheirSaveKinds) {
  // Starts as a kind that no room item uses, so a call that left it unwritten would show.
  UnlockKind kind = UnlockKind::kSongs;
  ASSERT_TRUE(GetItemUnlockKind(1, kind));
  EXPECT_EQ(kind, UnlockKind::kLayoutTypes);
  ASSERT_TRUE(GetItemUnlockKind(2, kind));
  EXPECT_EQ(kind, UnlockKind::kRoomItems);
  ASSERT_TRUE(GetItemUnlockKind(3, kind));
  EXPECT_EQ(kind, UnlockKind::kSecondRoomItems);
  for (int32_t item = 1; item <= 3; ++item) {
    GetItemUnlockKind(item, kind);
    // The save must have room for one count per built-in item. A longer item table therefore needs
    // a longer save entry too.
    EXPECT_EQ(LayoutOf(kind).entries, GetBuiltInItemCount(item)) << "one owned count per built-in item";
  }
  EXPECT_FALSE(GetItemUnlockKind(0, kind));
  EXPECT_FALSE(GetItemUnlockKind(4, kind));
}

}  // namespace
}  // namespace LumisongRoom
