/*
 * Fills the one-column list of extra themes from the room's extra-content list and also supplies
 * the row count for the extra item window. Both windows read that one list, so their rows depend
 * on the category it holds.
 */
#include "game/room/activities/CVRExThemeWindow.h"

#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/layout/LayoutWindowRules.h"
#include "game/ui/CDlcList.h"

namespace LumisongRoom {

int32_t GetLoadedExtraCount(int32_t category) {
  const CDlcList* list = GetRoomDlcList();
  // Without the category test, entries of another category would be counted as rows of this one. A
  // negative count becomes 0 below.
  if (list == nullptr || !list->IsListLoaded() || list->GetCategory() != category) return 0;
  return list->GetCount() > 0 ? list->GetCount() : 0;
}

const char* GetExThemeWindowLabel(int32_t position) {
  const CDlcList* list = GetRoomDlcList();
  const DlcEntry4* entry = list != nullptr ? list->GetEntry4(position) : nullptr;
  return entry != nullptr && entry->name != nullptr ? entry->name : "";
}

CVRExThemeWindow::CVRExThemeWindow() : IVRLayoutWindow(kLayoutExThemeWindow, 1) {}

const char* CVRExThemeWindow::GetColumnTitle(int32_t /*column*/) { return GetRoomText(kTextLayoutExThemeTitle); }

void CVRExThemeWindow::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = Window::tagColumnInfo{};
  info.text = &GetExThemeWindowLabel;
  info.itemCount = GetLoadedExtraCount(kExtraThemeCategory);
  info.current = kLayoutNoMark;
}

}  // namespace LumisongRoom
