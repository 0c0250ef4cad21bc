// A room with items: a singer's saved layout for tests that load, show or
// place room items. Every item kind and surface group is there, the two
// fire items among them, and one present slot; the floor items stand on
// cells inside the generated room. The models are the generated disc's
// (tools/discgen/KruRoomItems.h).
#pragma once

#include <cstdint>
#include <iterator>

#include "game/app/save/CKruSaveData.h"
#include "game/room/layout/RoomItemCatalogue.h"

namespace room_test {

struct TestRoomItem {
  int32_t slot;
  int32_t kind;
  int32_t id;
  uint8_t x, y, surface;
};

inline constexpr TestRoomItem kTestRoomItems[] = {
    {0, 1, 0, 4, 0, 5},   // floor item 0 (2 x 2) on floor 5, clear of the armchair
    {1, 1, 2, 0, 0, 4},   // floor item 2 (2 x 2) on floor 4
    {2, 2, 2, 0, 0, 3},   // the shelf candle: one fire
    {3, 3, 18, 1, 0, 0},  // the wall sconce: two fires
    {4, 3, 37, 0, 0, 1},  // wall item 37 (3 x 3) on back wall 1
    {5, 2, 5, 3, 0, 3},   // shelf item 5 (2 x 1)
    {9, 2, 0, 0, 0, 0},   // a present slot
};
inline constexpr int32_t kTestRoomItemCount = static_cast<int32_t>(std::size(kTestRoomItems));

// `singer`'s slots: the items above, every other slot empty.
inline void PlaceTestRoomItems(CKruSaveData& save, int32_t singer) {
  for (int32_t slot = 0; slot < kRoomSlotsPerSinger; ++slot) {
    if (SaveRoomSlot* saved = save.GetRoomSlot(singer, slot)) saved->Reset();
  }
  for (const TestRoomItem& item : kTestRoomItems) {
    SaveRoomSlot* saved = save.GetRoomSlot(singer, item.slot);
    if (saved == nullptr) continue;
    saved->first = item.kind;
    saved->second = item.id;
    saved->bytes[0] = item.x;
    saved->bytes[1] = item.y;
    saved->bytes[2] = item.surface;
    saved->bytes[3] = static_cast<uint8_t>(LumisongRoom::GetItemSizeKind(item.kind, item.id));
  }
}

// Slot `slot` of `singer` holds extra-content floor item `entry` (kind 1,
// id 14 + entry) on floor 4: an item the disc does not have.
inline void PlaceExtraRoomItem(CKruSaveData& save, int32_t singer, int32_t slot, int32_t entry) {
  SaveRoomSlot* saved = save.GetRoomSlot(singer, slot);
  if (saved == nullptr) return;
  saved->first = 1;
  saved->second = LumisongRoom::GetBuiltInItemCount(1) + entry;
  saved->bytes[0] = 4;
  saved->bytes[1] = 0;
  saved->bytes[2] = 4;
  saved->bytes[3] = 0;
}

}  // namespace room_test
