/*
 * Finds the rows of worn modules by a linear search that takes the first match. ResolveWornModules
 * settles the ids, then MarkWornModules rewrites the tick flags and updates the save record's new
 * bits.
 */
#include "game/hub/selection/ModuleWornRow.h"

#include <algorithm>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"

namespace MyRoom {
namespace {

// The row holding `module`, -1 for none (and for module -1).
int32_t RowOf(std::span<const int32_t> rows, int32_t module) {
  // Rows without a module id also hold -1, so a search for -1 would tick one of them.
  if (module < 0) return -1;
  const auto found = std::find(rows.begin(), rows.end(), module);
  return found == rows.end() ? -1 : static_cast<int32_t>(found - rows.begin());
}

void Tick(CKruSaveData& save, std::span<const int32_t> rowModules, int32_t module, std::span<uint8_t> ticked) {
  const int32_t row = RowOf(rowModules, module);
  // `ticked` may be shorter than the row list; a module whose row falls past it gets no tick and
  // keeps its new bit.
  if (row < 0 || row >= static_cast<int32_t>(ticked.size())) return;
  ticked[row] = 1;
  if (module < kBuiltInModules) save.SetNewMarkA(UnlockKind::kModules, module, 0);
}

}  // namespace

WornModules ResolveWornModules(const CKruSaveData& save, int32_t first, int32_t second, int32_t singerCount) {
  WornModules worn{first == -1 ? save.GetFirstSelectionId() : first, -1};
  if (singerCount == 2) worn.second = second == -1 ? save.GetSecondSelectionId() : second;
  return worn;
}

void MarkWornModules(CKruSaveData& save, std::span<const int32_t> rowModules, WornModules worn,
                     std::span<uint8_t> ticked) {
  std::fill(ticked.begin(), ticked.end(), uint8_t{0});
  Tick(save, rowModules, worn.first, ticked);
  Tick(save, rowModules, worn.second, ticked);
}

int32_t FindWornRow(std::span<const int32_t> rowValues, int32_t firstModule) {
  // A missing module gives -1, which becomes row 0.
  return std::max(RowOf(rowValues, firstModule), 0);
}

}  // namespace MyRoom
