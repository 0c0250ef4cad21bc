// The module category window: one column of ten rows, the nine singers and
// the extra-content modules, each row carrying its category number. A
// singer's row needs the singer's unlock bit and is new while one of the
// singer's modules is; the extra-content row is always there. The badge
// shows the share of all 106 built-in modules unlocked. SQUARE reacts only
// when the states came from a song. Main thread only.
#pragma once

#include <cstdint>

#include "game/ui/CWindowBase.h"

namespace MyRoom {

class CWindowModuleCategory : public Window::CWindowBase {
 public:
  static constexpr int32_t kWindowId = 0;

  CWindowModuleCategory() : CWindowBase(kWindowId, 1) {}

  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  float GetColumnExtra(int32_t column) override;
  uint8_t GetSquareReact(int32_t column, int32_t source, uint8_t available) override;
  uint8_t GetSquareAllowed(int32_t column, int32_t source, uint8_t available) override;
  void OnItemAvailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
  void OnItemUnavailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;

  int32_t singerCount = 0;
};

// The label of category 0 to 9: the singer's name, or the extra-content
// modules' label; "" otherwise.
const char* GetModuleCategoryText(int32_t category);

}  // namespace MyRoom
