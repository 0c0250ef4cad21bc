// Window input decided apart from its effects: which result code, sound and
// column one frame's presses give the open window, from the permissions of
// its current column's selected item. The UI context applies the outcome.
#pragma once

#include <cstdint>

#include "game/ui/UiWindow.h"

namespace ui {

// Sound effects of window input.
enum WindowSound : int32_t {
  kSoundNone = -1,
  kSoundAccept = 3,
  kSoundCancel = 4,
  kSoundRefuse = 5,
  kSoundColumn = 7,
};

struct WindowInput {
  int32_t result = kWindowNoResult;
  int32_t sound = kSoundNone;
  int32_t column = 0;  // the current column afterwards
  // A column change: the held directions start their repeat over.
  bool restartRepeat = false;
};

// The pressed mask (1 << PadButton) of one frame on the window's lists:
// only the first pressed of CIRCLE, CROSS, SQUARE, TRIANGLE, START,
// SELECT, L and R counts. A window without columns or with a current
// column outside them gives nothing; a selected item outside the list's
// items gives nothing for the item's buttons (L and R still move between
// columns).
WindowInput DecideWindowInput(const UiWindow& window, uint16_t pressed);

}  // namespace ui
