// A singer's saved item slots as the room reads them into its item
// records. The slots come from the memory stick: a slot whose item kind is
// not 1-3, whose id is below -1 or past its kind's table, or (placed slots
// 0-7) whose surface is above 7 or size kind above 6 reads as an empty slot.
#pragma once

#include <cstdint>

#include "game/room/layout/RoomPlacement.h"
#include "game/room/layout/tagDerivedItemInfo.h"

class CKruSaveData;
struct SaveRoomSlot;

namespace LumisongRoom {

// A slot's values; id -1 empty (then kind 1 and the bytes 0).
struct SavedItem {
  int32_t kind;
  int32_t id;
  int32_t x;
  int32_t y;
  int32_t surface;
  int32_t sizeKind;
};

// Slot `slotIndex` (0-10) as read: the stored values, or an empty slot
// when they are not usable (see above). Slots 8-10 keep no place, so only
// their kind and id are read.
SavedItem ReadSavedItem(const SaveRoomSlot& slot, int32_t slotIndex);

// The record of a read slot: empty for an empty slot; else the item id,
// the kind word of the item kind's surface and the fire variant, and for
// slots 0-7 the cell, the surface as placement, the surface's kind word (a
// wall item on wall 1 or 2 gets 5) and the footprint of the size kind.
void LoadItemRecord(const SavedItem& item, int32_t slotIndex, tagDerivedItemInfo& record);
// All eleven records from `singer`'s saved slots (empty for a singer
// outside 0-8). The models are not touched.
void LoadItemRecords(CKruSaveData& save, int32_t singer, tagDerivedItemInfo (&records)[kItemRecordCount]);

// A record into its slot: an empty record (item id -1) as an empty slot
// (kind 1, id -1, every byte 0); a used one as the item kind of its kind
// word (walls 3, the shelf 2, floors 1), the id, x, y, its surface (0 for
// a record without one: slots 8-10) and the size kind of its footprint.
void StoreItemRecord(const tagItemInfo& record, SaveRoomSlot& slot);
// All eleven records into `singer`'s slots (nothing for a singer outside
// 0-8).
void StoreItemRecords(CKruSaveData& save, int32_t singer, const tagDerivedItemInfo (&records)[kItemRecordCount]);

// Where a placed record's model stands (see GetItemModelPosition) at
// `height`, and its rotation. False, nothing written, for a record without
// a surface (empty, or slots 8-10).
bool GetItemRecordPlacement(const tagItemInfo& record, float height, PlacementVec& position, PlacementVec& rotation);

// Every usable item of `singer`'s saved slots goes back to the owned stock
// (its built-in owned count + 1, at most 9) and every slot is cleared: the
// room does this when an item of the layout cannot be loaded.
void ReturnSavedItemsToStock(CKruSaveData& save, int32_t singer);

}  // namespace LumisongRoom
