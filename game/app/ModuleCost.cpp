/*
 * Reads a module's cost from the built-in rows after checking the id.
 */
#include "game/app/ModuleCost.h"

#include "game/app/BuiltInSongRows.h"

int32_t GetModuleCost(int32_t module) {
  if (module < 0 || module >= stage::kBuiltInModuleCount) return 0;
  return stage::kBuiltInModuleRows[module].cost;
}
