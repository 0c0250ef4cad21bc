// The decidable rows of a module window: locked modules never, and with two
// singers the other singer's module neither, following the dressed singer.
#include "game/hub/selection/ModuleDecidable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/hub/selection/ModuleRows.h"
#include "tests/game/hub/selection/ModuleFixture.h"

namespace MyRoom {
namespace {

// Works out, without a window, which rows of a module list can be decided. Rows supplies a
// category's built-in modules in row order, and BlockOtherSingersModule writes one flag per row
// from the save, the singer count and the singer being dressed. It returns true when it wrote the
// flags and false when it left them as they were.
std::vector<int32_t> Rows(int32_t category) {
  std::vector<int32_t> modules;
  for (int32_t row = 0; row < GetModuleRowCount(category, 0); ++row) modules.push_back(GetModuleAt(category, row));
  return modules;
}

TEST(BlockOtherSingersModule, TheOtherSingersModuleFollowsTheDressedSinger) {
  // Drel's window: 75, 80, 77, 79, 81, 78, 82, 76; 78 is locked.
  const std::vector<int32_t> rows = Rows(3);
  struct Case {
    const char* name;
    int32_t first, second;
    bool dressFirst;
    std::vector<uint8_t> decidable;
  };
  // Flags stand in row order, so the first is 75, the second 80 and the sixth the locked 78, which
  // is 0 in each case.
  const Case cases[] = {
      {"first dressed: the second's 75 is blocked", 80, 75, true, {0, 1, 1, 1, 1, 0, 1, 1}},
      {"second dressed: the first's 80 is blocked, 75 is free again", 80, 75, false, {1, 0, 1, 1, 1, 0, 1, 1}},
      {"the other singer in another window blocks nothing here", 0, 75, false, {1, 1, 1, 1, 1, 0, 1, 1}},
      {"a locked module stays locked when the other wears it", 0, 78, true, {1, 1, 1, 1, 1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto save = ModuleSave({75, 80, 77, 79, 81, 82, 76, 0}, c.first, c.second);
    // Filled with 7, which is neither flag value, so a row that was not written would show.
    std::vector<uint8_t> decidable(rows.size(), 7);
    EXPECT_TRUE(BlockOtherSingersModule(*save, 3, 2, c.dressFirst, rows, decidable));
    EXPECT_EQ(decidable, c.decidable);
  }
}

TEST(BlockOtherSingersModule, OneSingerKeepsTheFilledFlags) {
  auto save = ModuleSave({75, 80}, 80, 75);
  const std::vector<int32_t> rows = Rows(3);
  std::vector<uint8_t> decidable(rows.size(), 7);
  for (int32_t singers : {0, 1}) {
    EXPECT_FALSE(BlockOtherSingersModule(*save, 3, singers, true, rows, decidable));
    EXPECT_EQ(decidable, std::vector<uint8_t>(rows.size(), 7));
    // -1 means there is no other singer to keep clear of, and IsModuleRowDecidable takes it in
    // that sense below.
    EXPECT_EQ(GetOtherSingersModule(*save, singers, true), -1);
  }
  EXPECT_TRUE(IsModuleRowDecidable(*save, 3, 75, -1)) << "alone, the module the absent second wears can be worn";
  EXPECT_FALSE(IsModuleRowDecidable(*save, 3, 77, -1));
}

TEST(BlockOtherSingersModule, ExtraContentRowsNeedOnlyAModuleId) {
  // Rows: items 0, 4, 300 (past the module ids) and 9.
  const std::vector<int32_t> rows = {ExtraModuleId(0), ExtraModuleId(4), ExtraModuleId(300), ExtraModuleId(9)};
  // 110 is 106 + 4, so the first singer wears the item in row 1. No module is unlocked, which
  // extra content does not need.
  auto save = ModuleSave({}, 110, 0);
  std::vector<uint8_t> decidable(rows.size(), 7);
  EXPECT_TRUE(BlockOtherSingersModule(*save, kExtraModuleCategory, 2, false, rows, decidable));
  EXPECT_EQ(decidable, (std::vector<uint8_t>{1, 0, 0, 1})) << "the first singer wears item 4";
  // Now the second singer's 0 is the one to avoid. It is a built-in module and matches no row
  // here, so row 1 opens again, while row 2 stays closed for want of an id.
  EXPECT_TRUE(BlockOtherSingersModule(*save, kExtraModuleCategory, 2, true, rows, decidable));
  EXPECT_EQ(decidable, (std::vector<uint8_t>{1, 1, 0, 1}));

  // Two flags for four rows: the shorter length limits the writing.
  std::vector<uint8_t> shorter(2, 7);
  EXPECT_TRUE(BlockOtherSingersModule(*save, kExtraModuleCategory, 2, true, rows, shorter));
  EXPECT_EQ(shorter, (std::vector<uint8_t>{1, 1})) << "nothing is written past the flags";
  EXPECT_FALSE(IsModuleRowDecidable(*save, 0, 110, -1)) << "a singer window holds built-in modules only";
  EXPECT_FALSE(IsModuleRowDecidable(*save, kExtraModuleCategory, 362, -1));
}

}  // namespace
}  // namespace MyRoom
