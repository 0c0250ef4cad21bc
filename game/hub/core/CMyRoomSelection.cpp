#include "game/hub/core/CMyRoomSelection.h"

#include "game/app/save/CKruSaveData.h"

namespace MyRoom {
namespace {

constexpr int32_t kCharacterCount = 9;
constexpr int32_t kVariantCount = 4;
// The entry's words: values[1] the character, values[2] the motion variant.
constexpr int32_t kCharacterWord = 1;
constexpr int32_t kVariantWord = 2;

}  // namespace

bool IsExtraEntryUsable(const SaveEntry& entry) {
  const int32_t character = entry.values[kCharacterWord];
  const int32_t variant = entry.values[kVariantWord];
  return character >= 0 && character < kCharacterCount && variant >= 0 && variant < kVariantCount;
}

void ResetMissingSelection(CKruSaveData& save) {
  SaveEntry cleared;
  cleared.Reset();
  save.SetFirstSelection(0, cleared);
  if (save.GetSecondSelectionId() == 0) save.SetSecondSelection(kDefaultSecondModule, cleared);
}

}  // namespace MyRoom
