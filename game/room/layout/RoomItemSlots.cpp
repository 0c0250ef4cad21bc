/*
 * Carries room items between a singer's saved slots and the item records the room works on.
 * Loading passes a slot through ReadSavedItem, which replaces unusable values with an empty item,
 * and then LoadItemRecord, which derives the record's fields. Storing reverses this, folding both
 * wall kinds into item kind 3; the saved surface tells them apart on the next load.
 */
#include "game/room/layout/RoomItemSlots.h"

#include "game/app/save/CKruSaveData.h"
#include "game/room/layout/RoomItemCatalogue.h"

namespace LumisongRoom {
namespace {

constexpr SavedItem kEmptyItem{1, -1, 0, 0, 0, 0};
constexpr int32_t kWallFront = 4;
constexpr int32_t kWallBack = 5;

}  // namespace

SavedItem ReadSavedItem(const SaveRoomSlot& slot, int32_t slotIndex) {
  const int32_t kind = slot.first;
  const int32_t id = slot.second;
  if (id == -1 || !IsItemKind(kind) || !IsItemIdInTable(kind, id)) return kEmptyItem;
  // Returns before the surface and size checks, so whatever the bytes of slots 8-10 hold cannot
  // make their gift read as empty.
  if (slotIndex < 0 || slotIndex >= kPlacedItemSlots) return {kind, id, 0, 0, 0, 0};
  const SavedItem item{kind, id, slot.bytes[0], slot.bytes[1], slot.bytes[2], slot.bytes[3]};
  if (item.surface >= kPlacementSurfaceCount || item.sizeKind >= kSizeKindCount) return kEmptyItem;
  return item;
}

void LoadItemRecord(const SavedItem& item, int32_t slotIndex, tagDerivedItemInfo& record) {
  // The reset comes first because the early returns below leave the remaining fields as it set
  // them. A used record of slots 8-10 stops after the fire variant, without cell, placement or
  // footprint.
  record.ResetLayout();
  if (item.id == -1 || !IsItemKind(item.kind)) return;
  record.itemId = item.id;
  record.kindWord = GetSurfaceKindOfItemKind(item.kind);
  record.fireVariant = GetItemFireVariant(item.kind, item.id);
  const PlacementSurface* surface = GetPlacementSurface(item.surface);
  if (slotIndex < 0 || slotIndex >= kPlacedItemSlots || surface == nullptr) return;
  record.SetCell(static_cast<int8_t>(item.x), static_cast<int8_t>(item.y));
  record.placement = item.surface;
  // Both wall kinds take wall items; the surface says which wall.
  if (record.kindWord == kWallFront) record.kindWord = surface->kind == kWallBack ? kWallBack : kWallFront;
  const ItemFootprint footprint = GetSizeKindFootprint(item.sizeKind);
  record.columns = static_cast<uint8_t>(footprint.columns);
  record.rows = static_cast<uint8_t>(footprint.rows);
}

void LoadItemRecords(CKruSaveData& save, int32_t singer, tagDerivedItemInfo (&records)[kItemRecordCount]) {
  for (int32_t slot = 0; slot < kItemRecordCount; ++slot) {
    const SaveRoomSlot* saved = save.GetRoomSlot(singer, slot);
    // A missing slot is loaded as an empty item rather than skipped, so no record keeps values
    // from an earlier load.
    LoadItemRecord(saved != nullptr ? ReadSavedItem(*saved, slot) : kEmptyItem, slot, records[slot]);
  }
}

void StoreItemRecord(const tagItemInfo& record, SaveRoomSlot& slot) {
  slot.Reset();
  if (record.IsEmpty()) return;
  slot.first = record.kindWord == kWallFront || record.kindWord == kWallBack ? 3 : record.kindWord == 6 ? 2 : 1;
  slot.second = record.itemId;
  slot.bytes[0] = static_cast<uint8_t>(record.x);
  slot.bytes[1] = static_cast<uint8_t>(record.y);
  // A placement of -1 cast to a byte would become 255, which ReadSavedItem rejects as a surface in
  // slots 0-7.
  slot.bytes[2] = static_cast<uint8_t>(record.placement < 0 ? 0 : record.placement);
  // The footprint is saved as its size kind, so 3 x 2 becomes 5 and loads as 3 x 2 again. A
  // footprint of 0 x 0 matches no entry and is saved as 0.
  slot.bytes[3] = static_cast<uint8_t>(GetFootprintSizeKind(record.columns, record.rows));
}

void StoreItemRecords(CKruSaveData& save, int32_t singer, const tagDerivedItemInfo (&records)[kItemRecordCount]) {
  for (int32_t slot = 0; slot < kItemRecordCount; ++slot) {
    if (SaveRoomSlot* saved = save.GetRoomSlot(singer, slot)) StoreItemRecord(records[slot], *saved);
  }
}

bool GetItemRecordPlacement(const tagItemInfo& record, float height, PlacementVec& position, PlacementVec& rotation) {
  const PlacementSurface* surface = GetPlacementSurface(record.placement);
  if (record.IsEmpty() || surface == nullptr) return false;
  position = GetItemModelPosition(*surface, record.x, record.y, record.columns, record.rows, height);
  rotation = GetItemModelRotation(*surface);
  return true;
}

void ReturnSavedItemsToStock(CKruSaveData& save, int32_t singer) {
  for (int32_t slot = 0; slot < kItemRecordCount; ++slot) {
    SaveRoomSlot* saved = save.GetRoomSlot(singer, slot);
    if (saved == nullptr) return;
    // The item must be read before the reset below wipes the slot. A slot with unusable values
    // reads as empty, so it is cleared without adding to the stock.
    const SavedItem item = ReadSavedItem(*saved, slot);
    UnlockKind kind{};
    if (item.id != -1 && GetItemUnlockKind(item.kind, kind)) save.AddOwnedCount(kind, item.id, 1);
    saved->Reset();
  }
}

}  // namespace LumisongRoom
