/*
 * Decides which module rows can be chosen, so that two singers never pick the same module.
 * BlockOtherSingersModule finds the other singer's module once and tests each row against it.
 */
#include "game/hub/selection/ModuleDecidable.h"

#include <algorithm>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/hub/selection/ModuleRows.h"

namespace MyRoom {

bool IsModuleRowDecidable(const CKruSaveData& save, int32_t category, int32_t rowModule, int32_t otherModule) {
  if (rowModule < 0 || rowModule == otherModule) return false;
  // Extra-content modules need only an id in range; ownership is not asked.
  if (category == kExtraModuleCategory) return rowModule >= kExtraModuleBase && rowModule <= kLastExtraModule;
  // The bound comes first so that ownership is asked only for built-in ids.
  return rowModule < kBuiltInModules && save.IsModuleOwned(rowModule);
}

int32_t GetOtherSingersModule(const CKruSaveData& save, int32_t singerCount, bool dressFirst) {
  if (singerCount != 2) return -1;
  return dressFirst ? save.GetSecondSelectionId() : save.GetFirstSelectionId();
}

bool BlockOtherSingersModule(const CKruSaveData& save, int32_t category, int32_t singerCount, bool dressFirst,
                             std::span<const int32_t> rowModules, std::span<uint8_t> decidable) {
  // With one singer the flags in `decidable` are left untouched.
  if (singerCount != 2) return false;
  const int32_t other = GetOtherSingersModule(save, singerCount, dressFirst);
  // The shorter span sets the limit, so neither is overrun.
  const size_t rows = std::min(rowModules.size(), decidable.size());
  for (size_t row = 0; row < rows; ++row)
    decidable[row] = IsModuleRowDecidable(save, category, rowModules[row], other) ? 1 : 0;
  return true;
}

}  // namespace MyRoom
