/*
 * Checks the fixed lookup tables for singers, modules, shop items and songs, mostly at the first
 * and last entry of a range and just past it. Modules are numbered in one consecutive run per
 * singer, and several lookups must agree on those runs. Past the end, list lookups give -1 while
 * prices and size classes give 0, which is also a regular value there, so callers cannot detect a
 * bad index from it.
 */
#include "game/app/save/ContentTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ContentTables, SingerRunsAgreeWithFirstModulesAndLists) {
  // A run's start plus its size gives the next start: 61 + 8 = 69, 69 + 6 = 75, up to 103 + 3 =
  // 106. Adding a module to one singer therefore shifts the starts of the singers after it.
  const int32_t firstModules[9] = {0, 61, 69, 75, 83, 90, 97, 100, 103};
  const int32_t listSizes[9] = {61, 8, 6, 8, 7, 7, 3, 3, 3};
  std::set<int32_t> seen;
  for (int32_t singer = 0; singer < 9; ++singer) {
    SCOPED_TRACE(singer);
    EXPECT_EQ(FirstModuleOfSinger(singer), firstModules[singer]);
    EXPECT_EQ(FirstModuleForSinger(singer), firstModules[singer]);
    EXPECT_EQ(ModuleSinger(firstModules[singer]), singer);
    EXPECT_EQ(ModuleSingerIndex(firstModules[singer]), singer);
    EXPECT_EQ(SingerModuleCount(singer), listSizes[singer]);
    // Each list starts at the singer's first module and holds only its run.
    EXPECT_EQ(SingerModuleAt(singer, 0), firstModules[singer]);
    for (int32_t n = 0; n < listSizes[singer]; ++n) {
      EXPECT_EQ(ModuleSinger(SingerModuleAt(singer, n)), singer);
      seen.insert(SingerModuleAt(singer, n));
    }
    // One past the end gives -1, which lets a caller walk the list without knowing its size.
    EXPECT_EQ(SingerModuleAt(singer, listSizes[singer]), -1);
    // The last module of the run before this one.
    if (singer > 0) { EXPECT_EQ(ModuleSinger(firstModules[singer] - 1), singer - 1); }
  }
  // The list sizes add up to 106. With 106 different values between 0 and 105, the lists hold each
  // module exactly once.
  EXPECT_EQ(seen.size(), 106u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 105);
  EXPECT_EQ(FirstModuleOfSinger(-1), 0);
  // The display order is the lists one after the other.
  EXPECT_EQ(ModuleDisplayOrder(1), 46);
  EXPECT_EQ(ModuleDisplayOrder(27), 14);
  EXPECT_EQ(ModuleDisplayOrder(60), 13);
  // Results stay inside the singer's own run: 61 and 68 give values within 61 to 68, just as 1, 27
  // and 60 above give values within 0 to 60.
  EXPECT_EQ(ModuleDisplayOrder(61), 61);
  EXPECT_EQ(ModuleDisplayOrder(68), 62);
  EXPECT_EQ(ModuleDisplayOrder(105), 105);
  EXPECT_EQ(ModuleDisplayOrder(106), -1);
}

TEST(ContentTables, ModuleValues) {
  struct Case {
    int32_t module, group, sizeClass, price;
  };
  // For modules 0 to 105 the group equals the singer, so 74, the last of singer 2, is in group 2.
  // Modules 106 to 361 form group 9 with no price, and 362 falls out of the tables and gets zeros.
  const Case cases[] = {
      {0, 0, 0, 0},       {1, 0, 0, 10000},   {13, 0, 0, 20000}, {15, 0, 1, 10000}, {22, 0, 2, 10000},
      {38, 0, 0, 30000},  {43, 0, 2, 15000},  {53, 0, 0, 15000}, {59, 0, 1, 50000}, {60, 0, 0, 15000},
      {61, 1, 2, 0},      {62, 1, 2, 30000},  {65, 1, 0, 20000}, {68, 1, 0, 50000}, {74, 2, 2, 50000},
      {78, 3, 1, 20000},  {89, 4, 2, 50000},  {95, 5, 2, 50000}, {96, 5, 2, 15000}, {99, 6, 2, 50000},
      {101, 7, 1, 20000}, {105, 8, 2, 50000}, {106, 9, 0, 0},    {361, 9, 0, 0},    {362, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.module);
    EXPECT_EQ(ModuleGroup(c.module), c.group);
    EXPECT_EQ(ModuleSizeClass(c.module), c.sizeClass);
    EXPECT_EQ(ModulePrice(c.module), c.price);
  }
  EXPECT_FLOAT_EQ(SizeClassScale(0), 1.07f);
  EXPECT_FLOAT_EQ(SizeClassHeight(2), -0.17f);
  // -1 and 9 lie on either side of the nine singers and give class 0, while singers 0 and 8 give
  // 1.
  EXPECT_EQ(SingerSizeClass(-1), 0);
  EXPECT_EQ(SingerSizeClass(0), 1);
  EXPECT_EQ(SingerSizeClass(8), 1);
  EXPECT_EQ(SingerSizeClass(9), 0);
}

