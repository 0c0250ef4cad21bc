// Two small window helpers the list windows and the music selector share.
#pragma once

#include <cstdint>

namespace ui {
class CUiListMenu;
}

// Shows the focused window (nothing when no window is focused).
void ShowFocusedWindow();
// Sets the list's right-arrow flag to `value`; a null list changes nothing.
void SetListMenuOption(ui::CUiListMenu* list, uint8_t value);
