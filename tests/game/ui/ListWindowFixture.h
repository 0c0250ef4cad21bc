// A list-window test: the UI's own sets, the game's pool for the lists, the
// pad cleared, and both window slots emptied afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"
#include "tests/game/ui/UiOwnSetsFixture.h"

namespace ui_test {

class ListWindowFixture : public UiOwnSetsFixture {
 protected:
  void SetUp() override {
    UiOwnSetsFixture::SetUp();
    *GetPadState() = CPadState{};
    GetGameData().GetSaveData() = CKruSaveData{};
    GetGameData().SetPlayCondition(-1);
  }
  void TearDown() override {
    for (int32_t slot = 0; slot < ui::kWindowSlotCount; ++slot) {
      const ui::UiWindow& window = *ui::CUiContext::GetWindowSlot(slot);
      if (window.used) ui::CUiContext::DeleteWindow(window.id);
    }
    *GetPadState() = CPadState{};
    GetGameData().SetPlayCondition(-1);
    UiOwnSetsFixture::TearDown();
  }
  // This frame's presses, as the pad update leaves them.
  static void Press(std::initializer_list<int32_t> bits) {
    int32_t mask = 0;
    for (int32_t bit : bits) mask |= 1 << bit;
    GetPadState()->pressed = static_cast<int16_t>(mask);
  }
  // The window shown and at the end of its opening.
  static void ShowOpen(int32_t id) {
    ui::CUiContext::ShowWindow(id);
    ui::CUiContext::FinishWindowAnimation(id);
  }
};

}  // namespace ui_test
