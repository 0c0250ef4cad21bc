// The goods of the catalogue: its fifteen categories, what each sells (its
// candidates, their prices, the save record's kind that keeps their flags)
// and what buying one does. A good is named by (category, candidate): the
// candidate's position in its category, which the pictures, descriptions
// and the entry snapshot index too. Every lookup answers a neutral value
// (0, false, no change) for a pair outside the table. The room's layout
// editor and present task read the same flags, so they sit on this floor.
#pragma once

#include <cstdint>

#include "game/app/save/CKruSaveData.h"

class CGameData;

namespace app {

// Groups: the entries of the catalogue's first menu.
inline constexpr int32_t kCatalogueGroups = 4;
// Owned counts of stocked goods stop here: sold out.
inline constexpr int32_t kCatalogueStockLimit = 9;

// The first-menu group of a category; -1 outside 0 to 14.
int32_t GetCatalogueGroup(int32_t category);
// Stocked goods (categories 0 to 3) are sold up to nine times; the others
// once.
bool IsCatalogueStocked(int32_t category);
// The save record's id of a good: the candidate itself, for the module
// categories 6 to 14 the module at the candidate's place in the singer's
// module order; -1 outside the table.
int32_t GetCatalogueSaveId(int32_t category, int32_t candidate);
// The price in points; 0 (not sold) outside the table.
int32_t GetCataloguePrice(int32_t category, int32_t candidate);
// Listed when the price is above 0 and, for the module categories 7 to 14,
// the singer is unlocked (category-enable bit 1 to 8).
bool IsCatalogueListed(const CKruSaveData& save, int32_t category, int32_t candidate);

// The save record's catalogue flags of a good.
bool IsCatalogueOffered(const CKruSaveData& save, int32_t category, int32_t candidate);
bool IsCatalogueNew(const CKruSaveData& save, int32_t category, int32_t candidate);
bool IsCatalogueKnown(const CKruSaveData& save, int32_t category, int32_t candidate);
void ClearCatalogueNew(CKruSaveData& save, int32_t category, int32_t candidate);
// How many are owned: the stock counter 0 to 9 of a stocked good, else 0
// or 1 (the feature or module flag).
int32_t GetCatalogueOwnedCount(const CKruSaveData& save, int32_t category, int32_t candidate);
// The snapshot's owned flag: the obtained bit of a room item, any stock of
// category 3, the feature or module flag of the others.
bool IsCatalogueOwned(const CKruSaveData& save, int32_t category, int32_t candidate);
// Nine owned of a stocked good; owned at all of the others.
bool IsCatalogueSoldOut(const CKruSaveData& save, int32_t category, int32_t candidate);

// Gives the good (not the points): room items through the game data's
// unlock and one more in stock (at most nine); category 3 one more in stock;
// categories 4 and 5 the feature's unlock; modules the module's unlock.
void BuyCatalogueGood(CGameData& data, int32_t category, int32_t candidate);

// The entry snapshot (CatalogueItems.h) refilled: the owned and offered
// flags of every candidate of every category as the save record holds them
// now. The catalogue, the layout editor and the present task each refill it
// when they start.
void RefillCatalogueSnapshot(const CKruSaveData& save);

}  // namespace app
