/*
 * Turns the per-good tests on the save record into list rows, and row decisions into purchases.
 * BuildCatalogueLists packs the listed goods of each category with their states,
 * DecideCatalogueRow picks the mode that follows a decision, and PurchaseCatalogueGood carries out
 * a confirmed one. The last two read the save record afresh and not the lists.
 */
#include "game/hub/scenes/CatalogueLists.h"

#include "game/app/CGameData.h"
#include "game/app/CatalogueGoods.h"

namespace hub {

CatalogueState GetCatalogueState(const CKruSaveData& save, int32_t category, int32_t candidate) {
  // Offered is tested first, so a good that is both known and offered counts as offered.
  if (app::IsCatalogueOffered(save, category, candidate)) return kCatalogueOffered;
  return app::IsCatalogueKnown(save, category, candidate) ? kCatalogueKnown : kCatalogueUnknown;
}

void BuildCatalogueLists(const CKruSaveData& save, CatalogueLists& lists) {
  for (int32_t category = 0; category < app::kCatalogueCategories; ++category) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < app::kCatalogueSlots; ++slot) {
      lists.ids[category][slot] = -1;
      lists.states[category][slot] = kCatalogueUnknown;
    }
    for (int32_t candidate = 0; candidate < app::GetCatalogueCandidateCount(category); ++candidate) {
      if (!app::IsCatalogueListed(save, category, candidate)) continue;
      // Rows are packed without gaps, so a row number is not a candidate number: with candidates 0
      // and 3 listed, row 1 holds 3.
      lists.ids[category][count] = static_cast<int16_t>(candidate);
      lists.states[category][count] = GetCatalogueState(save, category, candidate);
      ++count;
    }
    lists.counts[category] = count;
  }
  app::RefillCatalogueSnapshot(save);
}

CatalogueDecision DecideCatalogueRow(CKruSaveData& save, int32_t category, int32_t candidate) {
  CatalogueDecision decision = {false, false, kCatalogueBrowsing};
  if (GetCatalogueState(save, category, candidate) != kCatalogueOffered) return decision;
  decision.decidable = true;
  if (app::IsCatalogueNew(save, category, candidate)) {
    app::ClearCatalogueNew(save, category, candidate);
    decision.markCleared = true;
  }
  // Stock comes before points, so a sold-out good reports that even when the points are short.
  if (app::IsCatalogueSoldOut(save, category, candidate)) {
    decision.mode = kCatalogueSoldOut;
  } else if (save.GetPoints() < static_cast<uint32_t>(app::GetCataloguePrice(category, candidate))) {
    decision.mode = kCatalogueShortOfPoints;
  } else {
    decision.mode = kCatalogueConfirm;
  }
  return decision;
}

bool PurchaseCatalogueGood(CGameData& data, int32_t category, int32_t candidate) {
  CKruSaveData& save = data.GetSaveData();
  const int32_t price = app::GetCataloguePrice(category, candidate);
  // Repeats the tests of DecideCatalogueRow, so the purchase does not depend on an earlier
  // decision.
  if (!app::IsCatalogueOffered(save, category, candidate) || app::IsCatalogueSoldOut(save, category, candidate) ||
      save.GetPoints() < static_cast<uint32_t>(price)) {
    return false;
  }
  save.AddPoints(-static_cast<int64_t>(price));
  app::BuyCatalogueGood(data, category, candidate);
  return true;
}

}  // namespace hub
