/*
 * Opens and closes a list window and fills its columns from the save data. Open creates and
 * focuses the window, then RefreshLists asks GetColumnInfo about each column and has FillColumn
 * build its list. FillColumn calls the hooks at the end of the code for item sources, values and
 * button reactions, whose defaults are plain ones. The available and total counts of the columns
 * that count towards completion give the percentage. RefreshLists can be run again at will, since
 * it restarts the counts and resets each list.
 */
#include "game/ui/CWindowBase.h"

#include <algorithm>

#include "game/app/CGameData.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace Window {

const char kLeadingEntryLabel[] = "--";
const char kUnavailableLabel[] = "??????????";

// Only notes the id and column count; the window itself is created by Open.
CWindowBase::CWindowBase(int32_t windowId, int32_t columnCount) : windowId_(windowId), columnCount_(columnCount) {
  Reset();
}

// Any derived part is already destroyed here, so the window is closed through CloseBase directly.
CWindowBase::~CWindowBase() {
  if (opened_ != 0) CloseBase();
}

void CWindowBase::Reset() {
  markEnabled_ = 0;
  availableCount_ = 0;
  totalCount_ = 0;
  completion_ = 0.0f;
}

uint8_t CWindowBase::Open(int32_t x, int32_t y, uint8_t markEnabled, int32_t style, float width, float height) {
  Reset();
  // Set after Reset, which clears it.
  markEnabled_ = markEnabled;
  // Stays 0 for a style that is neither of the two below, so such a call is refused as well.
  int32_t created = 0;
  if (style == kStyleBar) {
    created = ui::CUiContext::CreateBarWindow(windowId_, columnCount_, 0);
  } else if (style == kStyleSized) {
    created = ui::CUiContext::CreateSizedWindow(windowId_, columnCount_, ui::kWindowList, 0, static_cast<float>(x),
                                                static_cast<float>(y), width, height);
  }
  // A refused window must not take the focus or another window's lists.
  if (created == 0) return 0;
  // Set only for a window this object created, so the destructor never deletes one it was refused.
  opened_ = 1;
  ui::CUiContext::FocusWindow(windowId_);
  RefreshLists();
  return 1;
}

int32_t CWindowBase::CloseBase() {
  // Asked before the deletion, after which the answer would be lost.
  const int32_t existed = ui::CUiContext::WindowExists(windowId_) ? 1 : 0;
  ui::CUiContext::DeleteWindow(windowId_);
  opened_ = 0;
  Reset();
  return existed;
}

int32_t CWindowBase::Close() { return CloseBase(); }

int32_t CWindowBase::Update() {
  ui::CUiContext::HandleWindowInput();
  return ui::CUiContext::GetFocusedWindowResult();
}

void CWindowBase::MarkItem(ui::CUiListMenu* list, int32_t row, uint8_t on) {
  if (markEnabled_ == 0 || list == nullptr) return;
  // Clearing first leaves at most one marked item; with `on` at 0 none is marked.
  list->ClearFlagAll(kIconMark);
  list->SetItemFlag(row, kIconMark, on);
}

void CWindowBase::RefreshLists() {
  availableCount_ = 0;
  totalCount_ = 0;
  for (int32_t c = 0; c < columnCount_; ++c) {
    // The window's own columns, whichever window holds the focus.
    ui::CUiListMenu* list = ui::CUiContext::GetWindowList(windowId_, c);
    tagColumnInfo info;
    GetColumnInfo(c, info);
    const int32_t available = FillColumn(list, c, info);
    if (info.countsTowardCompletion != 0) {
      // A negative item count is taken as 0, as in FillColumn, so it cannot lower the total.
      totalCount_ += std::max(info.itemCount, 0);
      availableCount_ += available;
    }
  }
  // 30 of 40 gives 75. Without the casts the integer division would give 0 for anything
  // incomplete, and a total of 0 is kept out of the division.
  completion_ =
      totalCount_ != 0 ? static_cast<float>(availableCount_) / static_cast<float>(totalCount_) * 100.0f : 0.0f;
}

