// The first layout window (UI window 0): what kind of thing to change, in
// one column of four rows (theme, item, extra theme, extra item) or, where
// themes are not allowed, two (item, extra item).
#pragma once

#include <cstdint>

#include "game/ui/CWindowBase.h"

namespace LumisongRoom {

class CVRTypeSelectWindow : public Window::CWindowBase {
 public:
  explicit CVRTypeSelectWindow(bool themesAllowed);

  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  // A row's source is the kind it offers (0-3).
  int32_t GetItemSource(int32_t column, int32_t row) override;

  bool AreThemesAllowed() const { return themesAllowed_ != 0; }

  // The row last decided.
  int32_t chosenRow = 0;

 private:
  int32_t themesAllowed_;
};

}  // namespace LumisongRoom
