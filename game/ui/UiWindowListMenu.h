// One list column of a UI window: a bounded array of items (text, value,
// mark bits, per-button permissions), the selected item, the first visible
// item and the list-wide display and input switches. Windows own their
// columns; scenes fill them with AddItem and read the selection back.
// Item texts are the caller's and are never copied or freed.
//
// The bodies live with the list code (CUiContextList*.cpp). An item index
// outside 0 to capacity - 1 reads as null or 0 and changes nothing.
#pragma once

#include <cstdint>

#include "game/ui/UiWindow.h"

namespace ui {

class CUiListMenu {
 public:
  // Every field at its default (the member initialisers), no items.
  CUiListMenu() = default;
  // Frees the items when allocated.
  ~CUiListMenu();
  CUiListMenu(const CUiListMenu&) = delete;
  CUiListMenu& operator=(const CUiListMenu&) = delete;

  // Only when not allocated: n items from the game pool, zeroed, then
  // Clear; 1, or 0 when already allocated.
  int32_t Allocate(int32_t n);
  // A fresh array of n items at their defaults; count, selection and
  // switches unchanged.
  void Reallocate(int32_t n);
  // When allocated: Reset, free the array, capacity 0.
  void Free();
  // Count, rows and selection 0, every allocated item and every switch to
  // its default.
  void Clear();
  // Clear; in a focused scroll-list window also the row icons.
  void Reset();
  void ResetItem(int32_t i);
  // Appends when not full: true, else false and nothing changes.
  bool AddItem(const char* text, int32_t value);
  // Item i, null outside the allocated items.
  UiListItem* GetItem(int32_t i) { return items != nullptr && i >= 0 && i < capacity ? &items[i] : nullptr; }
  const UiListItem* GetItem(int32_t i) const {
    return items != nullptr && i >= 0 && i < capacity ? &items[i] : nullptr;
  }
  int32_t GetCount() const { return count; }
  int32_t GetCapacity() const { return capacity; }
  int32_t GetSelected() const { return selected; }
  void SetSelected(int32_t i);
  // Selects i and puts it in the first visible row, scrolling to its row.
  void Select(int32_t i);
  int32_t GetCursorRow() const { return topRow; }
  void SetCursorRow(int32_t i);
  float GetScrollPx() const { return scrollPx; }
  void SetScrollPx(float px);
  int32_t SetItemFlag(int32_t i, uint32_t bits, int32_t on);
  void ClearFlagAll(uint32_t bits);
  void SetItemState(int32_t i, uint8_t state);
  uint8_t GetItemState(int32_t i) const;
  // 1 with the handle and frame of the first set mark bit; 2 for a plain
  // mark (extra non-zero); else 0.
  int32_t GetItemMark(int32_t i, int32_t row, int32_t* outHandle, int32_t* outFrame) const;
  void SetCursorVisible(uint8_t v);
  int32_t AnyCancelReacts() const;

  const char* GetTitle() const { return title; }
  int32_t GetTextAlign() const { return textAlign; }
  float GetBadgeValue() const { return badgeValue; }
  uint8_t IsBadgeShown() const { return badgeShown; }
  uint8_t IsCancelEnabled() const { return cancelEnabled; }
  uint8_t IsDecideEnabled() const { return decideEnabled; }
  uint8_t IsColumnSwitchEnabled() const { return columnSwitchEnabled; }
  uint8_t IsPagingEnabled() const { return flag2; }
  uint8_t IsCursorVisible() const { return cursorVisible; }
  uint8_t IsCursorFull() const { return cursorFull; }
  uint8_t HasLeftArrow() const { return leftArrow; }
  uint8_t HasRightArrow() const { return rightArrow; }
  void SetTitle(const char* text);
  void SetStyleFlag(int32_t v);
  void SetCancelEnabled(uint8_t v);
  void SetDecideEnabled(uint8_t v);
  void SetColumnSwitchEnabled(uint8_t v);
  void SetPagingEnabled(uint8_t v);
  void SetCursorFull(uint8_t v);
  void SetBadgeValue(float v);
  void SetBadgeShown(uint8_t v);
  void SetLeftArrow(uint8_t v);
  void SetRightArrow(uint8_t v);

  // Per-button permissions (1 returned; SetAll runs over every allocated
  // item).
  int32_t SetAllDecideReact(uint8_t v);
  int32_t SetDecideReact(int32_t i, uint8_t v);
  // 1 when an item with that value matched, else 0.
  int32_t SetDecideReactByValue(int32_t value, uint8_t v);
  int32_t SetDecideAllowed(int32_t i, uint8_t v);
  uint8_t GetDecideAllowed(int32_t i) const;
  int32_t SetAllCancelReact(uint8_t v);
  int32_t SetAllButton5React(uint8_t v);
  int32_t SetButton5React(int32_t i, uint8_t v);
  int32_t SetButton5Allowed(int32_t i, uint8_t v);
  int32_t SetAllButton6React(uint8_t v);
  int32_t SetButton6React(int32_t i, uint8_t v);
  int32_t SetButton6Allowed(int32_t i, uint8_t v);
  int32_t SetButton7React(int32_t i, uint8_t v);
  int32_t SetButton7Allowed(int32_t i, uint8_t v);
  int32_t SetButton8React(int32_t i, uint8_t v);
  int32_t SetButton8Allowed(int32_t i, uint8_t v);
  int32_t SetButton9React(int32_t i, uint8_t v);
  int32_t SetButton9Allowed(int32_t i, uint8_t v);
  int32_t SetButton10React(int32_t i, uint8_t v);
  int32_t SetButton10Allowed(int32_t i, uint8_t v);

  // The value mark of item i (2 to 5, 0 none), kept in its extra word.
  int32_t SetItemMark(int32_t i, int32_t mark);

  // Fields, in order.
  uint8_t allocated = 0;
  int32_t count = 0;
  int32_t capacity = 0;
  int32_t topRow = 0;
  int32_t selected = 0;
  UiListItem* items = nullptr;
  float scrollPx = 0.0f;
  float badgeValue = 0.0f;
  uint8_t badgeShown = 0;
  uint8_t cancelEnabled = 1;
  uint8_t flag2 = 1;  // LEFT and RIGHT page through the list
  uint8_t decideEnabled = 1;
  uint8_t columnSwitchEnabled = 1;
  int32_t textAlign = 0;  // 0 left, 1 centred, 2 right
  const char* title = nullptr;
  uint8_t cursorVisible = 1;
  uint8_t cursorFull = 1;
  uint8_t hiding = 0;
  uint8_t effectA = 0;
  float effectATime = 0.0f;
  uint8_t effectB = 0;
  float effectBTime = 0.0f;
  uint8_t leftArrow = 0;
  uint8_t rightArrow = 0;
};

}  // namespace ui
