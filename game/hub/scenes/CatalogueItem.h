// The record the catalogue builds for the good under its cursor: the name,
// the price and the three description lines, each cut to its field.
#pragma once

#include <cstdint>

#include "game/app/CatalogueItems.h"

namespace hub {

inline constexpr int32_t kCatalogueTextBytes = 31;

struct CatalogueItem {
  char name[kCatalogueTextBytes];
  int32_t price;
  char lines[app::kCatalogueLineCount][kCatalogueTextBytes];
};

// The record of (category, candidate): the first six categories take their
// name from the item's first description line, the module categories from
// the module label text and the module's number. A pair outside the table
// gives empty texts and price 0.
void BuildCatalogueItem(int32_t category, int32_t candidate, CatalogueItem& item);

}  // namespace hub
