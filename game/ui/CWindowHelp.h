// The help-item window: one column of six help items, from which the player
// takes one into the next song as its play condition. Its list window base,
// its lines and its input arrive with the list windows; until then it opens
// no window and reports no input.
#pragma once

#include <cstdint>

namespace Window {

class CWindowHelp {
 public:
  // Window id 0, one column.
  static constexpr int32_t kWindowId = 0;

  // Formats the six lines and opens the window; 1 when the UI window was
  // created, 0 when none was.
  int32_t OpenWithCounts(int32_t style);
  // The focused window's result code this frame; a decide toggles the
  // game data's play condition.
  int32_t Update();
};

}  // namespace Window
