// The room entry as a hub state on a hub object without its set-up: the
// list opens on the first singer's character, a locked room has no
// description and cannot be decided, cancel goes straight back to the menu,
// and a confirmed choice writes the room character and shifts to the room
// mode.
#include "game/hub/core/CMyRoomRoom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/UnlockKinds.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/stage/CharaTables.h"
#include "game/ui/CSpriteManager.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace MyRoom {
namespace {

// Drives the room state through whole frames on a hub that has only the shift and room states
// registered. Enter writes the unlocks and the worn module before switching, because the list and
// its opening entry depend on them. Frame then stands for one button press and one update. Results
// are read from the list in window 0, the question in window 1, the state's description lines and
// the hub's shift target.
constexpr int32_t kConfirmId = 1;

class HubRoomEntryTest : public ui_test::ListWindowFixture {
 protected:
  void SetUp() override {
    LoadDataProgramTexts();
    ListWindowFixture::SetUp();
    GetGameData().GetSaveData().SetFlagByte(0, 0);
    // The game data is shared between tests, so the room character starts from 0 and a written
    // choice can be told apart.
    GetGameData().SetRoomCharacter(0);
    ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0);
    room_ = std::make_unique<CMyRoom>();
    // The room state is left through the shift state, so both must be registered.
    ASSERT_TRUE(room_->SetState(kStateShift, CreateShiftState(room_.get())));
    ASSERT_TRUE(room_->SetState(kStateRoom, CreateRoomState(room_.get())));
    record_.frameTime = 1.0f;  // every fade ends within a frame
  }
  void TearDown() override {
    room_.reset();
    ListWindowFixture::TearDown();
  }

  // The cast holds because SetUp put the result of CreateRoomState at this index.
  CMyRoom::CRoom& Room() { return *static_cast<CMyRoom::CRoom*>(room_->states[kStateRoom]); }
  // The first singer wears built-in `module`; `unlocked` rooms are open.
  void Enter(int32_t module, std::initializer_list<int32_t> unlocked) {
    CKruSaveData& save = GetGameData().GetSaveData();
    for (int32_t c : unlocked) save.SetUnlockA(UnlockKind::kNineKind, c, 1);
    save.SetFirstSelection(module, save.GetFirstSelectionEntry());
    room_->SwitchState(kStateRoom, true);
    room_->current->Enter(record_);
  }
  // Both windows' animations are finished first, so tests need not wait them out. The press is
  // copied to the repeat field and both are cleared after the update, which keeps a press from
  // leaking into the next frame.
  void Frame(std::initializer_list<int32_t> buttons = {}) {
    ui::CUiContext::FinishWindowAnimation(0);
    ui::CUiContext::FinishWindowAnimation(kConfirmId);
    Press(buttons);
    GetPadState()->repeat = GetPadState()->pressed;
    room_->current->Update(record_);
    Press({});
    GetPadState()->repeat = 0;
  }
  // The handler is checked before each frame, so a state already idle runs no frame at all, and
  // reaching idle only on the tenth frame counts as failure.
  bool RunToIdle() {
    for (int i = 0; i < 10; ++i) {
      if (Room().GetUpdateHandler() == &CMyRoom::CRoom::Idle) return true;
      Frame();
    }
    return false;
  }
  // The limit of 12 frames turns a state that does not leave into a failed test instead of an
  // endless loop.
  bool RunUntilLeft() {
    for (int i = 0; i < 12 && room_->currentIndex == kStateRoom; ++i) Frame();
    return room_->currentIndex != kStateRoom;
  }
  static ui::CUiListMenu* List() { return ui::CUiContext::GetWindowList(0, 0); }

  std::unique_ptr<CMyRoom> room_;
  ModeRecord record_{};
};

