/*
 * Prices the edit's singer modules and motion slots and turns the results into flags for a list
 * row. The motion sum feeds both SecondSingerCost and IsModuleAffordable, whose answer fits
 * DescribeModuleRow's last parameter. No state is kept here.
 */
#include "game/edit/setup/EditModulePageRules.h"

#include "game/app/CKruEditData.h"
#include "game/app/ModuleCost.h"
#include "game/app/save/CKruSaveData.h"

int32_t ModuleAtListRow(int32_t row) { return row >= 0 && row < kEditBuiltInModules ? row : -1; }

int64_t EditModuleCost(const CKruEditData& edit, int32_t module) {
  if (module < 0) return 0;
  if (module < kEditBuiltInModules) return GetModuleCost(module);
  const int32_t row = edit.FindExtraModule(module);
  return row >= 0 ? edit.GetChart().extraModules[row].cost : 0;
}

int64_t MotionSlotCostSum(CKruEditData& edit) {
  int64_t sum = 0;
  for (int32_t slot = 0; slot < kEditMotionSlotCount; ++slot) {
    if (const stage::MotionCatalogueRow* row = edit.GetMotionEntry(slot)) sum += row->cost;
  }
  return sum;
}

int64_t SecondSingerCost(CKruEditData& edit) {
  const int32_t module = edit.GetSingerModule(1);
  if (module < 0 || module > kEditLastModule) return 0;
  return MotionSlotCostSum(edit) + EditModuleCost(edit, module);
}

// The current second singer's share is given back before the candidate is charged. With remaining
// 100, motions 30 and a current module of 50, secondCost is 80, so a cost of 120 leaves 30 and
// fits.
bool IsModuleAffordable(int64_t remaining, int64_t secondCost, int64_t motionCosts, int64_t cost) {
  return remaining + secondCost - motionCosts - cost >= 0;
}

ModuleRowState DescribeModuleRow(int32_t slot, int32_t module, int32_t current, bool collected, bool affordable) {
  ModuleRowState state{collected, collected, collected, module == current};
  if (state.marked) state.decidable = false;
  // The name stays visible, since only collecting decides it.
  if (slot == 1 && !affordable) state.decidable = state.previewable = false;
  return state;
}

bool IsModuleCollected(const CKruSaveData& save, int32_t module) { return save.IsModuleOwned(module); }
