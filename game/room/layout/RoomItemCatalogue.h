// The catalogue of room items: three kinds, each bound to a kind of
// placement surface, with a built-in table per kind (model file, footprint
// size kind, fire effects). An item id at or above its kind's built-in
// count names extra content: entry id - count of the kind's extra-content
// category. Every lookup answers a neutral value outside its tables.
#pragma once

#include <cstdint>

#include "game/app/save/UnlockKinds.h"

namespace LumisongRoom {

// Item kinds: 1 floor items, 2 shelf items, 3 wall items.
inline constexpr int32_t kItemKindFirst = 1;
inline constexpr int32_t kItemKindLast = 3;
// Item ids of extra content run from the built-in count up to the count
// plus this many (the extra-content catalogue's item numbers).
inline constexpr int32_t kExtraItemNumbers = 255;
// Footprints: size kinds 0 to 6.
inline constexpr int32_t kSizeKindCount = 7;

constexpr bool IsItemKind(int32_t kind) { return kind >= kItemKindFirst && kind <= kItemKindLast; }
// Built-in items of a kind: 14, 51, 49; 0 outside 1-3.
int32_t GetBuiltInItemCount(int32_t kind);
// Every id a slot of the kind may hold: built-in and extra content.
bool IsItemIdInTable(int32_t kind, int32_t id);
// True for an id of the kind's extra-content range.
bool IsExtraItem(int32_t kind, int32_t id);
// The extra-content entry id of an extra item (id - count); -1 otherwise.
int32_t GetExtraItemIndex(int32_t kind, int32_t id);
// The extra-content category of the kind's extra items: 5, 6, 7; 0 outside.
int32_t GetExtraItemCategory(int32_t kind);
// The model file of a built-in item: 2493, 2556 or 2507 + id; -1 for any
// other (extra items read theirs from the extra content).
int32_t GetItemModelFile(int32_t kind, int32_t id);
// The footprint size kind of a built-in item; 0 for any other (extra items
// carry theirs in their list entry and in the saved slot).
int32_t GetItemSizeKind(int32_t kind, int32_t id);
// Fire variant of an item: 1 for kind 2 id 2 (one fire), 2 for kind 3 id 18
// (two fires), 0 for every other.
int32_t GetItemFireVariant(int32_t kind, int32_t id);

// The fire sub-models of a fire variant: how many, and the model nodes
// that carry them.
struct ItemSubModelSet {
  int32_t count;
  const char* names[2];
};
// Variant 0 (and any outside 0-2): no sub-models, names null.
const ItemSubModelSet& GetItemSubModelSet(int32_t fireVariant);

// Footprint in cells of size kind 0-6: (1, 1), (1, 2), (2, 1), (2, 2),
// (3, 1), (3, 2), (3, 3); (0, 0) outside.
struct ItemFootprint {
  int32_t columns;
  int32_t rows;
};
ItemFootprint GetSizeKindFootprint(int32_t sizeKind);
// The size kind of a footprint; 0 for a pair no size kind has.
int32_t GetFootprintSizeKind(int32_t columns, int32_t rows);

// Surface kinds: 4 and 5 walls, 6 the shelf, 7 floors.
// The surface kind of an item kind: 1 -> 7, 2 -> 6, 3 -> 4; 0 otherwise.
int32_t GetSurfaceKindOfItemKind(int32_t kind);
// The item kind of a surface kind is GetKindPlacementGroup
// (game/room/support/VRSingerQueries.h).

// The save record's kind whose owned counts and obtained bits the item
// kind keeps: 1 layout types, 2 room items, 3 second room items. False
// outside 1-3.
bool GetItemUnlockKind(int32_t kind, UnlockKind& out);

}  // namespace LumisongRoom
