/*
 * Supplies the list window with its contents from the menu tables: the label function, the icons
 * and the TRIANGLE reaction are all looked up by entry number.
 */
#include "game/hub/core/CMyRoomMenuWindow.h"

#include "game/hub/core/CMyRoomMenuEntries.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/UiWindowListMenu.h"

namespace MyRoom {
namespace {

// No item carries the mark.
constexpr int32_t kNoMarkedValue = 255;

}  // namespace

CWindowMenu::CWindowMenu() : CWindowBase(kWindowId, 1) {}

const char* CWindowMenu::GetColumnTitle(int32_t /*column*/) { return nullptr; }

void CWindowMenu::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = Window::tagColumnInfo{};
  info.text = &GetMenuLabel;
  info.itemCount = kMenuEntryCount;
  info.current = kNoMarkedValue;
  info.trianglePerItem = 1;
}

uint8_t CWindowMenu::GetTriangleReact(int32_t /*column*/, int32_t source, uint8_t /*available*/) {
  // The same lookup as in CMenu::Choose, so a row reacts to TRIANGLE exactly when Choose would
  // accept it.
  return GetMenuTarget(source, true) != 0 ? 1 : 0;
}

// row is the place in the list that gets the icon, source the entry number that selects it; a
// source without a table row changes no icon.
void CWindowMenu::OnItemAvailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row, int32_t source) {
  if (const MenuEntryRow* entry = GetMenuEntry(source)) ui::GetScrollList().SetRowIcon(row, entry->icon);
}

void CWindowMenu::OnItemUnavailable(ui::CUiListMenu* /*list*/, int32_t /*column*/, int32_t row, int32_t /*source*/) {
  ui::GetScrollList().SetRowIcon(row, kUnavailableIcon);
}

void CWindowMenu::SetupList(ui::CUiListMenu* list, int32_t /*column*/) {
  if (list != nullptr) list->SetCancelEnabled(0);
}

}  // namespace MyRoom
