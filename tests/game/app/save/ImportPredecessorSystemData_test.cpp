/*
 * Runs the import end to end: a predecessor save is written to the sandboxed memory stick, loaded
 * through its own save class into a record, and that record is imported into the game's save data.
 * The checks then cover unlocks, points and flags, and a separate test covers the table from
 * predecessor index to module.
 */
#include "game/app/save/ImportPredecessorSystemData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/app/save/CKr1SystemSave.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/SaveKeys.h"
#include "tests/game/app/save/PredecessorSave.h"
#include "tests/game/app/save/SaveUtilityFixture.h"

namespace {

class ImportPredecessorTest : public save_test::SaveUtilityTest {};

TEST_F(ImportPredecessorTest, ImportingTheFixtureOwnsItsModulesAndAddsTheBonusEachTime) {
  // Bits 122 to 174 are 53 bits, one for each index 0 to 52 of the module table, so index 42 is
  // bit 164 and must give module 75.
  save_test::WritePredecessorSave(122, 174);
  CKr1SystemSave load;
  CKr1SystemRecord record;
  load.SetData(&record, sizeof record);
  ASSERT_EQ(RunOperation(load, CTovPspSave::kListLoad), CTovPspSave::kClassOk);
  EXPECT_TRUE(record.TestFirstSetBit(122));
  EXPECT_FALSE(record.TestFirstSetBit(121));

  CKruSaveData& save = GetGameData().GetSaveData();
  save.SetFlagByte(5, 0);
  ImportPredecessorSystemData(save, record);
  for (int32_t module : {0, 100, 97, 1, 37, 61, 69, 75, 103, 90, 83, 38, 39, 62, 70, 76, 91, 84}) {
    SCOPED_TRACE(module);
    EXPECT_TRUE(save.TestUnlockA(UnlockKind::kModules, module));
    EXPECT_TRUE(save.TestUnlockB(UnlockKind::kModules, module));
    EXPECT_TRUE(save.TestUnlockC(UnlockKind::kModules, module));
    EXPECT_TRUE(save.TestUnlockA(UnlockKind::kSingers, ModuleSinger(module)));
  }
  EXPECT_FALSE(save.TestUnlockA(UnlockKind::kModules, 40)) << "index 42 maps to 75, not 40";
  EXPECT_EQ(save.GetPoints(), 5000u);
  EXPECT_EQ(save.GetTotalPoints(), 5000u);
  EXPECT_TRUE(save.TestUnlockA(UnlockKind::kLayoutTypes, 13));
  EXPECT_TRUE(save.TestUnlockB(UnlockKind::kLayoutTypes, 13));
  EXPECT_TRUE(save.TestUnlockC(UnlockKind::kLayoutTypes, 13));
  EXPECT_EQ(save.GetOwnedCount(UnlockKind::kLayoutTypes, 13), 1);
  EXPECT_EQ(save.GetNewsFlag(), 0) << "the news flag is kept";
  EXPECT_EQ(save.GetFlagByte(2), 1);

  // The bonus does not depend on anything being newly unlocked: the same record adds another 5000
  // to both totals.
  ImportPredecessorSystemData(save, record);
  EXPECT_EQ(save.GetPoints(), 10000u);
  EXPECT_EQ(save.GetTotalPoints(), 10000u);
}

TEST(PredecessorModuleTest, MapsEveryIndexOfItsTable) {
  struct Case {
    int32_t index, module;
  };
  // Indices outside 0 to 52 answer 0, which is also the module of index 0, so the answer alone
  // cannot tell a bad index from the first one.
  const Case cases[] = {{0, 0},   {1, 100},  {2, 97},  {3, 1},   {39, 37}, {40, 61}, {41, 69},
                        {42, 75}, {43, 103}, {44, 90}, {45, 83}, {46, 38}, {47, 39}, {48, 62},
                        {49, 70}, {50, 76},  {51, 91}, {52, 84}, {53, 0},  {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(PredecessorModule(c.index), c.module) << c.index;
}

}  // namespace
