/*
 * Builds the one-column list of extra items for the page held in wait.page. Title, row count and
 * page arrows all follow that page, and each row carries a source number from which the text
 * callback finds the label without the window object. The room's list must hold the page's
 * category, or the window has no rows.
 */
#include "game/room/activities/CVRExItemWindow.h"

#include "game/room/activities/CVRExThemeWindow.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/ui/CDlcList.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace LumisongRoom {
namespace {

// A row's source: the page above these bits, the entry's position in them.
constexpr int32_t kSourcePageShift = 8;
// Page 2, position 5 is stored as 2 * 256 + 5 = 517; shifting and masking give 2 and 5 back.
constexpr int32_t kSourcePositionMask = (1 << kSourcePageShift) - 1;

const char* SourceLabel(int32_t source) {
  return GetExItemLabel(source >> kSourcePageShift, source & kSourcePositionMask);
}

}  // namespace

const char* GetExItemLabel(int32_t page, int32_t position) {
  const CDlcList* list = GetRoomDlcList();
  if (list == nullptr) return "";
  const DlcEntry5* entry = nullptr;
  switch (page) {
    case 0:
      entry = list->GetEntry5(position);
      break;
    case 1:
      entry = list->GetEntry6(position);
      break;
    case 2:
      entry = list->GetEntry7(position);
      break;
    default:
      break;
  }
  return entry != nullptr && entry->name != nullptr ? entry->name : "";
}

CVRExItemWindow::CVRExItemWindow() : IVRLayoutWindow(kLayoutExItemWindow, 1) {}

uint8_t CVRExItemWindow::OpenExt(int32_t x, int32_t y, uint8_t markEnabled, int32_t style, float width, float height) {
  if (IVRLayoutWindow::OpenExt(x, y, markEnabled, style, width, height) == 0) return 0;
  // The arrows are set after the base has opened the window, because the list is looked up through
  // the window's id.
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(GetWindowId(), 0)) {
    list->SetRightArrow(wait.page < kExItemPages - 1 ? 1 : 0);
    list->SetLeftArrow(wait.page > 0 ? 1 : 0);
  }
  return 1;
}

const char* CVRExItemWindow::GetColumnTitle(int32_t /*column*/) {
  return wait.page >= 0 && wait.page < kExItemPages ? GetRoomText(kTextLayoutExItemTitle0 + wait.page) : "";
}

void CVRExItemWindow::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = Window::tagColumnInfo{};
  info.text = &SourceLabel;
  info.itemCount = GetLoadedExtraCount(GetExItemPageCategory(wait.page));
  info.current = kLayoutNoMark;
}

int32_t CVRExItemWindow::GetItemSource(int32_t /*column*/, int32_t row) {
  // The mask keeps a row above 255 from spilling into the page bits.
  return wait.page << kSourcePageShift | (row & kSourcePositionMask);
}

}  // namespace LumisongRoom
