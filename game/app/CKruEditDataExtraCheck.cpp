// Before an edit loads its resources, every slot naming extra content must
// still find its item on the stick; what is gone leaves the edit here.
#include "game/app/CKruEditData.h"

namespace {

enum CheckStep : int32_t {
  kCheckStart = 0,
  kCheckReadMotions = 1,
  kCheckMotions = 2,
  kCheckReadHandItems = 3,
  kCheckHandItems = 4,
  kCheckReadStages = 5,
  kCheckStages = 6,
  kCheckReadEffects = 7,
  kCheckEffects = 8,
  kCheckReadModules = 9,
  kCheckModules = 10,
};

// The built-in stage an edit falls back on when its last stage is gone.
constexpr int32_t kFallbackStage = 80;

struct SlotRange {
  int32_t first;
  int32_t count;
};
// Slot ranges by extra table (modules are the two module words).
constexpr SlotRange kRanges[kExtraTableCount - 1] = {{kEditMotionSlotFirst, kEditMotionSlotCount},
                                                     {kEditHandItemSlotFirst, kEditHandItemSlotCount},
                                                     {kEditStageSlotFirst, kEditStageSlotCount},
                                                     {kEditEffectSlotFirst, kEditEffectSlotCount}};

bool IsExtraId(int32_t t, int32_t id) { return id >= ExtraTableBase(t); }

// Whether the scan read an item whose extra id in table `t` is `id`.
bool IsPresent(const ExtraContentScan& scan, int32_t t, int32_t id) {
  for (int32_t i = 0; i < scan.entryCount && i < ExtraContentScan::kEntries; ++i)
    if (scan.entries[i].itemNumber + ExtraTableBase(t) == id) return true;
  return false;
}

}  // namespace

int32_t CKruEditData::CheckExtraContent() {
  int32_t* slots = chart_.slots;
  const int32_t step = extraCheckStep_;
  switch (step) {
    case kCheckStart:
      extraRepaired_ = 0;
      for (int32_t t = 0; t < kExtraTableCount - 1; ++t) {
        extraCheckBytes_[t] = 0;
        for (int32_t i = 0; i < kRanges[t].count; ++i)
          if (IsExtraId(t, slots[kRanges[t].first + i])) extraCheckBytes_[t] = 1;
      }
      extraCheckBytes_[kExtraModules] =
          IsExtraId(kExtraModules, chart_.modules[0]) || IsExtraId(kExtraModules, chart_.modules[1]) ? 1 : 0;
      extraCheckStep_ = kCheckReadMotions;
      return 0;
    case kCheckReadMotions:
    case kCheckReadHandItems:
    case kCheckReadStages:
    case kCheckReadEffects:
    case kCheckReadModules: {
      const int32_t t = (step - 1) / 2;
      if (extraCheckBytes_[t] && !LoadExtraRows(extraScan_, t, *this)) return 0;
      extraCheckStep_ = step + 1;
      return 0;
    }
    case kCheckMotions:
    case kCheckHandItems:
    case kCheckEffects: {
      const int32_t t = (step - 2) / 2;
      const SlotRange range = kRanges[t];
      bool changed = false;
      for (int32_t i = 0; i < range.count; ++i) {
        int32_t& id = slots[range.first + i];
        if (!extraCheckBytes_[t] || !IsExtraId(t, id) || IsPresent(extraScan_, t, id)) continue;
        id = -1;
        if (t == kExtraMotions) {
          RewriteResourceRefs(*this, 2, i, 0);
          RewriteResourceRefs(*this, 9, i, 0);
        } else if (t == kExtraHandItems) {
          RewriteResourceRefs(*this, 20, i, -1);
          RewriteResourceRefs(*this, 21, i, -1);
        } else {
          RewriteResourceRefs(*this, kEventStageEffect, i, -1);
        }
        changed = true;
      }
      if (changed) {
        extraRepaired_ = 1;
        if (t == kExtraMotions)
          slotTidier_.CompactMotionSlots(*this);
        else if (t == kExtraHandItems)
          slotTidier_.CompactHandItemSlots(*this);
        else
          slotTidier_.CompactEffectSlots(*this);
      }
      extraCheckStep_ = step + 1;
      return 0;
    }
    case kCheckStages: {
      int32_t kept = -1;
      for (int32_t i = 0; i < kEditStageSlotCount && kept < 0; ++i)
        if (slots[i] >= 0 && !IsExtraId(kExtraStages, slots[i])) kept = i;
      bool changed = false;
      for (int32_t i = 0; i < kEditStageSlotCount; ++i) {
        int32_t& id = slots[kEditStageSlotFirst + i];
        if (!extraCheckBytes_[kExtraStages] || !IsExtraId(kExtraStages, id) || IsPresent(extraScan_, kExtraStages, id))
          continue;
        if (kept < 0) {
          // The edit keeps a stage: this slot's events now show the fallback.
          id = kFallbackStage;
          kept = i;
        } else {
          RewriteResourceRefs(*this, kEventStageSet, i + 1, kept + 1);
          id = -1;
        }
        changed = true;
      }
      if (changed) {
        extraRepaired_ = 1;
        slotTidier_.CompactStageSlots(*this);
      }
      extraCheckStep_ = kCheckReadEffects;
      return 0;
    }
    case kCheckModules:
      // Both singers are looked at: a missing first module must not keep a
      // missing second one in the edit.
      for (int32_t singer = 0; singer < 2 && extraCheckBytes_[kExtraModules]; ++singer) {
        const int32_t id = chart_.modules[singer];
        if (!IsExtraId(kExtraModules, id) || IsPresent(extraScan_, kExtraModules, id)) continue;
        SetSingerModule(singer, 0);
        extraRepaired_ = 1;
      }
      [[fallthrough]];
    default:
      extraCheckStep_ = kCheckStart;
      return 1;
  }
}
