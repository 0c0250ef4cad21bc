/*
 * Carries what the predecessor's record unlocked into the current save, then adds a fixed bonus.
 * The news flag is read before any unlock and written to flag byte 5 near the end, so that byte
 * keeps the earlier value.
 */
#include "game/app/save/ImportPredecessorSystemData.h"

#include "game/app/save/ContentTables.h"

namespace {

constexpr int32_t kFirstModuleBit = 122;
constexpr int32_t kLastModuleBit = 174;
constexpr int32_t kBonusLayoutType = 13;

}  // namespace

void ImportPredecessorSystemData(CKruSaveData& save, const CKr1SystemRecord& record) {
  const uint8_t news = save.GetNewsFlag();
  for (int32_t bit = kFirstModuleBit; bit <= kLastModuleBit; ++bit) {
    if (!record.TestFirstSetBit(bit)) continue;
    // The module map counts from 0, so bit 130 asks for entry 8.
    const int32_t module = PredecessorModule(bit - kFirstModuleBit);
    save.SetUnlockA(UnlockKind::kModules, module, 1);
    save.SetUnlockB(UnlockKind::kModules, module, 1);
    save.SetUnlockC(UnlockKind::kModules, module, 1);
    // A singer is set only in unlock set A, unlike the module itself.
    save.SetUnlockA(UnlockKind::kSingers, ModuleSinger(module), 1);
  }
  save.AddPoints(kPredecessorBonusPoints);
  save.AddTotalPoints(kPredecessorBonusPoints);
  save.SetUnlockA(UnlockKind::kLayoutTypes, kBonusLayoutType, 1);
  save.SetUnlockB(UnlockKind::kLayoutTypes, kBonusLayoutType, 1);
  save.SetUnlockC(UnlockKind::kLayoutTypes, kBonusLayoutType, 1);
  save.SetLayoutTypeCount(kBonusLayoutType, 1);
  save.SetFlagByte(5, news);
  save.SetFlagByte(2, 1);
}
