// The help-item state in a hub without its set-up: it opens on item 0 with
// its description, a decide toggles the play condition, a row change
// brings the row's description, and cross closes it back to the song list.
#include "game/hub/selection/CMyRoomHelp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/app/save/UnlockKinds.h"
#include "game/hub/core/HubStateFactory.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace MyRoom {
namespace {

class HelpStateTest : public ui_test::ListWindowFixture {
 protected:
  void SetUp() override {
    ListWindowFixture::SetUp();
    const UnlockKindLayout& layout = kUnlockKinds[static_cast<int32_t>(UnlockKind::kSixKind)];
    int8_t* stock = reinterpret_cast<int8_t*>(&GetGameData().GetSaveData()) + layout.counts;
    for (int32_t n = 0; n < 6; ++n) {
      stock[n] = 3;
      GetGameData().GetSaveData().SetUnlockB(UnlockKind::kSixKind, n, 1);
    }
    room = std::make_unique<CMyRoom>();
    ASSERT_TRUE(room->SetState(kStateShift, CreateShiftState(room.get())));
    ASSERT_TRUE(room->SetState(kStateHelp, CreateHelpState(room.get())));
    help = static_cast<CMyRoom::CHelp*>(room->states[kStateHelp]);
    record.frameTime = 1.0f / 30.0f;
  }
  void TearDown() override {
    room.reset();
    ListWindowFixture::TearDown();
  }
  // One frame: the UI animates, then the state runs with this frame's
  // presses.
  void Frame(std::initializer_list<int32_t> buttons = {}) {
    ui::CUiContext::Step(record.frameTime, record.frameTime);
    Press(buttons);
    room->current->Update(record);
    Press({});
  }
  // Frames until the state takes input; false after `limit`.
  bool RunToInput(int32_t limit) {
    for (int32_t n = 0; n < limit; ++n) {
      if (room->current == help && help->onUpdate == &CMyRoom::CHelp::Input) return true;
      Frame();
    }
    return false;
  }

  std::unique_ptr<CMyRoom> room;
  CMyRoom::CHelp* help = nullptr;
  ModeRecord record{};
};

TEST_F(HelpStateTest, DecideTogglesTheConditionAndCrossReturnsToTheSongList) {
  room->SwitchState(kStateHelp, true);
  help->Enter(record);
  EXPECT_EQ(help->onDraw, &CMyRoom::CHelp::DrawLines);
  ASSERT_TRUE(RunToInput(120));
  EXPECT_EQ(help->selectedRow, 0);
  EXPECT_EQ(help->lines[2].text, GetHelpDescription(0, 2)) << "item 0 has three lines";

  ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
  ASSERT_NE(list, nullptr);
  list->SetSelected(2);
  Frame({kPadCircle});
  EXPECT_EQ(GetGameData().GetPlayCondition(), 2);
  EXPECT_EQ(help->selectedRow, 2);
  EXPECT_EQ(help->lines[2].text, nullptr) << "item 2 has two lines";
  Frame({kPadCircle});
  EXPECT_EQ(GetGameData().GetPlayCondition(), -1);
  EXPECT_EQ(room->current, help) << "circle never leaves";

  Frame({kPadCross});
  for (int32_t n = 0; n < 120 && room->current == help; ++n) Frame();
  EXPECT_EQ(room->currentIndex, kStateShift);
  EXPECT_EQ(room->shiftTarget, kShiftFree);
}

}  // namespace
}  // namespace MyRoom
