/*
 * Shows the built-in items as three lists and takes the look of each row from the save record. A
 * column becomes an item kind, kind and row are packed into a source number, and the label
 * callback unpacks that number to test the item and fetch its name. SetupList blocks the rows not
 * obtained and Setup marks the new ones; both walk the rows of lists that must already exist.
 */
#include "game/room/activities/CVRItemWindow.h"

#include "game/app/CGameData.h"
#include "game/app/CatalogueItems.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/layout/LayoutWindowRules.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace LumisongRoom {
namespace {

// A source: the item kind above these bits, the item id in them.
constexpr int32_t kSourceKindShift = 8;
constexpr int32_t kSourceIdMask = (1 << kSourceKindShift) - 1;

bool IsNewItem(int32_t kind, int32_t id) {
  UnlockKind unlock{};
  // The id is checked against the kind's item count before the save record is asked, so an id out
  // of range never reaches the record.
  return GetItemUnlockKind(kind, unlock) && id >= 0 && id < GetBuiltInItemCount(kind) &&
         GetGameData().GetSaveData().IsNewA(unlock, id) != 0;
}

}  // namespace

int32_t GetItemWindowKind(int32_t column) { return column >= 0 && column < CVRItemWindow::kColumns ? column + 1 : 0; }

bool IsLayoutItemObtained(int32_t kind, int32_t id) {
  UnlockKind unlock{};
  return GetItemUnlockKind(kind, unlock) && id >= 0 && id < GetBuiltInItemCount(kind) &&
         GetGameData().GetSaveData().TestUnlockA(unlock, id) != 0;
}

const char* GetItemWindowLabel(int32_t source) {
  const int32_t kind = source >> kSourceKindShift;
  const int32_t id = source & kSourceIdMask;
  if (!IsLayoutItemObtained(kind, id)) return GetLayoutPlaceholder();
  // The item's name: the first of the catalogue's lines of its kind.
  const char* lines[app::kCatalogueLineCount];
  // Kinds count from 1 here but from 0 in the catalogue: kind 2 is passed as 1.
  app::GetCatalogueItemLines(kind - 1, id, lines);
  return lines[0];
}

CVRItemWindow::CVRItemWindow() : IVRLayoutWindow(kLayoutItemWindow, kColumns) {}

const char* CVRItemWindow::GetColumnTitle(int32_t column) {
  return GetItemWindowKind(column) != 0 ? GetRoomText(kTextLayoutItemTitle0 + column) : "";
}

void CVRItemWindow::GetColumnInfo(int32_t column, Window::tagColumnInfo& info) {
  info = Window::tagColumnInfo{};
  info.text = &GetItemWindowLabel;
  info.itemCount = GetBuiltInItemCount(GetItemWindowKind(column));
  info.current = kLayoutNoMark;
}

int32_t CVRItemWindow::GetItemSource(int32_t column, int32_t row) {
  // Column 1, row 50 is kind 2, id 50: 2 * 256 + 50 = 562, which GetItemWindowLabel splits back
  // into 2 and 50.
  return GetItemWindowKind(column) << kSourceKindShift | (row & kSourceIdMask);
}

void CVRItemWindow::SetupList(ui::CUiListMenu* list, int32_t column) {
  if (list == nullptr) return;
  const int32_t kind = GetItemWindowKind(column);
  for (int32_t row = 0; row < list->GetCount(); ++row) {
    // The row number is the item id. Only refusals are written; obtained rows keep the setting
    // they had.
    if (!IsLayoutItemObtained(kind, row)) list->SetDecideAllowed(row, 0);
  }
}

void CVRItemWindow::Setup() {
  for (int32_t column = 0; column < kColumns; ++column) {
    ui::CUiListMenu* list = ui::CUiContext::GetWindowList(GetWindowId(), column);
    if (list == nullptr) continue;
    const int32_t kind = GetItemWindowKind(column);
    for (int32_t row = 0; row < list->GetCount(); ++row) {
      if (IsNewItem(kind, row)) list->SetItemFlag(row, Window::kIconHighlight, 1);
    }
  }
}

}  // namespace LumisongRoom
