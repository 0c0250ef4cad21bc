// A camera menu opened on a session over one-pixel sprite sets and the
// program's texts, run a frame at a time with presses. The edit has 4/4,
// then 2/4, 3/4 and 4/4 measures, the default events at slot 0, two stage
// slots and one effect slot.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/files/CKruFile.h"
#include "game/edit/menus/CEditCameraMenu.h"
#include "game/edit/menus/CEditScrollList.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"
#include "tests/game/ui/TinySpriteSet.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace edit_test {

class CameraMenuFixture : public ui_test::ListWindowFixture {
 protected:
  using Menu = CEditCameraMenu;
  static constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
  static constexpr float kFrame = 1.0f / 30.0f;

  void SetUp() override {
    ListWindowFixture::SetUp();
    LoadDataProgramTexts();
    ASSERT_EQ(GetKruFile().Init(), 1);
    for (int32_t slot = 0; slot < 4; ++slot) {
      const std::string text = ui_test::OnePixelFrames(64);
      ASSERT_GE(
          ui::GetSpriteManager().LoadSpriteSetFromData(kGroup, slot, reinterpret_cast<const uint8_t*>(text.data()),
                                                       text.size(), ui_test::kTinyPng, sizeof ui_test::kTinyPng),
          0);
    }
    // Measures 0: 8 slots (0-7), 1: 4 (8-11), 2: 6 (12-17), from 3 on 8 (18-).
    edit->ClearTimeSignatures();
    edit->SetTimeSignature(0, 3);
    edit->SetTimeSignature(1, 1);
    edit->SetTimeSignature(2, 2);
    edit->SetTimeSignature(3, 3);
    edit->GetEventList()->ResetWithDefaults(false);
    edit->SetStageSlot(0, 0);
    edit->SetStageSlot(3, 2);
    edit->SetEffectSlot(1, 4);
    session->edit = edit.get();
    menu.Init(session.get(), edit.get(), nullptr);
  }
  void TearDown() override {
    if (menu.scrollList != nullptr) menu.Close();
    for (int32_t id = 14; id <= 70; ++id) ui::GetSpriteManager().DeleteSprite(kGroup, id);
    ListWindowFixture::TearDown();
  }
  // One frame with `buttons` pressed (held and repeating): the menu, then
  // the UI's animation. The menu's answer. The frame's printed lines stay
  // until the next frame.
  int32_t Frame(std::initializer_list<int32_t> buttons = {}) {
    ScreenPrintClear();
    int32_t mask = 0;
    for (int32_t bit : buttons) mask |= 1 << bit;
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    pad->held = pad->current = pad->pressed = pad->repeat = static_cast<int16_t>(mask);
    const int32_t answer = menu.Update(kFrame, 0);
    *pad = CPadState{};
    ui::CUiContext::Step(kFrame, kFrame);
    ui::GetSpriteManager().Update(kFrame);
    return answer;
  }
  // A frame in which `buttons` are held and repeat without a fresh press.
  int32_t HeldFrame(std::initializer_list<int32_t> buttons) {
    ScreenPrintClear();
    int32_t mask = 0;
    for (int32_t bit : buttons) mask |= 1 << bit;
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    pad->held = pad->current = pad->repeat = static_cast<int16_t>(mask);
    const int32_t answer = menu.Update(kFrame, 0);
    *pad = CPadState{};
    ui::CUiContext::Step(kFrame, kFrame);
    return answer;
  }
  // The menu opened at (measure, slot) with its top page running.
  void OpenAt(int32_t measure, int32_t slot) {
    edit->SetCursorMeasure(measure);
    menu.column = slot;
    RunUntilTop();
  }
  void RunUntilTop() {
    for (int32_t frame = 0; frame < 10 && !(menu.state == Menu::kStateTop && menu.pageStep == Menu::kStepRun);
         ++frame) {
      ASSERT_EQ(Frame(), 0);
    }
    ASSERT_EQ(menu.state, Menu::kStateTop);
    ASSERT_EQ(menu.pageStep, Menu::kStepRun);
  }
  // Frames until the menu's page step is `step` in state `state`.
  void RunUntilPage(int32_t state, int32_t step = Menu::kStepRun) {
    for (int32_t frame = 0; frame < 10 && !(menu.state == state && menu.pageStep == step); ++frame) Frame();
    ASSERT_EQ(menu.state, state);
    ASSERT_EQ(menu.pageStep, step);
  }
  // Frames until the confirm dialog's window has opened and it waits for
  // an answer.
  void RunUntilDialogOpen() {
    for (int32_t frame = 0; frame < 30 && menu.confirm.step != 2; ++frame) Frame();
    ASSERT_EQ(ui::CUiContext::GetWindowState(0), ui::kWindowOpen);
    ASSERT_EQ(menu.confirm.step, 2);
  }
  static bool Shown(int32_t id) { return ui::GetSpriteManager().IsVisible(kGroup, id) != 0; }
  static int32_t FrameOf(int32_t id) {
    const int32_t index = ui::GetSpriteManager().GetSpriteIndex(kGroup, id);
    return index < 0 ? -1 : ui::GetSpriteManager().GetRecord(index).frame;
  }
  // Whether a printed line of this frame holds `text`.
  static bool Printed(const std::string& text) {
    for (int32_t i = 0; i < ScreenPrintGetCount(); ++i) {
      if (std::string(ScreenPrintGetEntries()[i].text).find(text) != std::string::npos) return true;
    }
    return false;
  }
  // A camera event of `duration` slots at absolute slot `slot`.
  void PutCamera(int32_t slot, int32_t duration) {
    const CKruEditData::CameraKey key{{0.0f, 6.0f, 10.0f}, {0.0f, 6.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
    ASSERT_NE(edit->GetEventList()->PutCamera(duration, key, key, 65535, slot, 0.0f, 1.0f), 0);
  }
  // A text line at (measure, slot) of `length` slots.
  void PutText(int32_t measure, int32_t slot, const char* text, int32_t length) {
    const int32_t m = edit->GetCursorMeasure();
    const int32_t s = edit->GetCursorSlot();
    edit->SetCursorMeasure(measure);
    edit->SetCursorSlot(slot);
    ASSERT_NE(edit->PutTextLine(text, length, 2, 0), 0);
    edit->SetCursorMeasure(m);
    edit->SetCursorSlot(s);
  }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
  Menu menu;
};

}  // namespace edit_test
