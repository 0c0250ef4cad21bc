// The top menu and the options as hub states on a hub object without its
// set-up: the menu opens on the last entry, each entry's decide (with its
// confirmation where it leaves the hub) asks for its shift target, the
// options step the BGM volume from 100 to 70 into the save record and go
// back to the menu, and the installed-data switch with the stick out turns
// off with its message.
#include "game/hub/core/CMyRoomMenu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/core/CMyRoom.h"
#include "game/hub/core/CMyRoomOption.h"
#include "game/hub/core/HubStateFactory.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"
#include "platform/io/memory_stick.h"
#include "tests/game/hub/HubTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace MyRoom {
namespace {

// The window of the menu's confirmations, used by the options for their messages too; the lists
// themselves are in window 0.
constexpr int32_t kConfirmId = 1;

// Builds a hub with just the shift, menu and option states and drives it by hand. EnterState makes
// a state current, Frame gives it one update with chosen buttons, and the Run helpers repeat Frame
// up to a limit, so a state that hangs fails the test instead of blocking it.
class HubStatesTest : public ui_test::ListWindowFixture {
 protected:
  void SetUp() override {
    LoadDataHubTexts();
    ListWindowFixture::SetUp();
    CGameData& game = GetGameData();
    // The game data outlives each test, so the values that steer the menu's opening are set back
    // here.
    game.SetReturnToSongList(false);
    game.SetReturnToOptions(false);
    game.SetLastMenuEntry(0);
    // Not the first start: no black fade holds the input.
    game.GetSaveData().SetFlagByte(0, 0);
    // Alpha 0: no fade covers the screen when a state is entered.
    ui::GetSpriteManager().SetFadeColor(255, 255, 255, 0);
    room_ = std::make_unique<CMyRoom>();
    ASSERT_TRUE(room_->SetState(kStateShift, CreateShiftState(room_.get())));
    ASSERT_TRUE(room_->SetState(kStateMenu, CreateMenuState(room_.get())));
    ASSERT_TRUE(room_->SetState(kStateOption, CreateOptionState(room_.get())));
    record_.frameTime = 1.0f;  // every fade ends within a frame
  }
  // The hub goes first, while the UI it uses still exists. The stick is put back because one test
  // pulls it out, and a later test would otherwise start without it.
  void TearDown() override {
    room_.reset();
    platform::io::insertMemoryStick();
    GetGameData().SetReturnToOptions(false);
    GetGameData().SetLastMenuEntry(0);
    ListWindowFixture::TearDown();
  }

  // The casts hold because SetUp placed exactly these state types at these indices.
  CMyRoom::CMenu& Menu() { return *static_cast<CMyRoom::CMenu*>(room_->states[kStateMenu]); }
  CMyRoom::COption& Option() { return *static_cast<CMyRoom::COption*>(room_->states[kStateOption]); }
  // Makes state `index` current and enters it, as the shift does.
  void EnterState(int32_t index) {
    room_->SwitchState(index, index != kStateMenu);
    // Enter runs after the switch, since `current` must already be the new state.
    room_->current->Enter(record_);
  }
  // One frame of the current state, window animations finished first, with
  // the buttons pressed (and repeated) this frame.
  void Frame(std::initializer_list<int32_t> buttons = {}) {
    // Both windows are brought to the end of their animation, so that an opening window does not
    // delay the input of this frame.
    ui::CUiContext::FinishWindowAnimation(0);
    ui::CUiContext::FinishWindowAnimation(kConfirmId);
    Press(buttons);
    // Some controls read the repeat bits instead of the pressed ones, so both are set for the one
    // update and cleared after it.
    GetPadState()->repeat = GetPadState()->pressed;
    room_->current->Update(record_);
    Press({});
    GetPadState()->repeat = 0;
  }
  // Frames until the menu idles; false when it never does.
  bool RunMenuToIdle() {
    // The handler is tested before each frame, so a menu that already idles takes no frame at all.
    for (int i = 0; i < 10; ++i) {
      if (Menu().GetUpdateHandler() == &CMyRoom::CMenu::Idle) return true;
      Frame();
    }
    return false;
  }
  bool RunOptionToIdle() {
    for (int i = 0; i < 10; ++i) {
      if (Option().GetUpdateHandler() == &CMyRoom::COption::Idle) return true;
      Frame();
    }
    return false;
  }
  // Frames until the current state is no longer `index`; false when it stays.
  bool RunUntilLeft(int32_t index) {
    // Looks before each of the 12 frames and once more after the last.
    for (int i = 0; i < 12; ++i) {
      if (room_->currentIndex != index) return true;
      Frame();
    }
    return room_->currentIndex != index;
  }
  static ui::CUiListMenu* List(int32_t id) { return ui::CUiContext::GetWindowList(id, 0); }

