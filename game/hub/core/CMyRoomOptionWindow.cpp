/*
 * Supplies the options column with its texts, icons and value marks. The column reads its texts
 * through a static function, so the label buffers reach it through one file-wide pointer that must
 * be published before labels can show. The marks are worked out from the save record, not from the
 * labels, so a changed value needs both refreshed.
 */
#include "game/hub/core/CMyRoomOptionWindow.h"

#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

constexpr int32_t kNoMarkedValue = 255;

// The labels of the options state now open; the column's text function
// has no window to ask.
char (*gLabels)[kOptionLabelBytes] = nullptr;

}  // namespace

CWindowOption::CWindowOption() : CWindowBase(kWindowId, 1) {}

// Only the pointer is kept, so text rewritten in the buffers is seen at the next GetLabel call. It
// must be replaced or set to null before the buffers are destroyed.
void CWindowOption::PublishLabels(char (*labels)[kOptionLabelBytes]) { gLabels = labels; }

const char* CWindowOption::GetLabel(int32_t item) {
  if (item == kOptionSystemData) return GetSystemDataLabel();
  if (item < 0 || item >= kOptionValueItems || gLabels == nullptr) return "";
  return gLabels[item];
}

void CWindowOption::RefreshMarks(ui::CUiListMenu* list, const CKruSaveData& save) {
  if (list == nullptr) return;
  for (int32_t item = 0; item < kOptionValueItems; ++item) {
    list->SetItemMark(item, GetOptionMark(GetOptionValue(save, item), GetOptionDefault(item)));
  }
}

const char* CWindowOption::GetColumnTitle(int32_t /*column*/) { return nullptr; }

void CWindowOption::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = Window::tagColumnInfo{};
  info.text = &CWindowOption::GetLabel;
  info.itemCount = GetOptionItemCount(GetGameData().GetSaveData());
  info.current = kNoMarkedValue;
}

void CWindowOption::OnItemAvailable(ui::CUiListMenu* list, int32_t /*column*/, int32_t row, int32_t source) {
  // Icons follow the item number: item 0 gets 37 and item 4 gets 41.
  ui::GetScrollList().SetRowIcon(row, kFirstIcon + source);
  if (list == nullptr) return;
  // Items 0 to 3 do not react to decide; item 4 keeps its reaction.
  if (source < kOptionValueItems) list->SetDecideReact(row, 0);
  RefreshMarks(list, GetGameData().GetSaveData());
}

void CWindowOption::OnItemUnavailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row, int32_t /*source*/) {
  ui::GetScrollList().SetRowIcon(row, kUnavailableIcon);
}

void CWindowOption::SetupList(ui::CUiListMenu* list, int32_t /*column*/) {
  if (list != nullptr) list->SetPagingEnabled(0);
}

}  // namespace MyRoom
