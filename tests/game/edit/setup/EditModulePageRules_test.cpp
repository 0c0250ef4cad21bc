// The module page's costs and its list rows: a second singer's module must
// fit with the second copy of every motion.
#include "game/edit/setup/EditModulePageRules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "game/app/BuiltInCatalogues.h"
#include "game/app/CKruEditData.h"
#include "game/app/ModuleCost.h"

namespace {

class EditModulePageRulesTest : public testing::Test {
 protected:
  void SetUp() override {
    edit->GetEventList()->ResetWithDefaults(false);
    int32_t* slots = edit->GetSlotTable();
    for (int32_t i = 0; i < 72; ++i) slots[i] = -1;
    // Motions of 1400 and 500 (S = 1900) and a stage of 900.
    slots[kEditMotionSlotFirst] = UserMotion(0, 1400);
    slots[kEditMotionSlotFirst + 1] = UserMotion(1, 500);
    stage::StageCatalogueRow& stageRow = edit->GetUserRows().stages[0];
    std::strcpy(stageRow.name, "S");
    stageRow.cost = 900;
    slots[kEditStageSlotFirst] = stage::kBuiltInStageCount;
  }
  int32_t UserMotion(int32_t row, int32_t cost) {
    stage::MotionCatalogueRow& motion = edit->GetUserRows().motions[row];
    std::strcpy(motion.name, "M");
    motion.cost = cost;
    return stage::kBuiltInMotionCount + row;
  }
  // The page's test for `module` as the second singer's.
  bool Affordable(int32_t module) {
    return IsModuleAffordable(edit->RemainingCapacity(), SecondSingerCost(*edit), MotionSlotCostSum(*edit),
                              EditModuleCost(*edit, module));
  }
  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
};

TEST_F(EditModulePageRulesTest, TheSecondSingersCostIsItsModuleAndTheMotionsOnceMore) {
  EXPECT_EQ(MotionSlotCostSum(*edit), 1900);
  EXPECT_EQ(SecondSingerCost(*edit), 0) << "one singer";
  edit->SetSingerModule(1, 70);
  EXPECT_EQ(SecondSingerCost(*edit), 1900 + 1161);
  // An extra module takes its row's cost; an id past the extra modules
  // counts as no second singer.
  EditExtraModuleRow& row = edit->GetChart().extraModules[3];
  std::strcpy(row.name, "X");
  row.itemNumber = 7;
  row.cost = 1234;
  edit->SetSingerModule(1, 106 + 7);
  EXPECT_EQ(SecondSingerCost(*edit), 1900 + 1234);
  edit->SetSingerModule(1, 362);
  EXPECT_EQ(SecondSingerCost(*edit), 0);
  EXPECT_EQ(EditModuleCost(*edit, -1), 0);
  EXPECT_EQ(EditModuleCost(*edit, 106 + 8), 0) << "no row";
}

// Whatever the second slot holds, a module is affordable exactly when the
// edit with it as the second singer keeps a capacity of 0 or more: 58
// (1444) does not fit, 70 (1161) does.
TEST_F(EditModulePageRulesTest, AModuleIsAffordableExactlyWhenTheEditWithItKeepsCapacity) {
  EXPECT_FALSE(Affordable(58));
  EXPECT_TRUE(Affordable(70));
  for (int32_t second : {-1, 70, 0}) {
    edit->SetSingerModule(1, second);
    for (int32_t module = 0; module < kEditBuiltInModules; ++module) {
      const bool affordable = Affordable(module);
      const int32_t before = edit->GetSingerModule(1);
      edit->SetSingerModule(1, module);
      EXPECT_EQ(affordable, edit->RemainingCapacity() >= 0) << "second " << second << " module " << module;
      edit->SetSingerModule(1, before);
    }
  }
}

TEST(EditModulePageRules, RowsOfUncollectedUnaffordableAndCurrentModules) {
  const struct {
    int32_t slot, module, current;
    bool collected, affordable;
    ModuleRowState state;  // named, decidable, previewable, marked
  } cases[] = {
      {0, 5, 0, true, false, {true, true, true, false}},    // slot 0 knows no budget
      {1, 5, 0, true, false, {true, false, false, false}},  // greyed
      {1, 5, 0, true, true, {true, true, true, false}},
      {1, 5, 5, true, true, {true, false, true, true}},      // the current one
      {0, 5, 0, false, true, {false, false, false, false}},  // the placeholder
      {1, 5, 5, false, true, {false, false, false, true}},
  };
  for (const auto& c : cases) {
    const ModuleRowState s = DescribeModuleRow(c.slot, c.module, c.current, c.collected, c.affordable);
    SCOPED_TRACE(testing::Message() << c.slot << " " << c.module << " " << c.collected << c.affordable);
    EXPECT_EQ(s.named, c.state.named);
    EXPECT_EQ(s.decidable, c.state.decidable);
    EXPECT_EQ(s.previewable, c.state.previewable);
    EXPECT_EQ(s.marked, c.state.marked);
  }
  EXPECT_EQ(ModuleAtListRow(0), 0);
  EXPECT_EQ(ModuleAtListRow(105), 105);
  EXPECT_EQ(ModuleAtListRow(106), -1);
  EXPECT_EQ(ModuleAtListRow(-1), -1);
}

}  // namespace
