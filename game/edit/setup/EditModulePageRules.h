// The singer module page's rules without its windows: what a module costs
// the edit, whether the edit can afford it as the second singer's, and how
// each row of the module list behaves. The page (EditModulePage*.cpp)
// builds its list from these.
#pragma once

#include <cstdint>

class CKruEditData;
class CKruSaveData;

inline constexpr int32_t kEditBuiltInModules = 106;
// Module ids 106..361 are extra-content modules; anything else is none.
inline constexpr int32_t kEditLastModule = 361;

// The module at position `row` of the module lists' order; -1 outside
// 0..105. The lists go by id, one singer's modules after another.
int32_t ModuleAtListRow(int32_t row);

// A module's capacity cost: a built-in module's from its table, an extra
// module's from its row in the chart (0 when no row has its id); 0 for
// none.
int64_t EditModuleCost(const CKruEditData& edit, int32_t module);
// S: the catalogue costs of the edit's filled motion slots, once each.
int64_t MotionSlotCostSum(CKruEditData& edit);
// C: what the second singer takes now: 0 while slot 1 is empty (or holds
// no module id), else S + its module's cost.
int64_t SecondSingerCost(CKruEditData& edit);
// Whether `cost` fits as the second singer's module: remaining capacity + C
// - S - cost >= 0, so that the module and the second copy of every motion
// fit what the edit keeps besides.
bool IsModuleAffordable(int64_t remaining, int64_t secondCost, int64_t motionCosts, int64_t cost);

// How a row of the module list behaves.
struct ModuleRowState {
  bool named;  // its name shows; else the placeholder
  bool decidable;
  bool previewable;
  bool marked;  // the slot's current module
};
// Built-in module `module` on singer slot `slot`'s list: an uncollected
// module shows the placeholder and can be neither decided nor previewed;
// the current one is marked and not decidable; on slot 1 an unaffordable
// one is neither decidable nor previewable.
ModuleRowState DescribeModuleRow(int32_t slot, int32_t module, int32_t current, bool collected, bool affordable);

// Whether the player has collected built-in module `module`.
bool IsModuleCollected(const CKruSaveData& save, int32_t module);
