// The focused window's show, hide and animation test.
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"

namespace ui {

namespace {

// The focused window's record, null when none is focused.
UiWindow* FocusedWindow() {
  const int32_t slot = CUiContext::GetFocusedSlot();
  UiWindow* window = CUiContext::GetWindowSlot(slot);
  return window != nullptr && window->used ? window : nullptr;
}

}  // namespace

void CUiContext::ShowFocusedWindow() {
  if (UiWindow* window = FocusedWindow()) ShowWindow(window->id);
}

void CUiContext::HideFocusedWindow() {
  if (UiWindow* window = FocusedWindow()) HideWindow(window->id);
}

bool CUiContext::IsFocusedWindowAnimating() {
  const UiWindow* window = FocusedWindow();
  return window != nullptr && IsWindowAnimating(window->id);
}

}  // namespace ui
