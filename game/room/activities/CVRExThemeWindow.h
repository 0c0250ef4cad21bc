// The layout window of the extra-content themes (UI window 3): a row per
// entry of the room's extra-content list, loaded with category 4 before
// the window opens.
#pragma once

#include <cstdint>

#include "game/room/activities/IVRLayoutWindow.h"

namespace LumisongRoom {

inline constexpr int32_t kExtraThemeCategory = 4;

class CVRExThemeWindow : public IVRLayoutWindow {
 public:
  CVRExThemeWindow();

  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  void Setup() override {}
};

// The label of entry `position` of the loaded theme list; "" without one.
const char* GetExThemeWindowLabel(int32_t position);
// The entries of the room's extra-content list while `category` is the
// one loaded, else 0.
int32_t GetLoadedExtraCount(int32_t category);

}  // namespace LumisongRoom
