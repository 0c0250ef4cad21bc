#include "game/hub/scenes/CatalogueLists.h"

#include "game/app/CGameData.h"
#include "game/app/CatalogueGoods.h"

namespace hub {

using namespace app;

CatalogueState GetCatalogueState(const CKruSaveData& save, int32_t category, int32_t candidate) {
  if (IsCatalogueOffered(save, category, candidate)) return kCatalogueOffered;
  return IsCatalogueKnown(save, category, candidate) ? kCatalogueKnown : kCatalogueUnknown;
}

void BuildCatalogueLists(const CKruSaveData& save, CatalogueLists& lists) {
  for (int32_t category = 0; category < app::kCatalogueCategories; ++category) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < app::kCatalogueSlots; ++slot) {
      lists.ids[category][slot] = -1;
      lists.states[category][slot] = kCatalogueUnknown;
    }
    for (int32_t candidate = 0; candidate < app::GetCatalogueCandidateCount(category); ++candidate) {
      if (!IsCatalogueListed(save, category, candidate)) continue;
      lists.ids[category][count] = static_cast<int16_t>(candidate);
      lists.states[category][count] = GetCatalogueState(save, category, candidate);
      ++count;
    }
    lists.counts[category] = count;
  }
  RefillCatalogueSnapshot(save);
}

CatalogueDecision DecideCatalogueRow(CKruSaveData& save, int32_t category, int32_t candidate) {
  CatalogueDecision decision = {false, false, kCatalogueBrowsing};
  if (GetCatalogueState(save, category, candidate) != kCatalogueOffered) return decision;
  decision.decidable = true;
  if (IsCatalogueNew(save, category, candidate)) {
    ClearCatalogueNew(save, category, candidate);
    decision.markCleared = true;
  }
  if (IsCatalogueSoldOut(save, category, candidate)) {
    decision.mode = kCatalogueSoldOut;
  } else if (save.GetPoints() < static_cast<uint32_t>(GetCataloguePrice(category, candidate))) {
    decision.mode = kCatalogueShortOfPoints;
  } else {
    decision.mode = kCatalogueConfirm;
  }
  return decision;
}

bool PurchaseCatalogueGood(CGameData& data, int32_t category, int32_t candidate) {
  CKruSaveData& save = data.GetSaveData();
  const int32_t price = GetCataloguePrice(category, candidate);
  if (!IsCatalogueOffered(save, category, candidate) || IsCatalogueSoldOut(save, category, candidate) ||
      save.GetPoints() < static_cast<uint32_t>(price)) {
    return false;
  }
  save.AddPoints(-static_cast<int64_t>(price));
  BuyCatalogueGood(data, category, candidate);
  return true;
}

}  // namespace hub
