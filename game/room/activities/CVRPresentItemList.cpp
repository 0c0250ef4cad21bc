/*
 * Shows the three item kinds as columns of one list window and turns window input into frame
 * results. OpenWindow puts back the remembered column and row, and Run copies them from the window
 * after each update, so the position outlives the window. Closing takes two steps: CloseWindow
 * only starts the hiding, and a later Run deletes the window once the animation has ended. The
 * caller therefore has to keep calling Run after it has answered that the list was left.
 */
#include "game/room/activities/CVRPresentItemList.h"

#include "game/app/CatalogueItems.h"
#include "game/app/save/CKruSaveData.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/layout/RoomItemCatalogue.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kKindColumns = kItemKindLast;
// Rows below this many keep the cursor's row at the top of the list.
constexpr int32_t kVisibleRows = 8;

// The catalogue category of item kind k is k - 1.
int32_t CategoryOf(int32_t kind) { return kind - kItemKindFirst; }

// The column table holds plain function pointers that receive only a row index, so the kind is
// fixed as a template argument.
template <int32_t Kind>
const char* ItemLabel(int32_t index) {
  return GetPresentItemName(Kind, index);
}

template <int32_t Kind>
bool ItemObtained(const CKruSaveData& save, int32_t index) {
  // A kind without an unlock kind counts as not obtained, and the save is then not asked.
  UnlockKind kind{};
  return GetItemUnlockKind(Kind, kind) && save.TestUnlockA(kind, index) != 0;
}

struct KindColumn {
  const char* (*label)(int32_t);
  Window::SaveItemTest obtained;
};
constexpr KindColumn kKindColumnRows[kKindColumns] = {
    {&ItemLabel<1>, &ItemObtained<1>}, {&ItemLabel<2>, &ItemObtained<2>}, {&ItemLabel<3>, &ItemObtained<3>}};

}  // namespace

const char* GetPresentItemName(int32_t kind, int32_t index) {
  // Both checks come before the catalogue call, so a bad kind or index never reaches it.
  if (!IsItemKind(kind) || index < 0 || index >= GetBuiltInItemCount(kind)) return "";
  const char* lines[app::kCatalogueLineCount];
  app::GetCatalogueItemLines(CategoryOf(kind), index, lines);
  return lines[0];
}

CVRPresentItemList::CVRPresentItemList() : CWindowBase(kWindowId, kKindColumns) {}

void CVRPresentItemList::ResetList() {
  if (current != kNoWindow) Close();
  current = kNoWindow;
  closing = 0;
  column = 0;
  row = 0;
}

void CVRPresentItemList::OpenWindow() {
  if (current != kNoWindow) {
    ui::CUiContext::FinishWindowAnimation(kWindowId);
    Close();
  }
  closing = 0;
  if (Open(kX, kY, 0, Window::kStyleSized, kColumns, kRows) == 0) return;
  current = kWindowId;
  // Back on the item the cursor was on.
  ui::CUiContext::SetWindowColumn(kWindowId, column);
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindowId, column)) {
    list->Select(row);
    // Rows 0 to 7 pass 0; from row 8 on the value grows with the row, so row 10 passes 3.
    list->SetCursorRow(row < kVisibleRows ? 0 : row - (kVisibleRows - 1));
  }
  ui::CUiContext::ShowWindow(kWindowId);
}

void CVRPresentItemList::CloseWindow(bool finish) {
  if (current == kNoWindow) return;
  ui::CUiContext::HideWindow(kWindowId);
  if (finish) ui::CUiContext::FinishWindowAnimation(kWindowId);
  // Even with `finish` the window still exists here; `current` keeps its id until Run deletes it.
  closing = 1;
}

int32_t CVRPresentItemList::Run() {
  if (current == kNoWindow) return kNothing;
  // No input is taken during an animation, and a closing window is not deleted before its hiding
  // has ended.
  if (ui::CUiContext::IsWindowAnimating(kWindowId)) return kNothing;
  if (closing != 0) {
    Close();
    current = kNoWindow;
    closing = 0;
    return kNothing;
  }
  const int32_t result = Window::CWindowBase::Update();
  // Stored before the result is looked at, so on kDecided GetColumn and GetRow already name the
  // decided item.
  column = ui::CUiContext::GetWindowColumn(kWindowId);
  if (const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kWindowId, column)) row = list->GetSelected();
  if (result == ui::kWindowCancel) {
    CloseWindow(false);
    return kLeft;
  }
  return result == ui::kWindowDecide ? kDecided : kNothing;
}

const char* CVRPresentItemList::GetColumnTitle(int32_t kindColumn) {
  if (kindColumn < 0 || kindColumn >= kKindColumns) return "";
  return GetRoomText(kTextPresentColumn0 + kindColumn);
}

void CVRPresentItemList::GetColumnInfo(int32_t kindColumn, Window::tagColumnInfo& info) {
  // Reset first, so a column outside the table leaves an empty description.
  info = Window::tagColumnInfo{};
  if (kindColumn < 0 || kindColumn >= kKindColumns) return;
  info.text = kKindColumnRows[kindColumn].label;
  info.available = kKindColumnRows[kindColumn].obtained;
  info.itemCount = GetBuiltInItemCount(kindColumn + kItemKindFirst);
  // No row carries the mark.
  info.current = info.itemCount;
}

}  // namespace LumisongRoom
