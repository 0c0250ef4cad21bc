/*
 * Gathers the texts, price and save id of one good from the goods tables and fits each text into
 * its fixed field through CopyText.
 */
#include "game/hub/scenes/CatalogueItem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/app/CatalogueGoods.h"
#include "game/hub/core/HubTexts.h"
#include "game/ui/GameTextCut.h"

namespace hub {
namespace {

constexpr int32_t kFirstModuleCategory = 6;

void CopyText(char (&field)[kCatalogueTextBytes], const char* text) {
  // A null text counts as empty, and a longer one is cut to 30 bytes to leave room for the
  // terminator.
  const size_t length = text == nullptr ? 0 : std::min(std::strlen(text), sizeof field - 1);
  if (length > 0) std::memcpy(field, text, length);
  field[length] = '\0';
  ui::CutGameText(field, kCatalogueTextBytes - 1);
}

}  // namespace

void BuildCatalogueItem(int32_t category, int32_t candidate, CatalogueItem& item) {
  const char* texts[app::kCatalogueLineCount];
  app::GetCatalogueItemLines(category, candidate, texts);
  for (int32_t line = 0; line < app::kCatalogueLineCount; ++line) CopyText(item.lines[line], texts[line]);
  item.price = app::GetCataloguePrice(category, candidate);
  const int32_t module = app::GetCatalogueSaveId(category, candidate);
  // Ids count from 0 but are shown from 1, so id 0 is labelled 1. A negative id falls through to
  // the first description line.
  if (category >= kFirstModuleCategory && module >= 0) {
    char name[kCatalogueTextBytes * 2];
    std::snprintf(name, sizeof name, "%s %d", GetHubText(kTextCatalogueModule), static_cast<int>(module + 1));
    CopyText(item.name, name);
    CopyText(item.lines[0], name);
    return;
  }
  CopyText(item.name, texts[0]);
}

}  // namespace hub