TEST(ContentTables, PricesAndItemValues) {
  EXPECT_EQ(SingerPrice(-1), 0);
  EXPECT_EQ(SingerPrice(0), 0);
  EXPECT_EQ(SingerPrice(8), 10000);
  EXPECT_EQ(LayoutCategoryPrice(8), 0);
  EXPECT_EQ(LayoutCategoryPrice(9), 20000);
  EXPECT_EQ(LayoutTypePrice(1), 1500);
  EXPECT_EQ(LayoutTypePrice(13), 1000);
  EXPECT_EQ(LayoutTypeMaxCount(1), 5);
  EXPECT_EQ(LayoutTypeMaxCount(13), 5);
  EXPECT_EQ(LayoutTypeMaxCount(12), 3);
  EXPECT_EQ(RoomItemPrice(0), 1500);
  // The price changes between items 41 and 42, and 50 is the last item; 51 is past the end and
  // costs 0.
  EXPECT_EQ(RoomItemPrice(41), 500);
  EXPECT_EQ(RoomItemPrice(42), 2500);
  EXPECT_EQ(RoomItemPrice(50), 2500);
  EXPECT_EQ(RoomItemPrice(51), 0);
  for (int32_t item : {5, 8, 11, 14, 16, 20, 29, 35}) EXPECT_EQ(RoomItemValue(item), 2) << item;
  for (int32_t item : {0, 28, 36, 50}) EXPECT_EQ(RoomItemValue(item), 0) << item;
  // The second room has its own price step, between items 35 and 36, so the two rooms' tables
  // cannot stand in for each other.
  EXPECT_EQ(SecondRoomItemPrice(35), 500);
  EXPECT_EQ(SecondRoomItemPrice(36), 1000);
  EXPECT_EQ(SecondRoomItemPrice(48), 1000);
  EXPECT_EQ(SecondRoomItemValue(29), 4);
  EXPECT_EQ(SecondRoomItemValue(37), 6);
  EXPECT_EQ(SecondRoomItemValue(48), 5);
  EXPECT_EQ(SixKindPrice(3), 3000);
  EXPECT_EQ(kPredecessorBonusPoints, 5000);
}

TEST(ContentTables, SongLists) {
  // This list is SongList with song 46 put in front, so the same song sits one index later: 21 is
  // at 46 here and at 45 there.
  EXPECT_EQ(SongListWith46(0), 46);
  EXPECT_EQ(SongListWith46(46), 21);
  EXPECT_EQ(SongListWith46(47), -1);
  EXPECT_EQ(SongList(0), 22);
  EXPECT_EQ(SongList(45), 21);
  EXPECT_EQ(SongList(46), -1);
  EXPECT_EQ(Song46List(0), 46);
  // Continues the list above: index 46 is still song 21, then 47 and 55 map to themselves, and 56
  // is past the end.
  EXPECT_EQ(ExtendedSongList(46), 21);
  EXPECT_EQ(ExtendedSongList(47), 47);
  EXPECT_EQ(ExtendedSongList(55), 55);
  EXPECT_EQ(ExtendedSongList(56), -1);
  // A set of 46 values from 46 entries means no song is repeated, and song 46 must not be among
  // them.
  std::set<int32_t> songs;
  for (int32_t n = 0; n < 46; ++n) songs.insert(SongList(n));
  EXPECT_EQ(songs.size(), 46u);
  EXPECT_EQ(songs.count(46), 0u);
  // Song 46 has group 0 to itself among the songs tried here, between 45 in group 1 and 47 in
  // group 2.
  EXPECT_EQ(SongGroup(46), 0);
  EXPECT_EQ(SongGroup(0), 1);
  EXPECT_EQ(SongGroup(45), 1);
  EXPECT_EQ(SongGroup(47), 2);
  for (int32_t song : {20, 23, 26, 37, 41}) EXPECT_TRUE(IsSpecialSongA(song));
  EXPECT_FALSE(IsSpecialSongA(30));
  EXPECT_TRUE(IsSpecialSongB(42));
  // 41 is special in the first sense but not in the second, so the two checks are independent.
  EXPECT_FALSE(IsSpecialSongB(41));
  EXPECT_FLOAT_EQ(SongValue1(10), 58.5f);
  EXPECT_FLOAT_EQ(SongValue1(46), 18.0f);
  EXPECT_FLOAT_EQ(SongValue2(18), 43.0f);
  EXPECT_FLOAT_EQ(SongValue2(47), 0.0f);
  // Converted to std::string so that the text is compared and not the pointers.
  EXPECT_EQ(std::string(DifficultyName(3)), "EXTREME");
  EXPECT_EQ(std::string(DifficultyName(4)), "");
}

}  // namespace
