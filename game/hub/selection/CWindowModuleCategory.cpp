/*
 * Supplies the module category list's column data and row icons to the window code that calls
 * these overrides. The column info carries function pointers for the label, availability and new
 * mark, each working from the category number it is given. Icons go through the shared scroll list
 * instead.
 */
#include "game/hub/selection/CWindowModuleCategory.h"

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/hub/selection/CWindowModule.h"
#include "game/hub/selection/ModuleRows.h"
#include "game/ui/CUiScrollList.h"

namespace MyRoom {
namespace {

// No row carries the mark.
constexpr int32_t kNoMark = 255;

bool CategoryAvailable(const CKruSaveData& save, int32_t category) { return IsModuleCategoryAvailable(save, category); }
bool CategoryNew(const CKruSaveData& save, int32_t category) { return IsModuleCategoryNew(save, category); }

}  // namespace

const char* GetModuleCategoryText(int32_t category) {
  if (category == kExtraModuleCategory) return GetExtraModulesLabel();
  return GetModuleSingerName(category);
}

const char* CWindowModuleCategory::GetColumnTitle(int32_t /*column*/) { return nullptr; }

void CWindowModuleCategory::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  // Starting from defaults keeps a field not set below from carrying over a value of the caller's
  // earlier use.
  info = Window::tagColumnInfo{};
  info.text = &GetModuleCategoryText;
  info.available = &CategoryAvailable;
  info.highlighted = &CategoryNew;
  info.itemCount = kModuleCategoryCount;
  info.current = kNoMark;
  info.squarePerItem = 1;
  info.percentShown = 1;
}

float CWindowModuleCategory::GetColumnExtra(int32_t /*column*/) { return GetGameData().GetSaveData().ModulePercent(); }

// singerCount starts at 0, so SQUARE stays without reaction until the owner sets a count.
uint8_t CWindowModuleCategory::GetSquareReact(int32_t, int32_t, uint8_t) { return singerCount != 0 ? 1 : 0; }
uint8_t CWindowModuleCategory::GetSquareAllowed(int32_t, int32_t, uint8_t) { return 1; }

void CWindowModuleCategory::OnItemAvailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row,
                                            int32_t source) {
  // The icon is chosen by the category in `source` but placed by `row`, on the shared scroll list
  // rather than the list passed in.
  ui::GetScrollList().SetRowIcon(row, GetModuleRowIcon(source));
}

void CWindowModuleCategory::OnItemUnavailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row,
                                              int32_t /*source*/) {
  ui::GetScrollList().SetRowIcon(row, kModuleUnavailableIcon);
}

}  // namespace MyRoom