int32_t CWindowBase::FillColumn(ui::CUiListMenu* list, int32_t column, const tagColumnInfo& info) {
  if (list == nullptr) return 0;
  list->Reset();
  list->SetTitle(GetColumnTitle(column));
  // A leading entry takes row 0 and moves item i to row i + 1. It is not part of the returned
  // count.
  const int32_t leading = info.leadingEntry != 0 ? 1 : 0;
  const int32_t items = std::max(info.itemCount, 0);
  if (list->GetCapacity() < items + leading) list->Reallocate(items + leading);
  // After the enlargement, which gives every item its defaults again.
  list->SetAllButton5React(info.squarePerItem);
  list->SetAllButton6React(info.trianglePerItem);
  list->SetBadgeShown(info.percentShown);
  if (info.percentShown != 0) list->SetBadgeValue(GetColumnExtra(column));

  // The leading entry has the value -1 and carries the mark when the current choice is -1.
  if (leading != 0 && list->AddItem(kLeadingEntryLabel, -1) && markEnabled_ != 0 && info.current == -1) {
    list->SetItemFlag(0, kIconMark, 1);
  }
  const CKruSaveData& save = GetGameData().GetSaveData();
  int32_t availableCount = 0;
  for (int32_t i = 0; i < items; ++i) {
    const int32_t row = i + leading;
    const int32_t source = GetItemSource(column, i);
    // Row, source and value are separate numbers: with a leading entry, valueBase 100 and the
    // default hooks, i = 2 gives row 3, source 2 and value 102. The checks against the save take
    // the value, while the text and info.current go by the source.
    const int32_t value = MapValue(info.valueBase, source);
    // Without a check function every item is available.
    const uint8_t available = info.available == nullptr || info.available(save, value) ? 1 : 0;
    const char* label = available != 0 ? (info.text != nullptr ? info.text(source) : nullptr) : kUnavailableLabel;
    // Stops when the list takes no more; the remaining items are not counted as available.
    if (!list->AddItem(label, value)) break;
    // When the button is not per item, the setting made for the whole list above stays in force.
    if (info.squarePerItem != 0) {
      list->SetButton5React(row, GetSquareReact(column, source, available));
      list->SetButton5Allowed(row, GetSquareAllowed(column, source, available));
    }
    if (info.trianglePerItem != 0) {
      list->SetButton6React(row, GetTriangleReact(column, source, available));
      list->SetButton6Allowed(row, GetTriangleAllowed(column, source, available));
    }
    list->SetButton7React(row, GetStartReact(column, source, available));
    list->SetButton7Allowed(row, GetStartAllowed(column, source, available));
    list->SetButton8React(row, GetSelectReact(column, source, available));
    list->SetButton8Allowed(row, GetSelectAllowed(column, source, available));
    list->SetButton9React(row, GetLReact(column, source, available));
    list->SetButton9Allowed(row, GetLAllowed(column, source, available));
    list->SetButton10React(row, GetRReact(column, source, available));
    list->SetButton10Allowed(row, GetRAllowed(column, source, available));
    // An unavailable item keeps its row but cannot be decided on, and gets no highlight, mark or
    // count.
    if (available == 0) {
      list->SetDecideAllowed(row, 0);
      OnItemUnavailable(list, column, row, source);
      continue;
    }
    if (info.highlighted != nullptr && info.highlighted(save, value)) list->SetItemFlag(row, kIconHighlight, 1);
    if (markEnabled_ != 0 && source == info.current) list->SetItemFlag(row, kIconMark, 1);
    OnItemAvailable(list, column, row, source);
    ++availableCount;
  }
  // Runs last, so it can change anything set up above.
  SetupList(list, column);
  return availableCount;
}

float CWindowBase::GetColumnExtra(int32_t /*column*/) { return -2.0f; }
// By default items come in their own order; another answer here reorders or filters the column.
int32_t CWindowBase::GetItemSource(int32_t /*column*/, int32_t row) { return row; }
int32_t CWindowBase::MapValue(int32_t valueBase, int32_t source) { return valueBase + source; }

// Square and triangle follow the item's availability by default.
uint8_t CWindowBase::GetSquareReact(int32_t, int32_t, uint8_t available) { return available; }
uint8_t CWindowBase::GetSquareAllowed(int32_t, int32_t, uint8_t available) { return available; }
uint8_t CWindowBase::GetTriangleReact(int32_t, int32_t, uint8_t available) { return available; }
uint8_t CWindowBase::GetTriangleAllowed(int32_t, int32_t, uint8_t available) { return available; }
// Start, select, L and R are off by default, even for available items.
uint8_t CWindowBase::GetStartReact(int32_t, int32_t, uint8_t) { return 0; }
uint8_t CWindowBase::GetStartAllowed(int32_t, int32_t, uint8_t) { return 0; }
uint8_t CWindowBase::GetSelectReact(int32_t, int32_t, uint8_t) { return 0; }
uint8_t CWindowBase::GetSelectAllowed(int32_t, int32_t, uint8_t) { return 0; }
uint8_t CWindowBase::GetLReact(int32_t, int32_t, uint8_t) { return 0; }
uint8_t CWindowBase::GetLAllowed(int32_t, int32_t, uint8_t) { return 0; }
uint8_t CWindowBase::GetRReact(int32_t, int32_t, uint8_t) { return 0; }
uint8_t CWindowBase::GetRAllowed(int32_t, int32_t, uint8_t) { return 0; }

void CWindowBase::OnItemAvailable(ui::CUiListMenu*, int32_t, int32_t, int32_t) {}
void CWindowBase::OnItemUnavailable(ui::CUiListMenu*, int32_t, int32_t, int32_t) {}
void CWindowBase::SetupList(ui::CUiListMenu*, int32_t) {}

}  // namespace Window
