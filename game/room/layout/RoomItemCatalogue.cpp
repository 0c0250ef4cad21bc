/*
 * Answers questions about an item from constant tables. Look-ups by item kind go through RowOf,
 * which gives the kind's row or null, and each caller turns null into its own neutral answer. The
 * row's count splits the ids: those below it index the built-in tables, those from it upwards are
 * extra content. Footprints and fire sub-models have separate tables, reached by the size kind and
 * fire variant that other look-ups return.
 */
#include "game/room/layout/RoomItemCatalogue.h"

#include <iterator>

namespace LumisongRoom {
namespace {

// Indexed by item id: floor item 1 has size kind 5, which is 3 columns by 2 rows.
constexpr int8_t kFloorSizeKinds[] = {3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 5};
constexpr int8_t kShelfSizeKinds[] = {0, 0, 0, 0, 0, 2, 0, 0, 2, 0, 0, 2, 0, 0, 2, 0, 2, 0, 0, 0, 2, 0, 0, 0, 0, 0,
                                      0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int8_t kWallSizeKinds[] = {3, 0, 3, 1, 1, 1, 5, 3, 3, 0, 0, 0, 2, 2, 3, 0, 5, 0, 0, 3, 3, 3, 3, 3, 3,
                                     0, 1, 0, 0, 4, 0, 0, 0, 0, 0, 0, 3, 6, 6, 5, 5, 5, 5, 5, 6, 6, 5, 5, 5};

// One row per item kind 1 to 3.
struct ItemKindRow {
  // Both the end of the built-in ids and the start of the extra ones. Saved slots store the plain
  // id, so a larger count changes what a stored id means: floor id 14 is extra entry 0 while the
  // count is 14.
  int32_t count;
  // The three ranges adjoin: 2493-2506 for kind 1, 2507-2555 for kind 3, 2556-2606 for kind 2. A
  // longer table for kind 1 or 3 would run into the next range.
  int32_t firstModelFile;
  int32_t extraCategory;
  int32_t surfaceKind;
  UnlockKind unlockKind;
  const int8_t* sizeKinds;
};
constexpr ItemKindRow kItemKinds[] = {
    {14, 2493, 5, 7, UnlockKind::kLayoutTypes, kFloorSizeKinds},
    {51, 2556, 6, 6, UnlockKind::kRoomItems, kShelfSizeKinds},
    {49, 2507, 7, 4, UnlockKind::kSecondRoomItems, kWallSizeKinds},
};
static_assert(std::size(kItemKinds) == kItemKindLast, "item kinds 1 to 3");
static_assert(std::size(kFloorSizeKinds) == 14 && std::size(kShelfSizeKinds) == 51 && std::size(kWallSizeKinds) == 49,
              "one size kind per built-in item");

// The index is the size kind kept in saved slots, so the order must not change. No pair occurs
// twice, which lets GetFootprintSizeKind turn a footprint back into the same number.
constexpr ItemFootprint kFootprints[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}};
static_assert(std::size(kFootprints) == kSizeKindCount, "size kinds 0 to 6");

constexpr ItemSubModelSet kSubModelSets[] = {
    {0, {nullptr, nullptr}}, {1, {"ef_fire01", nullptr}}, {2, {"ef_fire02", "ef_fire03"}}};

const ItemKindRow* RowOf(int32_t kind) { return IsItemKind(kind) ? &kItemKinds[kind - kItemKindFirst] : nullptr; }

bool IsBuiltIn(const ItemKindRow* row, int32_t id) { return row != nullptr && id >= 0 && id < row->count; }

}  // namespace

int32_t GetBuiltInItemCount(int32_t kind) {
  const ItemKindRow* row = RowOf(kind);
  return row != nullptr ? row->count : 0;
}

bool IsItemIdInTable(int32_t kind, int32_t id) {
  const ItemKindRow* row = RowOf(kind);
  return row != nullptr && id >= 0 && id < row->count + kExtraItemNumbers;
}

// The table test must come with the count test: an unknown kind has count 0, so id >= count alone
// would accept it. For kind 1 the extra ids are 14 to 268.
bool IsExtraItem(int32_t kind, int32_t id) { return IsItemIdInTable(kind, id) && id >= GetBuiltInItemCount(kind); }

int32_t GetExtraItemIndex(int32_t kind, int32_t id) {
  return IsExtraItem(kind, id) ? id - GetBuiltInItemCount(kind) : -1;
}

int32_t GetExtraItemCategory(int32_t kind) {
  const ItemKindRow* row = RowOf(kind);
  return row != nullptr ? row->extraCategory : 0;
}

int32_t GetItemModelFile(int32_t kind, int32_t id) {
  const ItemKindRow* row = RowOf(kind);
  return IsBuiltIn(row, id) ? row->firstModelFile + id : -1;
}

// The fallback 0 is also the valid size kind of a 1 x 1 item, so the result cannot serve as a test
// for a built-in id.
int32_t GetItemSizeKind(int32_t kind, int32_t id) {
  const ItemKindRow* row = RowOf(kind);
  return IsBuiltIn(row, id) ? row->sizeKinds[id] : 0;
}

int32_t GetItemFireVariant(int32_t kind, int32_t id) {
  if (kind == 2 && id == 2) return 1;
  if (kind == 3 && id == 18) return 2;
  return 0;
}

const ItemSubModelSet& GetItemSubModelSet(int32_t fireVariant) {
  return fireVariant >= 0 && fireVariant < static_cast<int32_t>(std::size(kSubModelSets)) ? kSubModelSets[fireVariant]
                                                                                          : kSubModelSets[0];
}

ItemFootprint GetSizeKindFootprint(int32_t sizeKind) {
  return sizeKind >= 0 && sizeKind < kSizeKindCount ? kFootprints[sizeKind] : ItemFootprint{0, 0};
}

int32_t GetFootprintSizeKind(int32_t columns, int32_t rows) {
  for (int32_t kind = 0; kind < kSizeKindCount; ++kind) {
    if (kFootprints[kind].columns == columns && kFootprints[kind].rows == rows) return kind;
  }
  return 0;
}

int32_t GetSurfaceKindOfItemKind(int32_t kind) {
  const ItemKindRow* row = RowOf(kind);
  return row != nullptr ? row->surfaceKind : 0;
}

// `out` is written only on success; after false it keeps the caller's value.
bool GetItemUnlockKind(int32_t kind, UnlockKind& out) {
  const ItemKindRow* row = RowOf(kind);
  if (row == nullptr) return false;
  out = row->unlockKind;
  return true;
}

}  // namespace LumisongRoom
