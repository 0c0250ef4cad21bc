// The top menu's list window: one column of the ten entries, each with its
// row icon; only the save entry reacts to TRIANGLE, and cancel does
// nothing, as the top menu has nowhere to go back to.
#pragma once

#include <cstdint>

#include "game/ui/CWindowBase.h"

namespace MyRoom {

class CWindowMenu : public Window::CWindowBase {
 public:
  static constexpr int32_t kWindowId = 0;
  // The row icon of an unavailable item.
  static constexpr int32_t kUnavailableIcon = 19;

  CWindowMenu();
  ~CWindowMenu() override = default;

  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;
  uint8_t GetTriangleReact(int32_t column, int32_t source, uint8_t available) override;
  void OnItemAvailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
  void OnItemUnavailable(ui::CUiListMenu* list, int32_t column, int32_t row, int32_t source) override;
  void SetupList(ui::CUiListMenu* list, int32_t column) override;
};

}  // namespace MyRoom