  std::unique_ptr<CMyRoom> room_;
  ModeRecord record_{};
};

// The list's selection, the menu's entry and its value must agree on 7, and the description must
// already be that entry's on the first frame.
TEST_F(HubStatesTest, TheMenuOpensOnTheEntryChosenLastTime) {
  GetGameData().SetLastMenuEntry(7);
  EnterState(kStateMenu);
  ASSERT_NE(List(0), nullptr);
  EXPECT_EQ(List(0)->GetSelected(), 7);
  EXPECT_EQ(Menu().GetEntry(), 7);
  EXPECT_EQ(Menu().GetEntryValue(), 7);
  EXPECT_STREQ(Menu().GetLine(0).text, GetMenuTexts(7)->lines[0]);
  EXPECT_EQ(Menu().GetLine(0).x, kDescriptionLineX);
  EXPECT_EQ(room_->firstEntry, 0);
  EXPECT_EQ(room_->attachSingerNode, 0) << "the menu shows the singer without its extra node";
  EXPECT_TRUE(RunMenuToIdle());
}

// Entering with this flag creates no window 0, yet firstEntry is still cleared.
TEST_F(HubStatesTest, ReturningToTheSongListDoesNotOpenTheMenu) {
  GetGameData().SetReturnToSongList(true);
  EnterState(kStateMenu);
  EXPECT_FALSE(ui::CUiContext::WindowExists(0));
  EXPECT_EQ(room_->firstEntry, 0);
  GetGameData().SetReturnToSongList(false);
}

// Each entry, decided (and confirmed where it leaves the hub), ends in its
// shift target: made at once, or through the white fade for the title.
TEST_F(HubStatesTest, EachEntryShiftsToItsTarget) {
  // The targets are the shift numbers of the menu's table; `confirms` matches the entries that
  // leave the hub.
  struct Case {
    int32_t entry;
    int32_t target;
    bool confirms;
  };
  constexpr Case kCases[] = {{0, kShiftFreeCategory, false}, {1, kShiftModuleCategory, false},
                             {2, kShiftRoomEntry, false},    {3, kShiftCatalogue, true},
                             {4, kShiftProfile, true},       {5, kShiftEdit, true},
                             {6, kShiftSharing, true},       {7, kShiftOption, false},
                             {8, kShiftSystemSave, false},   {9, kShiftTitle, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entry);
    // All cases share one hub, so each round returns to the menu by hand and drops any fade that
    // is still pending.
    room_->SwitchState(kStateMenu, true);
    room_->fadeAction = kFadeActionNone;
    // Set before Enter, which opens the list on this entry; no cursor moves are needed.
    GetGameData().SetLastMenuEntry(c.entry);
    room_->current->Enter(record_);
    ASSERT_TRUE(RunMenuToIdle());
    Frame({kPadCircle});
    EXPECT_EQ(GetGameData().GetLastMenuEntry(), c.entry);
    // Ends as soon as either outcome shows, the confirmation or the change of state, and gives up
    // after 4 frames.
    for (int i = 0; i < 4 && !ui::CUiContext::WindowExists(kConfirmId) && room_->currentIndex == kStateMenu; ++i) {
      Frame();
    }
    EXPECT_EQ(ui::CUiContext::WindowExists(kConfirmId), c.confirms);
    // CIRCLE is pressed without moving the cursor, so the row that the confirmation opens on has
    // to be the accepting one.
    if (c.confirms) Frame({kPadCircle});
    // The title does not shift yet: the target is stored and the fade action holds the shift, so
    // waiting for the state to change would fail.
    if (c.entry == 9) {
      for (int i = 0; i < 4; ++i) Frame();
      EXPECT_EQ(room_->fadeAction, kFadeActionShift) << "the title waits for the white screen";
      EXPECT_EQ(room_->shiftTarget, c.target);
      continue;
    }
    ASSERT_TRUE(RunUntilLeft(kStateMenu));
    EXPECT_EQ(room_->currentIndex, kStateShift);
    EXPECT_EQ(room_->shiftTarget, c.target);
    if (c.entry == 0) { EXPECT_EQ(room_->freeCategory, 1); }
  }
}

// The handler staying at Idle shows that the press was ignored on entry 3; on entry 8 the same
// button leads to deleting the save instead of the save scene.
TEST_F(HubStatesTest, TriangleChoosesOnlyOnTheSaveEntry) {
  GetGameData().SetLastMenuEntry(3);
  EnterState(kStateMenu);
  ASSERT_TRUE(RunMenuToIdle());
  Frame({kPadTriangle});
  EXPECT_EQ(Menu().GetUpdateHandler(), &CMyRoom::CMenu::Idle) << "entry 3 ignores TRIANGLE";

  List(0)->Select(8);
  // The menu takes over the list's new selection in its update, so a frame has to pass before
  // GetEntry gives 8.
  Frame();
  EXPECT_EQ(Menu().GetEntry(), 8);
  Frame({kPadTriangle});
  ASSERT_TRUE(RunUntilLeft(kStateMenu));
  EXPECT_EQ(room_->shiftTarget, kShiftSaveDelete);
}

TEST_F(HubStatesTest, CancellingTheConfirmationReturnsToTheSameEntry) {
  GetGameData().SetLastMenuEntry(5);
  EnterState(kStateMenu);
  ASSERT_TRUE(RunMenuToIdle());
  Frame({kPadCircle});
  for (int i = 0; i < 4 && !ui::CUiContext::WindowExists(kConfirmId); ++i) Frame();
  ASSERT_TRUE(ui::CUiContext::WindowExists(kConfirmId));
  // The description is dimmed to 0.3 while the confirmation is open and must be back at 1.0 after
  // the cancel.
  EXPECT_FLOAT_EQ(Menu().GetLine(0).brightness, 0.3f);
  Frame({kPadCross});
  ASSERT_TRUE(RunMenuToIdle());
  EXPECT_FALSE(ui::CUiContext::WindowExists(kConfirmId));
  EXPECT_EQ(Menu().GetEntry(), 5);
  EXPECT_EQ(List(0)->GetSelected(), 5);
  EXPECT_FLOAT_EQ(Menu().GetLine(0).brightness, 1.0f);
  EXPECT_EQ(room_->currentIndex, kStateMenu);
}

// A second frame without buttons follows, so a reaction that started one frame late would show
// too.
TEST_F(HubStatesTest, CancelDoesNothingInTheMenu) {
  EnterState(kStateMenu);
  ASSERT_TRUE(RunMenuToIdle());
  Frame({kPadCross});
  Frame();
  EXPECT_EQ(Menu().GetUpdateHandler(), &CMyRoom::CMenu::Idle);
  EXPECT_EQ(room_->currentIndex, kStateMenu);
}

TEST_F(HubStatesTest, TheOptionsTakeTheMusicFrom100To70AndReturnToTheMenu) {
  CKruSaveData& save = GetGameData().GetSaveData();
  save.SetBgmVolume(100);
  save.SetFlagByte(3, 0);  // automatic saving off: the save ends at once
  // With flag byte 4 off as well, neither check made on leaving can stop the way back to the menu.
  save.SetFlagByte(4, 0);
  EnterState(kStateOption);
  ASSERT_TRUE(RunOptionToIdle());
  EXPECT_EQ(Option().GetItem(), kOptionBgm);
  // Each LEFT takes off 10: 100, 90, 80, 70. The new value goes to the save record and the sound
  // manager at once, and the label shows it divided by 10, as 7.
  for (int i = 0; i < 3; ++i) Frame({kPadLeft});
  EXPECT_EQ(save.GetBgmVolume(), 70);
  EXPECT_EQ(GetSoundManager().GetVolumeSetting(0), 70);
  EXPECT_STREQ(Option().GetLabel(kOptionBgm), "BGM                  7");
  EXPECT_EQ(List(0)->GetItem(0)->extra, 2) << "the mark of a changed value";
  EXPECT_EQ(List(0)->GetSelected(), 0) << "LEFT does not move the cursor";

  Frame({kPadCross});
  ASSERT_TRUE(RunUntilLeft(kStateOption));
  EXPECT_EQ(room_->currentIndex, kStateShift);
  EXPECT_EQ(room_->shiftTarget, kShiftMenu);
  // CROSS leaves the options but does not undo the change.
  EXPECT_EQ(save.GetBgmVolume(), 70);
}

TEST_F(HubStatesTest, WithTheStickOutTheInstalledDataSwitchTurnsOffWithTheMessage) {
  CKruSaveData& save = GetGameData().GetSaveData();
  save.SetFlagByte(3, 0);
  // Flag byte 4 is the installed-data switch; automatic saving is off so that only this check can
  // raise the message.
  save.SetFlagByte(4, 1);
  platform::io::pullMemoryStick();
  EnterState(kStateOption);
  ASSERT_TRUE(RunOptionToIdle());
  // The value takes the three characters from column 19 on, so ON carries a leading space to line
  // up with OFF.
  EXPECT_EQ(std::string(Option().GetLabel(kOptionInstalledData)).substr(19), " ON");

  Frame({kPadCross});
  // The check runs on leaving, not on entering: the label still said ON while the options idled.
  for (int i = 0; i < 4 && !ui::CUiContext::WindowExists(kConfirmId); ++i) Frame();
  ASSERT_TRUE(ui::CUiContext::WindowExists(kConfirmId)) << "the message is shown";
  EXPECT_EQ(List(kConfirmId)->GetCount(), 4);
  // The switch is already off while the message is up, before the player answers it.
  EXPECT_EQ(save.GetFlagByte(4), 0);
  EXPECT_EQ(std::string(Option().GetLabel(kOptionInstalledData)).substr(19), "OFF");

  // A frame without buttons must not close the message.
  Frame();
  EXPECT_TRUE(ui::CUiContext::WindowExists(kConfirmId)) << "the message waits for the player";
  Frame({kPadCircle});
  ASSERT_TRUE(RunOptionToIdle()) << "the options stay open";
  EXPECT_FALSE(ui::CUiContext::WindowExists(kConfirmId));
  EXPECT_EQ(room_->currentIndex, kStateOption);
}

}  // namespace
}  // namespace MyRoom

