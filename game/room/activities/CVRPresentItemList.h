// The present scene's inventory: one list window with a column per item
// kind (floor, shelf and wall items), each row one built-in item of the
// kind, unavailable until the item has been obtained. It answers as a
// chain of windows does: the window it shows, the column and row of the
// cursor (kept while the window is closed, so that it reopens on the same
// item), and per frame whether an entry was decided or the list was left.
#pragma once

#include <cstdint>

#include "game/ui/CWindowBase.h"

namespace LumisongRoom {

class CVRPresentItemList : public Window::CWindowBase {
 public:
  // The UI window id, which is also the number GetCurrentWindow answers
  // while it is open.
  static constexpr int32_t kWindowId = 2;
  static constexpr int32_t kNoWindow = -1;
  // Results of Run.
  enum Result : int32_t { kNothing = 0, kLeft = 1, kDecided = 2 };
  // The window's place and size in text columns and rows.
  static constexpr int32_t kX = 7;
  static constexpr int32_t kY = 70;
  static constexpr float kColumns = 12.0f;
  static constexpr float kRows = 8.0f;

  CVRPresentItemList();

  // No window; the cursor back to the first item of the first column.
  void ResetList();
  // Opens and shows the window with the cursor on the remembered item.
  void OpenWindow();
  // Starts hiding the window; `finish` ends the animation at once.
  void CloseWindow(bool finish);
  // One frame: the window's input, the cursor's item, and the result.
  // A window that has finished hiding is deleted here.
  int32_t Run();

  int32_t GetCurrentWindow() const { return current; }
  int32_t GetColumn() const { return column; }
  int32_t GetRow() const { return row; }
  bool IsClosing() const { return closing != 0; }

  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;

 private:
  int32_t current = kNoWindow;
  uint8_t closing = 0;
  int32_t column = 0;
  int32_t row = 0;
};

// The name of built-in item `index` of item kind 1-3 ("" outside).
const char* GetPresentItemName(int32_t kind, int32_t index);

}  // namespace LumisongRoom
