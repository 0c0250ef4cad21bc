// Unlock operations and play results as the game data applies them to its
// save record. Each answers its first writer's result (1: a bit or record
// became set or cleared for the first time).
#pragma once

#include <cstdint>

#include "game/app/save/CKruSaveData.h"

// The two notes the game data keeps beside its save record.
struct SaveNotes {
  uint8_t songNews = 0;    // a song became owned
  uint8_t firstClear = 0;  // a play result cleared a record for the first time
};

// A, B and C sets / B and C sets of a kind.
int32_t UnlockKindAll(CKruSaveData& save, UnlockKind kind, int32_t id, int32_t value);
int32_t OfferKind(CKruSaveData& save, UnlockKind kind, int32_t id, int32_t value);

inline int32_t UnlockModule(CKruSaveData& save, int32_t id, int32_t value) {
  return UnlockKindAll(save, UnlockKind::kModules, id, value);
}
inline int32_t OfferModule(CKruSaveData& save, int32_t id, int32_t value) {
  return OfferKind(save, UnlockKind::kModules, id, value);
}
// The nine-entry kind (the singers' rooms), the layout categories (themes),
// the layout types and the room items.
inline int32_t UnlockNineKind(CKruSaveData& save, int32_t id, int32_t value) {
  return UnlockKindAll(save, UnlockKind::kNineKind, id, value);
}
inline int32_t OfferNineKind(CKruSaveData& save, int32_t id, int32_t value) {
  return OfferKind(save, UnlockKind::kNineKind, id, value);
}
inline int32_t UnlockLayoutCategory(CKruSaveData& save, int32_t id, int32_t value) {
  return UnlockKindAll(save, UnlockKind::kLayoutCategories, id, value);
}
inline int32_t OfferLayoutCategory(CKruSaveData& save, int32_t id, int32_t value) {
  return OfferKind(save, UnlockKind::kLayoutCategories, id, value);
}
inline int32_t UnlockLayoutType(CKruSaveData& save, int32_t id, int32_t value) {
  return UnlockKindAll(save, UnlockKind::kLayoutTypes, id, value);
}
inline int32_t OfferLayoutType(CKruSaveData& save, int32_t id, int32_t value) {
  return OfferKind(save, UnlockKind::kLayoutTypes, id, value);
}
inline int32_t UnlockRoomItem(CKruSaveData& save, int32_t id, int32_t value) {
  return UnlockKindAll(save, UnlockKind::kRoomItems, id, value);
}
inline int32_t OfferRoomItem(CKruSaveData& save, int32_t id, int32_t value) {
  return OfferKind(save, UnlockKind::kRoomItems, id, value);
}
// Second room items 37..48 also set collection entry id + 158.
int32_t UnlockSecondRoomItem(CKruSaveData& save, int32_t id, int32_t value);
int32_t OfferSecondRoomItem(CKruSaveData& save, int32_t id, int32_t value);
// A song newly owned sets the notes' song news.
int32_t UnlockSong(CKruSaveData& save, SaveNotes& notes, int32_t id, int32_t value);
int32_t UnlockCollection(CKruSaveData& save, int32_t id, int32_t value);
// 1 when any entry first..last became set.
int32_t UnlockCollectionRange(CKruSaveData& save, int32_t first, int32_t last, int32_t value);
int32_t Unlock103Kind(CKruSaveData& save, int32_t id, int32_t value);

// Books one play: counters A (and B for an alternative play) of the slot's
// difficulty record, the singer's counters, and the own card's rates. The
// singer is the module's for built-in modules, else the first selection's
// (used only when it is 0..8). A first clear sets the notes' first clear.
int32_t RecordResult(CKruSaveData& save, SaveNotes& notes, int32_t module, int32_t slot, int32_t difficulty,
                     int32_t rank, int32_t alternative, int32_t amount);
