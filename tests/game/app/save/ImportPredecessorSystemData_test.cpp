#include "game/app/save/ImportPredecessorSystemData.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/app/save/CKr1SystemSave.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/SaveKeys.h"
#include "tests/game/app/save/SaveUtilityFixture.h"

namespace {

// Writes the predecessor's system save "KRUA00011MAIN00" with bits 122..174
// of its first set, as the predecessor title would have.
void WritePredecessorFixture() {
  CKr1SystemRecord record;
  for (int32_t bit = 122; bit <= 174; ++bit) record.SetFirstSetBit(bit);
  SceUtilitySavedataParam p{};
  p.base.size = sizeof p;
  p.mode = PSP_UTILITY_SAVEDATA_AUTOSAVE;
  std::strcpy(p.gameName, "KRUA00011");
  std::strcpy(p.saveName, "MAIN00");
  std::strcpy(p.fileName, "SECURE.BIN");
  std::memcpy(p.key, kSaveKeyP, sizeof p.key);
  p.dataBuf = &record;
  p.dataBufSize = p.dataSize = sizeof record;
  ASSERT_EQ(sceUtilitySavedataInitStart(&p), 0);
  for (int i = 0; i < 10 && sceUtilitySavedataGetStatus() != PSP_UTILITY_DIALOG_NONE; ++i) {
    sceUtilitySavedataUpdate(1);
    sceUtilitySavedataShutdownStart();
  }
  ASSERT_EQ(p.base.result, 0);
}

class ImportPredecessorTest : public save_test::SaveUtilityTest {};

TEST_F(ImportPredecessorTest, ImportingTheFixtureOwnsItsModulesAndAddsTheBonusEachTime) {
  WritePredecessorFixture();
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

  ImportPredecessorSystemData(save, record);
  EXPECT_EQ(save.GetPoints(), 10000u);
  EXPECT_EQ(save.GetTotalPoints(), 10000u);
}

TEST(PredecessorModuleTest, MapsEveryIndexOfItsTable) {
  struct Case {
    int32_t index, module;
  };
  const Case cases[] = {{0, 0},   {1, 100},  {2, 97},  {3, 1},   {39, 37}, {40, 61}, {41, 69},
                        {42, 75}, {43, 103}, {44, 90}, {45, 83}, {46, 38}, {47, 39}, {48, 62},
                        {49, 70}, {50, 76},  {51, 91}, {52, 84}, {53, 0},  {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(PredecessorModule(c.index), c.module) << c.index;
}

}  // namespace
