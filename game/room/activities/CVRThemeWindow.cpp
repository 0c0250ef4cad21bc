/*
 * Fills a one-column list with the themes open to the room's singer. Row number, theme and save
 * record are joined through GetThemeWindowTheme, which the label, the blocking of rows and the new
 * marks all use, so they agree on what a row stands for. SetupList blocks the rows not obtained,
 * while Setup sets the new marks and needs the window's list to exist.
 */
#include "game/room/activities/CVRThemeWindow.h"

#include "game/app/CGameData.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/layout/LayoutWindowRules.h"
#include "game/room/layout/RoomThemes.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace LumisongRoom {
namespace {

bool IsThemeObtained(int32_t theme) {
  // The sign test keeps the -1 of a row outside the window away from the save record.
  return theme >= 0 && GetGameData().GetSaveData().TestUnlockA(UnlockKind::kLayoutCategories, theme) != 0;
}

}  // namespace

int32_t GetThemeWindowTheme(int32_t row) {
  if (row < 0 || row >= kThemeWindowRows) return -1;
  return ThemeOfRow(row + kThemeRowValueBase, GetGameData().GetRoomCharacter());
}

const char* GetThemeWindowLabel(int32_t row) {
  const int32_t theme = GetThemeWindowTheme(row);
  // Name texts are addressed as first id plus theme, so a theme past the built-in ones must not
  // get that far.
  if (!IsThemeObtained(theme) || theme >= kBuiltInThemeCount) return GetLayoutPlaceholder();
  return GetRoomText(kTextLayoutThemeName0 + theme);
}

CVRThemeWindow::CVRThemeWindow() : IVRLayoutWindow(kLayoutThemeWindow, 1) {}

const char* CVRThemeWindow::GetColumnTitle(int32_t /*column*/) { return GetRoomText(kTextLayoutThemeTitle); }

void CVRThemeWindow::GetColumnInfo(int32_t /*column*/, Window::tagColumnInfo& info) {
  info = Window::tagColumnInfo{};
  info.text = &GetThemeWindowLabel;
  info.itemCount = kThemeWindowRows;
  info.current = kLayoutNoMark;
}

void CVRThemeWindow::SetupList(ui::CUiListMenu* list, int32_t /*column*/) {
  if (list == nullptr) return;
  for (int32_t row = 0; row < list->GetCount(); ++row) {
    // The description above sets no availability test, so rows are blocked one by one here.
    if (!IsThemeObtained(GetThemeWindowTheme(row))) list->SetDecideAllowed(row, 0);
  }
}

void CVRThemeWindow::Setup() {
  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(GetWindowId(), 0);
  if (list == nullptr) return;
  const CKruSaveData& save = GetGameData().GetSaveData();
  for (int32_t row = 0; row < list->GetCount(); ++row) {
    const int32_t theme = GetThemeWindowTheme(row);
    if (theme >= 0 && save.IsNewA(UnlockKind::kLayoutCategories, theme) != 0)
      list->SetItemFlag(row, Window::kIconHighlight, 1);
  }
}

}  // namespace LumisongRoom
