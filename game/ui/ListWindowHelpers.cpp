#include "game/ui/ListWindowHelpers.h"

#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

void ShowFocusedWindow() {
  if (const ui::UiWindow* window = ui::CUiContext::GetWindowSlot(ui::CUiContext::GetFocusedSlot())) {
    ui::CUiContext::ShowWindow(window->id);
  }
}

void SetListMenuOption(ui::CUiListMenu* list, uint8_t value) {
  if (list != nullptr) list->SetRightArrow(value);
}
