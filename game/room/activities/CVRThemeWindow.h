// The layout window of the built-in themes (UI window 1): eight rows, the
// room singer's own theme and themes 9 to 15. A theme not obtained shows
// the placeholder and cannot be decided; a new one carries the new mark.
#pragma once

#include <cstdint>

#include "game/room/activities/IVRLayoutWindow.h"

namespace LumisongRoom {

class CVRThemeWindow : public IVRLayoutWindow {
 public:
  CVRThemeWindow();

  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  void SetupList(ui::CUiListMenu* list, int32_t column) override;
  void Setup() override;
};

// The theme of window row `row` for the room's singer (-1 outside the rows).
int32_t GetThemeWindowTheme(int32_t row);
// The label of row `row`: the theme's name when obtained, else the
// placeholder.
const char* GetThemeWindowLabel(int32_t row);

}  // namespace LumisongRoom
