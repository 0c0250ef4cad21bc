/*
 * Shows the window in the focused slot and forwards list options to CUiListMenu setters, dropping
 * the call when the list is null.
 */
#include "game/ui/ListWindowHelpers.h"

#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

void ShowFocusedWindow() {
  // Focus is kept as a slot, while ShowWindow takes a window id, so the window is looked up first.
  if (const ui::UiWindow* window = ui::CUiContext::GetWindowSlot(ui::CUiContext::GetFocusedSlot())) {
    ui::CUiContext::ShowWindow(window->id);
  }
}

void SetListMenuOption(ui::CUiListMenu* list, uint8_t value) {
  if (list != nullptr) list->SetRightArrow(value);
}

// The answer is 1 for a null list too, so it doesn't tell whether a byte was stored.
int32_t SetListMenuItemState(ui::CUiListMenu* list, int32_t item, uint8_t value) {
  if (list != nullptr) list->SetDecideAllowed(item, value);
  return 1;
}

void SetListMenuFirstOption(ui::CUiListMenu* list, uint8_t value) {
  if (list != nullptr) list->SetLeftArrow(value);
}

void SetListMenuPageJump(ui::CUiListMenu* list, uint8_t value) {
  if (list != nullptr) list->SetPagingEnabled(value);
}

void SetListMenuActive(ui::CUiListMenu* list, uint8_t value) {
  if (list != nullptr) list->SetCursorFull(value);
}

void SetListMenuDecideEnabled(ui::CUiListMenu* list, uint8_t value) {
  if (list != nullptr) list->SetDecideEnabled(value);
}
