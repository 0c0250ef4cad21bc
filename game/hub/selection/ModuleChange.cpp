/*
 * Works out and stores which module each of the two singers wears. PlanModuleChange only reads the
 * save and returns the new pair, which StoreModulePair can then write; the two fallback functions
 * compute and store in one go. ChooseSecondModule keeps the pair distinct, its flags deciding
 * which side moves.
 */
#include "game/hub/selection/ModuleChange.h"

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/hub/core/HubSharedOps.h"

namespace MyRoom {

int32_t GetWornModule(const CKruSaveData& save, int32_t singerCount, bool dressFirst) {
  return singerCount == 2 && !dressFirst ? save.GetSecondSelectionId() : save.GetFirstSelectionId();
}

int32_t GetWornModuleCharacter(const CKruSaveData& save, int32_t module) {
  if (module >= 0 && module < kBuiltInModules) return ModuleSinger(module);
  return GetEntryCharacter(save.GetFirstSelectionEntry());
}

ModuleChange PlanModuleChange(const CKruSaveData& save, int32_t singerCount, bool dressFirst, int32_t module,
                              int32_t character) {
  const bool dressSecond = singerCount == 2 && !dressFirst;
  const int32_t worn = GetWornModule(save, singerCount, dressFirst);
  ModuleChange change{module, save.GetFirstSelectionId(), save.GetSecondSelectionId(), 0, 0};
  // Putting on the worn module leaves the pair as saved and both flags 0.
  if (module == worn) return change;
  (dressSecond ? change.second : change.first) = module;
  // If the second singer takes 75 while the first wears it, the first moves to 0.
  ChooseSecondModule(change.first, change.second, singerCount == 2, dressSecond);
  change.started = 1;
  // The save still holds the old selection here, so the worn module's character can be read from
  // it.
  change.characterChanges = character != GetWornModuleCharacter(save, worn) ? 1 : 0;
  return change;
}

void StoreModulePair(CKruSaveData& save, int32_t first, int32_t second) {
  // The setter takes id and entry together, so the current entry is passed back to keep it.
  save.SetFirstSelection(first, save.GetFirstSelectionEntry());
  save.SetSecondSelection(second, save.GetSecondSelectionEntry());
}

int32_t FallBackDressedModule(CKruSaveData& save, int32_t singerCount, bool dressFirst) {
  const bool dressSecond = singerCount == 2 && !dressFirst;
  int32_t first = dressSecond ? save.GetFirstSelectionId() : kDefaultFirstModule;
  int32_t second = dressSecond ? kDefaultSecondModule : save.GetSecondSelectionId();
  // Both flags move the first module, otherwise the second moves: the one of
  // the singer being reloaded, or with one singer the absent second's.
  const bool firstGivesWay = singerCount == 2 && dressFirst;
  // With two singers and the first reloaded, a second singer wearing 0 keeps it and the first gets
  // 75. With the second reloaded and the first on 75, the second gets 0.
  ChooseSecondModule(first, second, firstGivesWay, firstGivesWay);
  StoreModulePair(save, first, second);
  return dressSecond ? second : first;
}

int32_t FallBackSecondModule(CKruSaveData& save) {
  int32_t first = save.GetFirstSelectionId();
  int32_t second = kDefaultSecondModule;
  // The false flag makes the second module move on a clash, so the first singer's choice stays.
  ChooseSecondModule(first, second, false, true);
  StoreModulePair(save, first, second);
  return second;
}

}  // namespace MyRoom
