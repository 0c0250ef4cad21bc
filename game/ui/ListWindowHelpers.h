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

// --- The setup pages' list setters (the room's and the hub's lists use them
// too): plain stores into a list just built; a null list changes nothing.
// Item i's decide-allowed byte; answers 1.
int32_t SetListMenuItemState(ui::CUiListMenu* list, int32_t item, uint8_t value);
// The left-arrow flag (the first indicator pair).
void SetListMenuFirstOption(ui::CUiListMenu* list, uint8_t value);
// Whether the page keys move the cursor a page at a time.
void SetListMenuPageJump(ui::CUiListMenu* list, uint8_t value);
// Whether the cursor highlight shows (0: the list drawn at half strength).
void SetListMenuActive(ui::CUiListMenu* list, uint8_t value);
// Whether the decide key decides (0: it neither decides nor refuses).
void SetListMenuDecideEnabled(ui::CUiListMenu* list, uint8_t value);
