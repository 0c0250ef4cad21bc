/*
 * Checks that an extra entry leads to singer motions, and replaces a missing first selection with
 * the default.
 */
#include "game/hub/core/CMyRoomSelection.h"

#include "game/app/save/CKruSaveData.h"

namespace MyRoom {

bool IsExtraEntryUsable(const SaveEntry& entry) {
  SingerFiles files;
  return GetSingerMotions(GetEntryCharacter(entry), GetEntryVariant(entry), files);
}

void ResetMissingSelection(CKruSaveData& save) {
  SaveEntry cleared;
  cleared.Reset();
  int32_t first = kDefaultFirstModule;
  int32_t second = save.GetSecondSelectionId();
  ChooseSecondModule(first, second, false, true);
  save.SetFirstSelection(first, cleared);
  // Storing clears the entry, so an unchanged second module is left alone.
  if (second != save.GetSecondSelectionId()) save.SetSecondSelection(second, cleared);
}

}  // namespace MyRoom