namespace MyRoom {
namespace {

TEST_F(HubStatesTest, AutomaticSavingWithoutASystemSaveTurnsOffWithTheMessage) {
  // A precondition: a negative slot means that no system save is in use, the case under test.
  ASSERT_LT(CKruSystemSave::GetCurrentSlot(), 0);
  CKruSaveData& save = GetGameData().GetSaveData();
  save.SetFlagByte(3, 1);
  // Off, so that the message can only come from the automatic saving check.
  save.SetFlagByte(4, 0);
  EnterState(kStateOption);
  ASSERT_TRUE(RunOptionToIdle());
  Frame({kPadCross});
  for (int i = 0; i < 4 && !ui::CUiContext::WindowExists(kConfirmId); ++i) Frame();
  ASSERT_TRUE(ui::CUiContext::WindowExists(kConfirmId));
  EXPECT_EQ(List(kConfirmId)->GetCount(), 5);
  EXPECT_EQ(save.GetFlagByte(3), 0);
  EXPECT_EQ(std::string(Option().GetLabel(kOptionAutoSave)).substr(19), "OFF");
  // Closing the message returns to the options and not to the menu; the player has to leave again.
  Frame({kPadCircle});
  ASSERT_TRUE(RunOptionToIdle());
  EXPECT_EQ(room_->currentIndex, kStateOption);

  // Leaving again passes both checks and returns to the menu.
  Frame({kPadCross});
  ASSERT_TRUE(RunUntilLeft(kStateOption));
  EXPECT_EQ(room_->shiftTarget, kShiftMenu);
}

// The scale starts at 2 to show that placing the singer sets it back to 1 instead of keeping it.
TEST_F(HubStatesTest, ASingerTakesThePlaceAndAnglesOfItsTransformAtScaleOne) {
  stage::CKruPvChara singer;
  singer.SetScale(2.0f, 2.0f, 2.0f);
  room_->singer = &singer;
  Gap::Math::igMatrix44f place;
  // The matrix takes radians and the singer's rotation reads in degrees: 1.5707964 comes back as
  // 90.
  Gap::Math::igMatrix44f::makeEulerRotation(place, 0.0f, 1.5707964f, 0.0f);
  Gap::Math::igMatrix44f::setTranslation(place, Gap::Math::igVec3f(1.0f, 2.0f, 3.0f));
  room_->PlaceSinger(place, false);  // no second singer: nothing moves
  EXPECT_FLOAT_EQ(singer.GetPosition().x, 0.0f);
  // True selects `singer`, which takes the translation 1, 2, 3 from the matrix.
  room_->PlaceSinger(place, true);
  EXPECT_FLOAT_EQ(singer.GetPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(singer.GetPosition().y, 2.0f);
  EXPECT_FLOAT_EQ(singer.GetPosition().z, 3.0f);
  EXPECT_NEAR(singer.GetRotation().y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(singer.GetScale().x, 1.0f);
  // The singer is local to this test and is gone before TearDown destroys the hub, so the hub must
  // not keep the pointer.
  room_->singer = nullptr;
}

// The singer starts turned by 45 degrees, so the 0 afterwards comes from StartReaction.
TEST_F(HubStatesTest, AReactionTurnsTheSingerToTheFrontAndWithoutADecorationModelIsDoneAtOnce) {
  stage::CKruPvChara singer;
  singer.SetAngleY(45.0f);
  room_->singer = &singer;
  room_->StartReaction(kReactionDecoration);
  EXPECT_FLOAT_EQ(singer.GetRotation().y, 0.0f);
  EXPECT_EQ(room_->decoration.GetKind(), kReactionDecoration);
  // Without a decoration model there is nothing to wait for, so the reaction reports done even
  // with no time passed.
  EXPECT_TRUE(room_->UpdateReaction(0.0f));
  // -1 stands for no decoration and replaces the kind that the reaction set.
  room_->SetDecoration(-1);
  EXPECT_EQ(room_->decoration.GetKind(), -1);
  room_->singer = nullptr;
}

}  // namespace
}  // namespace MyRoom
