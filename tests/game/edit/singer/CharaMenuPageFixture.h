// A singer action menu opened on a session over the UI's own sets and the
// program's texts, with two bare singers on an edit that has its slot-0
// defaults, run a frame at a time with presses: for the pages behind the
// menu's groups.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/files/CKruFile.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"
#include "tests/game/ui/TinySpriteSet.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace edit_test {

class CharaMenuPageFixture : public ui_test::ListWindowFixture {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;
  static constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;

  void SetUp() override {
    ListWindowFixture::SetUp();
    LoadDataProgramTexts();
    // No disc: a model asked for is not found.
    ASSERT_EQ(GetKruFile().Init(), 1);
    for (int32_t slot = 0; slot < 4; ++slot) {
      const std::string text = ui_test::OnePixelFrames(64);
      ASSERT_GE(
          ui::GetSpriteManager().LoadSpriteSetFromData(kGroup, slot, reinterpret_cast<const uint8_t*>(text.data()),
                                                       text.size(), ui_test::kTinyPng, sizeof ui_test::kTinyPng),
          0);
    }
    edit->ClearChart();
    edit->ClearTempos();
    edit->SetTempo(0, 120);
    edit->ClearTimeSignatures();
    edit->SetTimeSignature(0, 3);
    edit->GetChart().modules[1] = 0;
    edit->GetEventList()->ResetWithDefaults(true);
    edit->SetSinger(0, &singers[0]);
    edit->SetSinger(1, &singers[1]);
    session->edit = edit.get();
    menu.Init(session.get(), edit.get(), nullptr);
  }
  void TearDown() override {
    if (menu.state != CEditCharaMenu::kStateOpen) menu.Close();
    edit->SetSinger(0, nullptr);
    edit->SetSinger(1, nullptr);
    ListWindowFixture::TearDown();
  }
  // The top page opened at (measure, slot), then the group `state` entered
  // as the top page's CIRCLE enters it.
  void OpenGroup(int32_t measure, int32_t slot, int32_t state) {
    edit->SetCursorMeasure(measure);
    edit->SetCursorSlot(slot);
    menu.column = slot;
    Frame();
    ASSERT_NE(menu.scrollList, nullptr);
    for (int32_t frame = 0; frame < 5 && menu.pageStep != 2; ++frame) Frame();
    ASSERT_EQ(menu.state, CEditCharaMenu::kStateTop);
    menu.savedMeasure = measure;
    menu.savedSlot = slot;
    menu.state = state;
    menu.pageStep = 0;
  }
  // One frame with `presses` pressed, held and repeating; the UI's
  // animation after it. Answers the menu's update.
  int32_t Frame(std::initializer_list<int32_t> presses = {}) { return FrameWith(presses, 0.0f, 0.0f); }
  int32_t FrameWith(std::initializer_list<int32_t> presses, float stickX, float stickY) {
    ScreenPrintClear();
    int32_t mask = 0;
    for (int32_t bit : presses) mask |= 1 << bit;
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    pad->held = pad->current = pad->pressed = pad->repeat = static_cast<int16_t>(mask);
    pad->filteredX = pad->stickX = stickX;
    pad->filteredY = pad->stickY = stickY;
    const int32_t result = menu.Update(kFrame, 0);
    // The session's window-input handler runs after the screens.
    session->HandleWindowInput();
    *pad = CPadState{};
    ui::CUiContext::Step(kFrame, kFrame);
    return result;
  }
  // Frames without presses until the confirm window takes input, then its
  // answer: CIRCLE (yes) or CROSS (no), and frames until it has gone.
  void AnswerConfirm(bool yes) {
    for (int32_t frame = 0; frame < 30 && ui::CUiContext::GetWindowState(0) != ui::kWindowOpen; ++frame) Frame();
    ASSERT_EQ(ui::CUiContext::GetWindowState(0), ui::kWindowOpen);
    Frame({yes ? kPadCircle : kPadCross});
    for (int32_t frame = 0; frame < 30 && menu.confirmRunning != 0; ++frame) Frame();
    ASSERT_EQ(menu.confirmRunning, 0);
  }
  // Frames without presses until the group's page `subState` runs.
  void RunUntilRunning(const int32_t& subState, int32_t want) {
    for (int32_t frame = 0; frame < 10 && !(subState == want && menu.pageStep == 2); ++frame) Frame();
    ASSERT_EQ(subState, want);
    ASSERT_EQ(menu.pageStep, 2);
  }
  // The list row `row` highlighted by DOWN presses from the top.
  void SelectRow(int32_t row) {
    for (int32_t frame = 0; frame < 200 && menu.scrollList->GetSelection() != row; ++frame) Frame({kPadDown});
    ASSERT_EQ(menu.scrollList->GetSelection(), row);
  }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
  stage::CKruPvChara singers[2];
  CEditCharaMenu menu;
};

}  // namespace edit_test
