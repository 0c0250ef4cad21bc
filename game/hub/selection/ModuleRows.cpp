/*
 * Turns a category and a row into a module, a row count or an icon, and asks the save record only
 * for unlock and new bits. Singer windows go through the singer's fixed module order, while an
 * extra-content row is its own catalogue index.
 */
#include "game/hub/selection/ModuleRows.h"

#include <algorithm>
#include <iterator>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"

namespace MyRoom {
namespace {

// Categories 0 to 9.
constexpr int32_t kRowIcons[] = {10, 11, 12, 13, 15, 14, 17, 16, 18, 20};
// GetModuleRowIcon indexes the table by category, so a category without an icon must stop the
// build.
static_assert(std::size(kRowIcons) == kModuleCategoryCount, "one icon per category");

bool IsSingerCategory(int32_t category) { return category >= 0 && category < kExtraModuleCategory; }

}  // namespace

int32_t GetModuleAt(int32_t category, int32_t row) {
  if (IsSingerCategory(category)) return SingerModuleAt(category, row);
  // This is a catalogue index, not a module id: row 4 gives 4, which ExtraModuleId would turn into
  // 110.
  if (category == kExtraModuleCategory && row >= 0 && row < kMaxExtraModuleRows) return row;
  return -1;
}

int32_t GetModuleRowCount(int32_t category, int32_t catalogueCount) {
  if (IsSingerCategory(category)) return SingerModuleCount(category);
  // A catalogue of 300 items gives 256 rows.
  if (category == kExtraModuleCategory) return std::clamp(catalogueCount, 0, kMaxExtraModuleRows);
  return 0;
}

int32_t GetModuleRowIcon(int32_t category) {
  if (category < 0 || category >= kModuleCategoryCount) return kModuleUnavailableIcon;
  return kRowIcons[category];
}

int32_t ExtraModuleId(int32_t itemNumber) {
  if (itemNumber < 0 || itemNumber >= kMaxExtraModuleRows) return -1;
  return kExtraModuleBase + itemNumber;
}

bool IsModuleCategoryAvailable(const CKruSaveData& save, int32_t category) {
  if (category == kExtraModuleCategory) return true;
  return IsSingerCategory(category) && save.IsSingerAvailable(category);
}

bool IsModuleCategoryNew(const CKruSaveData& save, int32_t category) {
  return IsSingerCategory(category) && save.AnyModuleNewForSinger(category);
}

}  // namespace MyRoom
