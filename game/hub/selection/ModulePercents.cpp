/*
 * Counts the singer's modules that the save record reports as owned and turns that count into a
 * percentage of the singer's total.
 */
#include "game/hub/selection/ModulePercents.h"

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/SaveBits.h"

namespace MyRoom {

float GetSingerModulePercent(const CKruSaveData& save, int32_t category) {
  const int32_t count = SingerModuleCount(category);
  int32_t owned = 0;
  for (int32_t n = 0; n < count; ++n) owned += save.IsModuleOwned(SingerModuleAt(category, n)) ? 1 : 0;
  return Percent(owned, count);
}

}  // namespace MyRoom
