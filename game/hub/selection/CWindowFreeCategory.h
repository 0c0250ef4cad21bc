// The free-play category window: one column of the three song categories
// (the single song, the built-in songs, the extra-content songs), each row
// carrying its category number; a category is new while any of its songs
// is. The badge shows the share of built-in songs available. Main thread
// only.
#pragma once

#include <cstdint>

#include "game/ui/CWindowBase.h"

namespace MyRoom {

class CWindowFreeCategory : public Window::CWindowBase {
 public:
  static constexpr int32_t kWindowId = 0;

  CWindowFreeCategory() : CWindowBase(kWindowId, 1) {}

  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  float GetColumnExtra(int32_t column) override;
  void OnItemAvailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
  void OnItemUnavailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
};

// The caption and row label of category 0 to 2 (game text); "" otherwise.
const char* GetFreeCategoryText(int32_t category);

}  // namespace MyRoom
