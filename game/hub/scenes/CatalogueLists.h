// The catalogue's item lists, built once per entry from the save record,
// the entry states of their rows, and what deciding a row and confirming
// a purchase do to the save record. The catalogue scene keeps the lists in
// its object; the program-wide entry snapshot is refilled with them.
#pragma once

#include <cstdint>

#include "game/app/CatalogueItems.h"
#include "game/app/save/CKruSaveData.h"

class CGameData;

namespace hub {

// A row's entry state: 0 unknown, 1 known but not offered, 2 offered (the
// only decidable state).
enum CatalogueState : int16_t { kCatalogueUnknown = 0, kCatalogueKnown = 1, kCatalogueOffered = 2 };

// Per category its listed candidates (-1 past the count) and their states.
struct CatalogueLists {
  int16_t ids[app::kCatalogueCategories][app::kCatalogueSlots];
  int16_t states[app::kCatalogueCategories][app::kCatalogueSlots];
  int32_t counts[app::kCatalogueCategories];
};

// The state of a good; 0 outside the table.
CatalogueState GetCatalogueState(const CKruSaveData& save, int32_t category, int32_t candidate);
// Every category's listed candidates in candidate order, with their states;
// then the entry snapshot refilled.
void BuildCatalogueLists(const CKruSaveData& save, CatalogueLists& lists);

// The purchase modes of the item list: browsing, the not-enough-points
// message, the purchase confirmation and the sold-out message.
enum CataloguePurchaseMode : int32_t {
  kCatalogueBrowsing = 0,
  kCatalogueShortOfPoints = 1,
  kCatalogueConfirm = 2,
  kCatalogueSoldOut = 3,
};

struct CatalogueDecision {
  bool decidable;    // false: refused at once, nothing changed
  bool markCleared;  // the new mark was cleared in the save record
  CataloguePurchaseMode mode;
};
// CIRCLE on a row: an offered good loses its new mark (also when the
// purchase is then refused), then the mode follows from the stock and the
// points: exactly the price in points is enough.
CatalogueDecision DecideCatalogueRow(CKruSaveData& save, int32_t category, int32_t candidate);
// The confirmed purchase: the price taken from the points, then the good
// given. False, with nothing changed, for a good that is not offered, sold
// out or dearer than the points.
bool PurchaseCatalogueGood(CGameData& data, int32_t category, int32_t candidate);

}  // namespace hub
