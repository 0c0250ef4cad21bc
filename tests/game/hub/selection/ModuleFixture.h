// A save record for the module tests: no module unlocked and none new,
// every singer available unless a test says otherwise, and a chosen pair of
// saved modules.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"

namespace MyRoom {

inline std::unique_ptr<CKruSaveData> ModuleSave(std::initializer_list<int32_t> owned, int32_t first = 0,
                                                int32_t second = 75) {
  auto save = std::make_unique<CKruSaveData>();
  for (int32_t module = 0; module < kBuiltInModules; ++module) {
    save->SetUnlockA(UnlockKind::kModules, module, 0);
    save->SetNewMarkA(UnlockKind::kModules, module, 0);
  }
  for (int32_t singer = 0; singer < 9; ++singer) save->SetUnlockA(UnlockKind::kSingers, singer, 1);
  for (int32_t module : owned) save->SetUnlockA(UnlockKind::kModules, module, 1);
  for (int32_t module : owned) save->SetNewMarkA(UnlockKind::kModules, module, 0);
  save->SetFirstSelection(first, save->GetFirstSelectionEntry());
  save->SetSecondSelection(second, save->GetSecondSelectionEntry());
  return save;
}

}  // namespace MyRoom
