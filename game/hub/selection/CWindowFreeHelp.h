// The hub's help-item window: the help window with the row icons of the
// six items (42 + item) and 19 for a locked item; an item with no stock
// refuses the decide.
#pragma once

#include <cstdint>

#include "game/ui/CWindowHelp.h"

namespace MyRoom {

inline constexpr int32_t kHelpRowIconBase = 42;

class CWindowFreeHelp : public Window::CWindowHelp {
 public:
  void OnItemAvailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
  void OnItemUnavailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
};

}  // namespace MyRoom
