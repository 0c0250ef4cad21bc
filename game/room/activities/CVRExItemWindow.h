// The layout window of the extra-content items (UI window 4): one page at
// a time, pages 0 to 2 for item kinds 1 to 3 (extra-content categories 5,
// 6 and 7), a row per entry of the loaded category. The page marks show
// that a page follows (pages 0 and 1) or precedes (pages 1 and 2); the
// shoulder buttons turn the page through the window set. The window also
// keeps the set's wait over empty pages: the page, the page before the
// last turn (0 at first) and the pages found empty.
#pragma once

#include <cstdint>

#include "game/room/activities/IVRLayoutWindow.h"
#include "game/room/layout/LayoutWindowRules.h"

namespace LumisongRoom {

class CVRExItemWindow : public IVRLayoutWindow {
 public:
  CVRExItemWindow();

  uint8_t OpenExt(int32_t x, int32_t y, uint8_t markEnabled, int32_t style, float width, float height) override;
  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  // A row's source holds the page and the entry's position.
  int32_t GetItemSource(int32_t column, int32_t row) override;
  void Setup() override {}

  int32_t GetPage() const { return wait.page; }

  ExItemWait wait;
};

// The label of entry `position` of the loaded item list of page 0-2; ""
// without one.
const char* GetExItemLabel(int32_t page, int32_t position);

}  // namespace LumisongRoom
