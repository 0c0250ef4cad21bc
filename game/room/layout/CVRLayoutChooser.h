// The layout windows as printed lists until the list windows arrive: the
// kind (theme or item), the eight theme rows, and the items in three
// columns (floor, shelf, wall). A row the player cannot place (not
// obtained, none left) is shown and cannot be decided; deciding clears the
// entry's new mark. Main thread only.
#pragma once

#include <cstdint>

#include "game/room/layout/IVRLayoutWindows.h"

namespace LumisongRoom {

class CVRLayoutChooser : public IVRLayoutWindows {
 public:
  static constexpr int32_t kKindRows = 2;
  static constexpr int32_t kThemeRows = 8;
  static constexpr int32_t kItemColumns = 3;
  static constexpr int32_t kVisibleRows = 8;

  void Reset() override;
  void OpenWindow(int32_t n) override;
  void CloseWindow(bool finish) override;
  int32_t Update() override;
  int32_t GetCurrentWindow() const override { return current; }
  int32_t GetNextWindow() const override { return next; }
  int32_t GetColumn() const override { return column; }
  int32_t GetRow() const override { return row; }

  // The rows of `window` in `column`.
  static int32_t GetRowCount(int32_t window, int32_t column);
  // One frame's buttons in the current window: its result.
  int32_t Decide(uint32_t pressed, uint32_t repeated);

  int32_t current = kLayoutNoWindow;
  int32_t next = kLayoutNoWindow;
  int32_t last = kLayoutNoWindow;
  uint8_t closing = 0;
  int32_t column = 0;
  int32_t row = 0;
  // The kind window's row, kept while a theme or item window is open.
  int32_t kindRow = 0;

 private:
  void Draw() const;
};

}  // namespace LumisongRoom