TEST_F(HubRoomEntryTest, TheListOpensOnTheFirstSingersCharacterWithItsDescription) {
  for (const int32_t module : {0, 4, 17}) {
    SCOPED_TRACE(module);
    // The worn module is turned into its character through the table, and that character, not the
    // module number, is the expected list entry.
    const int32_t character = stage::GetSongTableValue(module);
    Enter(module, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetCount(), kRoomCharacterCount);
    EXPECT_EQ(List()->GetSelected(), character);
    EXPECT_EQ(Room().GetEntryValue(), character);
    EXPECT_STREQ(Room().GetLine(0).text, GetRoomEntryLine(character, 0));
    EXPECT_STREQ(Room().GetLine(1).text, GetRoomEntryLine(character, 1));
    EXPECT_STRNE(Room().GetLine(0).text, "");
    EXPECT_EQ(Room().GetLine(0).x, kDescriptionLineX);
    EXPECT_TRUE(RunToIdle());
    // Left explicitly so that the next module enters the state afresh.
    room_->current->Leave();
  }
}

TEST_F(HubRoomEntryTest, ALockedRoomHasNoDescriptionAndCannotBeChosen) {
  Enter(4, {0, 2});
  ASSERT_TRUE(RunToIdle());
  EXPECT_EQ(List()->GetDecideAllowed(4), 0);
  // A locked room leaves the text pointer null, not pointing at an empty string, so a reader of
  // the line has to check it.
  EXPECT_EQ(Room().GetLine(0).text, nullptr);
  Frame({kPadCircle});
  EXPECT_EQ(Room().GetUpdateHandler(), &CMyRoom::CRoom::Idle);
  EXPECT_FALSE(ui::CUiContext::WindowExists(kConfirmId));
  // Up to an open room: its description comes.
  List()->Select(2);
  // Selecting only moves the list; the update that follows brings the entry value and the
  // description into step with it.
  Frame();
  EXPECT_EQ(Room().GetEntryValue(), 2);
  EXPECT_STREQ(Room().GetLine(0).text, GetRoomEntryLine(2, 0));
}

TEST_F(HubRoomEntryTest, CancelGoesBackToTheMenuWithoutAQuestion) {
  Enter(0, {0});
  ASSERT_TRUE(RunToIdle());
  Frame({kPadCross});
  for (int i = 0; i < 12 && room_->currentIndex == kStateRoom; ++i) {
    // Looked for before every frame on the way out, so a question that opened only briefly would
    // be caught too.
    EXPECT_FALSE(ui::CUiContext::WindowExists(kConfirmId));
    Frame();
  }
  EXPECT_EQ(room_->currentIndex, kStateShift);
  EXPECT_EQ(room_->shiftTarget, kShiftMenu);
  EXPECT_EQ(Room().GetChoice(), 0);
}

TEST_F(HubRoomEntryTest, AConfirmedChoiceEntersTheRoomModeWithThatCharacterAndNoGoesBack) {
  Enter(0, {0, 3});
  ASSERT_TRUE(RunToIdle());
  List()->Select(3);
  Frame();
  ASSERT_EQ(Room().GetEntryValue(), 3);
  // No: the list again, nothing written.
  Frame({kPadCircle});
  // The question opens some frames after the press, so up to six are allowed for it.
  for (int i = 0; i < 6 && !ui::CUiContext::WindowExists(kConfirmId); ++i) Frame();
  ASSERT_TRUE(ui::CUiContext::WindowExists(kConfirmId));
  EXPECT_STREQ(ui::CUiContext::GetWindowList(kConfirmId, 0)->GetItem(0)->text, GetRoomEntryConfirm(3));
  // The description is dimmed while the question is up.
  EXPECT_FLOAT_EQ(Room().GetLine(0).brightness, 0.3f);
  Frame({kPadCross});
  ASSERT_TRUE(RunToIdle());
  EXPECT_EQ(GetGameData().GetRoomCharacter(), 0);
  // Yes: the character is written and the room mode follows.
  Frame({kPadCircle});
  for (int i = 0; i < 6 && !ui::CUiContext::WindowExists(kConfirmId); ++i) Frame();
  // Answers the reopened question without moving its cursor; only after this is the character
  // written.
  Frame({kPadCircle});
  ASSERT_TRUE(RunUntilLeft());
  EXPECT_EQ(GetGameData().GetRoomCharacter(), 3);
  EXPECT_EQ(room_->shiftTarget, kShiftRoomMode);
  EXPECT_EQ(Room().GetChoice(), 1);
}

}  // namespace
}  // namespace MyRoom
