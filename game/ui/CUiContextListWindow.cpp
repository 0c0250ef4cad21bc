// The list operations that look at the focused window: a reset in a
// scroll-list window also clears the scroll list's row icons, and a
// selection from outside scrolls by the row pitch of the window's type.
#include "game/ui/CUiContext.h"
#include "game/ui/CUiScrollList.h"
#include "game/ui/UiWindowListMenu.h"

namespace ui {
namespace {

// Scroll pixels a row: bar-list windows and the others.
constexpr float kBarListRowPx = 22.0f;
constexpr float kRowPx = 33.0f;

}  // namespace

void CUiListMenu::Reset() {
  Clear();
  if (CUiContext::GetFocusedWindowType() == kWindowScrollList) GetScrollList().ClearRowIcons();
}

void CUiListMenu::Select(int32_t i) {
  selected = i;
  topRow = i;
  if (CUiContext::GetFocusedSlot() < 0) return;
  const float pitch = CUiContext::GetFocusedWindowType() == kWindowBarList ? kBarListRowPx : kRowPx;
  scrollPx = pitch * static_cast<float>(i);
}

}  // namespace ui
