/*
 * Looks up goods named by (category, candidate) and carries out their purchase. Lookups that read
 * a price or a flag first turn the pair into a save id; a negative id ends the call with the
 * neutral value, and that test also guards the later indexing of the category table. The table row
 * then picks the price function, the flag kind or the unlock to run. The snapshot refill walks the
 * whole table through the same lookups and stores the results in shared storage, from which the
 * picture lookup reads the offered flags.
 */
#include "game/app/CatalogueGoods.h"

#include <iterator>

#include "game/app/CGameData.h"
#include "game/app/CatalogueItems.h"
#include "game/app/save/ContentTables.h"

namespace app {

namespace {

// Selects both the price function and the purchase action. Rows may share a value: categories 6 to
// 14 are all kModule and are told apart by their position and enable bit.
enum class Sale : uint8_t { kLayoutType, kRoomItem, kSecondRoomItem, kStock, kRoom, kTheme, kModule };

// Per category: its group, how it is sold, the save kind of its flags and
// the category-enable bit it waits for (-1 none).
struct CategoryRow {
  int8_t group;
  Sale sale;
  UnlockKind kind;
  int8_t enableBit;
};
constexpr CategoryRow kCategories[] = {
    {2, Sale::kLayoutType, UnlockKind::kLayoutTypes, -1},
    {2, Sale::kRoomItem, UnlockKind::kRoomItems, -1},
    {2, Sale::kSecondRoomItem, UnlockKind::kSecondRoomItems, -1},
    {3, Sale::kStock, UnlockKind::kSixKind, -1},
    {1, Sale::kRoom, UnlockKind::kNineKind, -1},
    {1, Sale::kTheme, UnlockKind::kLayoutCategories, -1},
    {0, Sale::kModule, UnlockKind::kModules, -1},
    {0, Sale::kModule, UnlockKind::kModules, 1},
    {0, Sale::kModule, UnlockKind::kModules, 2},
    {0, Sale::kModule, UnlockKind::kModules, 3},
    {0, Sale::kModule, UnlockKind::kModules, 4},
    {0, Sale::kModule, UnlockKind::kModules, 5},
    {0, Sale::kModule, UnlockKind::kModules, 6},
    {0, Sale::kModule, UnlockKind::kModules, 7},
    {0, Sale::kModule, UnlockKind::kModules, 8},
};
static_assert(std::size(kCategories) == kCatalogueCategories, "categories 0 to 14");
// Subtracted from a category to get the first argument of SingerModuleAt: category 6 gives 0,
// category 14 gives 8.
constexpr int32_t kFirstModuleCategory = 6;

bool InTable(int32_t category, int32_t candidate) {
  // A category out of range has a candidate count of 0, so this comparison rejects it too,
  // whatever the candidate.
  return candidate >= 0 && candidate < GetCatalogueCandidateCount(category);
}

}  // namespace

int32_t GetCatalogueGroup(int32_t category) {
  return category >= 0 && category < kCatalogueCategories ? kCategories[category].group : -1;
}

// The range must match the rows whose purchase reaches AddOwnedCount, since the owned count and
// the sold-out limit rely on it to choose the counter.
bool IsCatalogueStocked(int32_t category) { return category >= 0 && category <= 3; }

int32_t GetCatalogueSaveId(int32_t category, int32_t candidate) {
  if (!InTable(category, candidate)) return -1;
  if (kCategories[category].sale != Sale::kModule) return candidate;
  // Category 9, candidate 2 asks for place 2 in order 3. The module id found there, not the
  // candidate, then selects price and flags.
  return SingerModuleAt(category - kFirstModuleCategory, candidate);
}

int32_t GetCataloguePrice(int32_t category, int32_t candidate) {
  const int32_t id = GetCatalogueSaveId(category, candidate);
  if (id < 0) return 0;
  switch (kCategories[category].sale) {
    case Sale::kLayoutType:
      return LayoutTypePrice(id);
    case Sale::kRoomItem:
      return RoomItemPrice(id);
    case Sale::kSecondRoomItem:
      return SecondRoomItemPrice(id);
    case Sale::kStock:
      return SixKindPrice(id);
    case Sale::kRoom:
      return SingerPrice(id);
    case Sale::kTheme:
      return LayoutCategoryPrice(id);
    case Sale::kModule:
      return ModulePrice(id);
  }
  return 0;
}

bool IsCatalogueListed(const CKruSaveData& save, int32_t category, int32_t candidate) {
  // Has to come first: a pair outside the table has price 0 and leaves here, before its category
  // is used as an index.
  if (GetCataloguePrice(category, candidate) <= 0) return false;
  const int32_t bit = kCategories[category].enableBit;
  return bit < 0 || save.TestUnlockA(UnlockKind::kSingers, bit) != 0;
}

bool IsCatalogueOffered(const CKruSaveData& save, int32_t category, int32_t candidate) {
  const int32_t id = GetCatalogueSaveId(category, candidate);
  return id >= 0 && save.TestUnlockB(kCategories[category].kind, id) != 0;
}

bool IsCatalogueNew(const CKruSaveData& save, int32_t category, int32_t candidate) {
  const int32_t id = GetCatalogueSaveId(category, candidate);
  return id >= 0 && save.IsNewB(kCategories[category].kind, id) != 0;
}

bool IsCatalogueKnown(const CKruSaveData& save, int32_t category, int32_t candidate) {
  const int32_t id = GetCatalogueSaveId(category, candidate);
  return id >= 0 && save.TestUnlockC(kCategories[category].kind, id) != 0;
}

void ClearCatalogueNew(CKruSaveData& save, int32_t category, int32_t candidate) {
  const int32_t id = GetCatalogueSaveId(category, candidate);
  if (id >= 0) save.SetNewMarkB(kCategories[category].kind, id, 0);
}

int32_t GetCatalogueOwnedCount(const CKruSaveData& save, int32_t category, int32_t candidate) {
  const int32_t id = GetCatalogueSaveId(category, candidate);
  if (id < 0) return 0;
  const UnlockKind kind = kCategories[category].kind;
  return IsCatalogueStocked(category) ? save.GetOwnedCount(kind, id) : (save.TestUnlockA(kind, id) != 0 ? 1 : 0);
}

bool IsCatalogueOwned(const CKruSaveData& save, int32_t category, int32_t candidate) {
  const int32_t id = GetCatalogueSaveId(category, candidate);
  if (id < 0) return false;
  const CategoryRow& row = kCategories[category];
  // Categories 0 to 2 are judged by their flag here although their count comes from the counter;
  // only category 3 asks the counter.
  return row.sale == Sale::kStock ? save.GetOwnedCount(row.kind, id) > 0 : save.TestUnlockA(row.kind, id) != 0;
}

bool IsCatalogueSoldOut(const CKruSaveData& save, int32_t category, int32_t candidate) {
  if (!InTable(category, candidate)) return false;
  // With 8 owned a stocked good is still for sale, with 9 it is sold out; the others are sold out
  // at 1.
  const int32_t limit = IsCatalogueStocked(category) ? kCatalogueStockLimit : 1;
  return GetCatalogueOwnedCount(save, category, candidate) >= limit;
}

// Tests only that the pair names a good; price, listing and sold-out state are left to the caller.
void BuyCatalogueGood(CGameData& data, int32_t category, int32_t candidate) {
  const int32_t id = GetCatalogueSaveId(category, candidate);
  if (id < 0) return;
  const CategoryRow& row = kCategories[category];
  switch (row.sale) {
    case Sale::kLayoutType:
      data.OpenItemA(id);
      break;
    case Sale::kRoomItem:
      data.OpenItemB(id);
      break;
    case Sale::kSecondRoomItem:
      data.OpenItemC(id);
      break;
    case Sale::kStock:
      break;
    case Sale::kRoom:
      data.OpenList16(id);
      return;
    case Sale::kTheme:
      data.OpenList24(id);
      return;
    case Sale::kModule:
      data.GiveModule(id);
      return;
  }
  // Reached by categories 0 to 3 only, because the later cases return. A room item gets its unlock
  // and a counter step, category 3 the counter step alone.
  data.GetSaveData().AddOwnedCount(row.kind, id, 1);
}

void RefillCatalogueSnapshot(const CKruSaveData& save) {
  CatalogueSnapshot& snapshot = GetCatalogueSnapshot();
  // Slots past a category's candidate count stay 0 because of this reset. Counts must fit the 64
  // slots of a row; the largest is 61.
  snapshot = {};
  for (int32_t category = 0; category < kCatalogueCategories; ++category) {
    for (int32_t candidate = 0; candidate < GetCatalogueCandidateCount(category); ++candidate) {
      snapshot.owned[category][candidate] = IsCatalogueOwned(save, category, candidate) ? 1 : 0;
      snapshot.offered[category][candidate] = IsCatalogueOffered(save, category, candidate) ? 1 : 0;
    }
  }
}

}  // namespace app
