// The module windows' rows: each singer's fixed order, the extra-content
// rows the catalogue found, the icons, and the category window's rows.
#include "game/hub/selection/ModuleRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "game/app/ModuleWindow.h"
#include "tests/game/hub/selection/ModuleFixture.h"

namespace MyRoom {
namespace {

// GetModuleAt is asked for every row below GetModuleRowCount, so a count and lookup that disagree
// show up as a -1 in the result. With the default count of 0 the extra-content window comes back
// empty; a caller that wants its rows must pass a count.
std::vector<int32_t> Rows(int32_t category, int32_t catalogueCount = 0) {
  std::vector<int32_t> modules;
  for (int32_t row = 0; row < GetModuleRowCount(category, catalogueCount); ++row)
    modules.push_back(GetModuleAt(category, row));
  return modules;
}

TEST(ModuleRows, EachSingerListsItsModulesInTheFixedOrder) {
  const std::vector<int32_t> orders[9] = {
      {0,  46, 57, 50, 53, 44, 52, 43, 42, 56, 49, 45, 40, 41, 58, 48, 54, 47, 60, 51, 55,
       59, 1,  2,  3,  4,  5,  14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28,
       29, 30, 31, 32, 33, 34, 35, 36, 38, 39, 37, 12, 11, 10, 6,  8,  9,  7,  13},
      {61, 63, 65, 66, 64, 67, 68, 62},
      {69, 72, 73, 71, 74, 70},
      {75, 80, 77, 79, 81, 78, 82, 76},
      {83, 86, 85, 87, 88, 89, 84},
      {90, 92, 93, 94, 96, 95, 91},
      {97, 98, 99},
      {100, 101, 102},
      {103, 104, 105},
  };
  // The set outlives the loop over the categories, so a module listed in two different windows
  // fails just as one listed twice in the same window does.
  std::set<int32_t> listed;
  for (int32_t category = 0; category < 9; ++category) {
    SCOPED_TRACE(category);
    EXPECT_EQ(Rows(category, 200), orders[category]) << "the catalogue's count is the extra window's only";
    for (int32_t module : Rows(category)) {
      EXPECT_EQ(GetModuleWindow(module), category) << module << " is listed in its own singer's window";
      EXPECT_TRUE(listed.insert(module).second) << module << " is listed once";
    }
    // The count is itself the first row past the end: category 6 has three rows, so row 3 must
    // give -1.
    EXPECT_EQ(GetModuleAt(category, GetModuleRowCount(category, 0)), -1);
    EXPECT_EQ(GetModuleAt(category, -1), -1);
  }
  // 61 + 8 + 6 + 8 + 7 + 7 + 3 + 3 + 3 rows make 106, the built-in ids 0 to 105 with no gap.
  EXPECT_EQ(listed.size(), 106u);
  // Category 10 is no window, so even a catalogue count of 5 gives it no rows.
  EXPECT_EQ(GetModuleRowCount(10, 5), 0);
  EXPECT_EQ(GetModuleAt(10, 0), -1);
  EXPECT_EQ(GetModuleAt(-1, 0), -1);
}

TEST(ModuleRows, ExtraContentRowsAreTheCataloguesItemsWithinTheModuleIds) {
  struct Count {
    int32_t found;
    int32_t rows;
  };
  // The count is held between 0 and 256: 257 found items still give 256 rows, and -2 gives none.
  for (const Count& c : {Count{0, 0}, Count{3, 3}, Count{256, 256}, Count{257, 256}, Count{-2, 0}}) {
    SCOPED_TRACE(c.found);
    EXPECT_EQ(GetModuleRowCount(kExtraModuleCategory, c.found), c.rows);
  }
  EXPECT_EQ(Rows(kExtraModuleCategory, 3), (std::vector<int32_t>{0, 1, 2})) << "a row stands for its catalogue index";
  EXPECT_EQ(GetModuleAt(kExtraModuleCategory, 256), -1);

  struct Item {
    int32_t number;
    int32_t module;
  };
  // Extra ids follow straight on the built-in ones: item 0 is 106 and item 255 is 255 + 106 = 361.
  // Item 256 has no id left and gives -1.
  for (const Item& i : {Item{0, 106}, Item{255, 361}, Item{256, -1}, Item{-1, -1}}) {
    SCOPED_TRACE(i.number);
    EXPECT_EQ(ExtraModuleId(i.number), i.module);
    if (i.module >= 0) { EXPECT_EQ(GetModuleWindow(i.module), kExtraModuleCategory); }
  }
}

TEST(ModuleRows, IconsPerCategory) {
  // The icons are not simply category + 10: categories 4 and 5 carry 15 and 14, categories 6 and 7
  // carry 17 and 16.
  const int32_t icons[] = {10, 11, 12, 13, 15, 14, 17, 16, 18, 20};
  for (int32_t category = 0; category < kModuleCategoryCount; ++category)
    EXPECT_EQ(GetModuleRowIcon(category), icons[category]) << category;
  EXPECT_EQ(GetModuleRowIcon(-1), kModuleUnavailableIcon);
  EXPECT_EQ(GetModuleRowIcon(10), kModuleUnavailableIcon);
}

TEST(ModuleRows, CategoriesNeedTheirSingerAndAreNewWithAnyNewModule) {
  auto save = ModuleSave({0, 80});
  save->SetUnlockA(UnlockKind::kSingers, 3, 0);
  // Module 80 is in window 3, whose singer was just locked, and 104 is in window 8. Window 3 must
  // still count as new, so the new mark does not depend on the window being available.
  save->SetNewMarkA(UnlockKind::kModules, 80, 1);
  save->SetNewMarkA(UnlockKind::kModules, 104, 1);
  for (int32_t category = 0; category < kModuleCategoryCount; ++category) {
    SCOPED_TRACE(category);
    EXPECT_EQ(IsModuleCategoryAvailable(*save, category), category != 3);
    EXPECT_EQ(IsModuleCategoryNew(*save, category), category == 3 || category == 8);
  }
  for (int32_t singer = 0; singer < 9; ++singer) save->SetUnlockA(UnlockKind::kSingers, singer, 0);
  EXPECT_TRUE(IsModuleCategoryAvailable(*save, kExtraModuleCategory)) << "extra content needs no singer";
  EXPECT_FALSE(IsModuleCategoryAvailable(*save, 10));
  EXPECT_FALSE(IsModuleCategoryAvailable(*save, -1));
  EXPECT_FALSE(IsModuleCategoryNew(*save, -1));
}

}  // namespace
}  // namespace MyRoom
