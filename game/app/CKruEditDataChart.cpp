// The chart area's defaults and its header fields.
#include <cstring>

#include "game/app/CKruEditData.h"

namespace {

// The two module words come first and the slot table follows, so word 5 is slots[3].
constexpr int32_t kSettingWords = 2 + kEditSlotTableSize;
// Module ids from here address the extra-module rows.
constexpr int32_t kBuiltInModules = 106;

}  // namespace

// The memset has to come first, or it would wipe the defaults written after it; -1 then goes where
// 0 would name a real entry.
void CKruEditData::ClearChart() {
  std::memset(&chart_, 0, sizeof(chart_));
  chart_.events.Reset();
  for (int32_t& id : chart_.events.textIds) id = -1;
  ClearTempos();
  ClearTimeSignatures();
  chart_.songLength = kEditMeasures;
  chart_.modules[0] = 0;
  chart_.modules[1] = -1;
  for (int32_t& slot : chart_.slots) slot = -1;
  chart_.slots[kEditMotionSlotFirst] = 0;
  chart_.slots[kEditHitSoundSetEntry] = 0;
  chart_.moduleProportions = 1;
  chart_.bonusStart = -1;
  chart_.bonusEnd = -1;
}

// An index out of range answers 0, which a valid word can hold too.
int32_t CKruEditData::GetSettingWord(int32_t i) const {
  if (i < 0 || i >= kSettingWords) return 0;
  return i < 2 ? chart_.modules[i] : chart_.slots[i - 2];
}

int32_t CKruEditData::GetFreeEventWords() const { return chart_.events.freeWords - kEditReserveWords; }

float CKruEditData::GetPreroll() const { return songId_ == kUserSong ? chart_.preroll : 0.0f; }

void CKruEditData::SetHitSoundSet(int32_t i, int32_t value) {
  // Every caller passes 0: the set is setting word 52.
  if (i == 0) chart_.slots[kEditHitSoundSetEntry] = value;
}

void CKruEditData::SetBonusRange(int32_t startSlot, int32_t endSlot) {
  chart_.bonusStart = startSlot;
  chart_.bonusEnd = endSlot;
}

// Extra ids are item numbers shifted up by 106, so id 108 looks for item number 2. Rows with an
// empty name are passed over, and the first match wins.
int32_t CKruEditData::FindExtraModule(int32_t id) const {
  if (id < kBuiltInModules) return -1;
  for (int32_t i = 0; i < stage::kUserCatalogueRows; ++i) {
    const EditExtraModuleRow& row = chart_.extraModules[i];
    if (row.name[0] != '\0' && row.itemNumber == id - kBuiltInModules) return i;
  }
  return -1;
}
