// The layout windows run as one chain: the type window, the theme and item
// windows, the extra-content theme and item windows, and the room message
// window as the wait for the extra-content list (window 5) and the
// no-content message (window 6). Only one window is open at a time.
//
// Contract for the owner (the layout change task, the present task), once
// a frame while it shows the windows:
// - Reset, then OpenWindow(n) to start (n = -1 reopens the last closed
//   window, 0 when none): the window opens and the room's banner context
//   follows it. Reopening the window closed last puts the cursor back on
//   the remembered column and row.
// - Update returns 0 while a window animates and on frames without a
//   decision; 1 once when the type window was cancelled (no window is left
//   open then); 2 when an entry was decided: GetCurrentWindow says which
//   window (1 theme, 2 item, 3 extra theme, 4 extra item), GetColumn the
//   column (the item kind - 1 in the item window, the page in the extra
//   item window) and GetRow the row; 5 when the extra-item page turned.
//   The theme and item windows stay open after a decision; the owner
//   closes them (CloseWindow) or keeps choosing.
// - GetNextWindow is the window that opens once the current one has
//   closed (-1 none): 0 means a window is closing back to the type window,
//   5 towards the wait.
// - Extra content that cannot be listed ends in window 6 (the room's
//   notice 2 set while it shows) and, after a decide press, back at the
//   type window; the owner sees no decision.
// Decisions clear the new mark of the decided theme or item in the save
// record. Main thread only.
#pragma once

#include <cstdint>

#include "game/room/activities/CVRExItemWindow.h"
#include "game/room/activities/CVRExThemeWindow.h"
#include "game/room/activities/CVRItemWindow.h"
#include "game/room/activities/CVRThemeWindow.h"
#include "game/room/activities/CVRTypeSelectWindow.h"
#include "game/room/layout/LayoutWindowRules.h"
#include "game/room/support/CVRMessageWindow.h"

namespace LumisongRoom {

class CVRLayoutWindowSet {
 public:
  // Where the list windows open, in text columns and rows.
  static constexpr int32_t kWindowX = 7;
  static constexpr int32_t kWindowY = 70;
  static constexpr float kWindowColumns = 12.0f;
  static constexpr float kWindowRows = 8.0f;
  // The no-content message: 12 characters by 4 rows.
  static constexpr int32_t kNoContentWidth = 12;
  static constexpr int32_t kNoContentRows = 4;
  static constexpr int32_t kPageSound = 7;
  static constexpr int32_t kDecideSound = 3;

  explicit CVRLayoutWindowSet(bool themesAllowed);
  ~CVRLayoutWindowSet();
  CVRLayoutWindowSet(const CVRLayoutWindowSet&) = delete;
  CVRLayoutWindowSet& operator=(const CVRLayoutWindowSet&) = delete;

  // No current, next or last window; column and row 0.
  void Reset();
  void OpenWindow(int32_t n);
  // Starts hiding the current window; with `finish` its animation ends at
  // once. It closes for good in the next Update.
  void CloseWindow(bool finish);
  int32_t Update();

  int32_t GetCurrentWindow() const { return current_; }
  int32_t GetNextWindow() const { return next_; }
  int32_t GetLastWindow() const { return last_; }
  int32_t GetColumn() const { return column_; }
  int32_t GetRow() const { return row_; }
  bool IsClosing() const { return closing_ != 0; }
  bool AreThemesAllowed() const { return typeSelect_.AreThemesAllowed(); }
  const CVRExItemWindow& GetExItemWindow() const { return exItem_; }

 private:
  Window::CWindowBase* ListWindow(int32_t n);
  bool IsAnimating() const;
  // The current window deleted at once (no animation).
  void CloseNow();
  void RestoreCursor(int32_t n);
  int32_t RunTypeSelect();
  int32_t RunListWindow();
  int32_t RunExItem();
  int32_t RunWait();
  int32_t RunNoContent();

  CVRTypeSelectWindow typeSelect_;
  CVRThemeWindow theme_;
  CVRItemWindow item_;
  CVRExThemeWindow exTheme_;
  CVRExItemWindow exItem_;
  CVRMessageWindow message_;
  int32_t current_ = kLayoutNoWindow;
  int32_t next_ = kLayoutNoWindow;
  int32_t last_ = kLayoutNoWindow;
  uint8_t closing_ = 0;
  int32_t column_ = 0;
  int32_t row_ = 0;
};

}  // namespace LumisongRoom
