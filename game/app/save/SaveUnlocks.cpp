/*
 * Applies unlocks, offers and play results to the save record passed in, keeping no state of its
 * own. An unlock writes one value to sets A, B and C, an offer leaves set A alone, and both answer
 * with the result of the first set they write. Songs, collection entries and titles go to set A
 * only.
 */
#include "game/app/save/SaveUnlocks.h"

#include "game/app/save/ContentTables.h"
#include "game/app/save/DifficultyRecord.h"

namespace {

// Second room items that are also collection entries, and the distance.
constexpr int32_t kFirstCollectedItem = 37;
constexpr int32_t kLastCollectedItem = 48;
constexpr int32_t kCollectionOfItem = 158;

void CollectItem(CKruSaveData& save, int32_t id, int32_t value) {
  // Item 37 gives collection entry 195 and item 48 gives 206, the last of that kind's 207 entries.
  if (id >= kFirstCollectedItem && id <= kLastCollectedItem) {
    save.SetUnlockA(UnlockKind::kCollection, id + kCollectionOfItem, value);
  }
}

}  // namespace

int32_t UnlockKindAll(CKruSaveData& save, UnlockKind kind, int32_t id, int32_t value) {
  const int32_t result = save.SetUnlockA(kind, id, value);
  save.SetUnlockB(kind, id, value);
  save.SetUnlockC(kind, id, value);
  return result;
}

int32_t OfferKind(CKruSaveData& save, UnlockKind kind, int32_t id, int32_t value) {
  const int32_t result = save.SetUnlockB(kind, id, value);
  save.SetUnlockC(kind, id, value);
  return result;
}

int32_t UnlockSecondRoomItem(CKruSaveData& save, int32_t id, int32_t value) {
  const int32_t result = UnlockKindAll(save, UnlockKind::kSecondRoomItems, id, value);
  CollectItem(save, id, value);
  return result;
}

int32_t OfferSecondRoomItem(CKruSaveData& save, int32_t id, int32_t value) {
  const int32_t result = OfferKind(save, UnlockKind::kSecondRoomItems, id, value);
  // Even an offer writes the collection's set A, though the item's own set A stays as it was; the
  // collection's result is dropped.
  CollectItem(save, id, value);
  return result;
}

int32_t UnlockSong(CKruSaveData& save, SaveNotes& notes, int32_t id, int32_t value) {
  const int32_t result = save.SetUnlockA(UnlockKind::kSongs, id, value);
  if (result == 1) notes.songNews = 1;
  return result;
}

int32_t UnlockCollection(CKruSaveData& save, int32_t id, int32_t value) {
  return save.SetUnlockA(UnlockKind::kCollection, id, value);
}

int32_t UnlockCollectionRange(CKruSaveData& save, int32_t first, int32_t last, int32_t value) {
  int32_t any = 0;
  // The | keeps a 1 from any id while still writing every id; with first above last nothing is
  // written and the answer is 0.
  for (int32_t id = first; id <= last; ++id) any |= UnlockCollection(save, id, value);
  return any;
}

int32_t Unlock103Kind(CKruSaveData& save, int32_t id, int32_t value) {
  return save.SetUnlockA(UnlockKind::kTitles, id, value);
}

int32_t RecordResult(CKruSaveData& save, SaveNotes& notes, int32_t module, int32_t slot, int32_t difficulty,
                     int32_t rank, int32_t alternative, int32_t amount) {
  SaveDifficultyRecord* record = save.GetDifficulty(slot, difficulty);
  if (record == nullptr) return 0;
  const int32_t singer = module >= 0 && module < kBuiltInModules
                             ? ModuleSinger(module)
                             : CKruSaveData::GetEntrySinger(save.GetFirstSelectionEntry());
  int32_t first = AddResultA(*record, rank, amount);
  // An alternative play is booked in both counters, but its B result replaces the A result, so the
  // first-clear note then follows B alone.
  if (alternative != 0) first = AddResultB(*record, rank, amount);
  AddSingerResult(*record, singer, rank, amount);
  save.RefreshCardRates(difficulty);
  if (first == 1) notes.firstClear = 1;
  return first;
}
