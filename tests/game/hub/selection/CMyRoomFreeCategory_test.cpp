// The category state in a hub without its set-up: it opens on the hub's
// category; decide takes the chosen one to the song list, cancel goes back
// to the top menu.
#include "game/hub/selection/CMyRoomFreeCategory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/hub/core/HubStateFactory.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace MyRoom {
namespace {

class FreeCategoryStateTest : public ui_test::ListWindowFixture {
 protected:
  void SetUp() override {
    ListWindowFixture::SetUp();
    room = std::make_unique<CMyRoom>();
    ASSERT_TRUE(room->SetState(kStateShift, CreateShiftState(room.get())));
    ASSERT_TRUE(room->SetState(kStateFreeCategory, CreateFreeCategoryState(room.get())));
    state = static_cast<CMyRoom::CFreeCategory*>(room->states[kStateFreeCategory]);
    record.frameTime = 1.0f / 30.0f;
  }
  void TearDown() override {
    room.reset();
    ListWindowFixture::TearDown();
  }
  void Frame(int32_t button = -1) {
    ui::CUiContext::Step(record.frameTime, record.frameTime);
    GetPadState()->pressed = static_cast<int16_t>(button >= 0 ? 1 << button : 0);
    room->current->Update(record);
    GetPadState()->pressed = 0;
  }
  // Opens on category 1, runs to the input, presses `button` on `row` and
  // runs until the state has shifted: the shift target.
  int32_t Choose(int32_t row, int32_t button) {
    room->freeCategory = 1;
    room->SwitchState(kStateFreeCategory, true);
    state->Enter(record);
    EXPECT_EQ(state->selectedRow, 1);
    for (int32_t n = 0; n < 120 && state->onUpdate != &CMyRoom::CFreeCategory::Input; ++n) Frame();
    ui::CUiContext::GetWindowList(0, 0)->SetSelected(row);
    Frame(button);
    for (int32_t n = 0; n < 120 && room->current == state; ++n) Frame();
    return room->current == state ? -1 : room->shiftTarget;
  }

  std::unique_ptr<CMyRoom> room;
  CMyRoom::CFreeCategory* state = nullptr;
  ModeRecord record{};
};

TEST_F(FreeCategoryStateTest, DecideOpensTheChosenCategory) {
  EXPECT_EQ(Choose(2, kPadCircle), kShiftFree);
  EXPECT_EQ(room->freeCategory, 2);
}

TEST_F(FreeCategoryStateTest, CancelGoesBackToTheMenu) {
  EXPECT_EQ(Choose(0, kPadCross), kShiftMenu);
  EXPECT_EQ(room->freeCategory, 1);
}

}  // namespace
}  // namespace MyRoom
