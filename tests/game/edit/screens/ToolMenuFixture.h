// The tool menu and its pages driven a frame at a time as the handler list
// runs them (the screen, then the window input), over the UI's own sets,
// the edit screens' sprite group and the program's texts.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"
#include "tests/game/ui/TinySpriteSet.h"
#include "tests/game/ui/UiWidgetFixture.h"

namespace edit_test {

class ToolMenuFixture : public ui_test::ListWindowFixture {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;

  void SetUp() override {
    ListWindowFixture::SetUp();
    LoadDataProgramTexts();
    for (int32_t slot = 0; slot < CKruEditSession::kSpriteSets; ++slot) {
      const std::string text = ui_test::OnePixelFrames(64);
      ASSERT_GE(ui::GetSpriteManager().LoadSpriteSetFromData(CKruEditSession::kSpriteGroup, slot,
                                                             reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                                             ui_test::kTinyPng, sizeof ui_test::kTinyPng),
                0);
    }
    session->edit = edit.get();
    session->frameTime = kFrame;
  }
  void TearDown() override {
    session->edit = nullptr;
    session.reset();
    File::SetProgramTexts(nullptr, 0);
    ui::SetGameTextTables(nullptr, nullptr);
    ListWindowFixture::TearDown();
  }
  // One frame of `run` (a page or the menu) and the window input with this
  // frame's presses, then the UI's and the sprites' animation.
  template <typename Run>
  void FrameOf(Run run, std::initializer_list<int32_t> presses = {}) {
    Press(presses);
    GetPadState()->repeat = GetPadState()->pressed;
    run();
    session->HandleWindowInput();
    Press({});
    GetPadState()->repeat = 0;
    ui::CUiContext::Step(kFrame, kFrame);
    ui::GetSpriteManager().Update(kFrame);
  }
  void MenuFrame(std::initializer_list<int32_t> presses = {}) {
    FrameOf([this] { session->EditToolMenu(); }, presses);
  }
  // Menu frames until `done` holds (at most three seconds).
  template <typename Done>
  bool MenuUntil(Done done) {
    for (int32_t frame = 0; frame < 90; ++frame) {
      if (done()) return true;
      MenuFrame();
    }
    return done();
  }
  // The menu open and taking input.
  void OpenMenu() {
    session->screenStep = 0;
    ASSERT_TRUE(MenuUntil([this] { return session->screenStep == 2; }));
    MenuFrame();  // a window takes no input in the frame it opens
  }
  // The list's cursor on `row`, then CIRCLE, which the menu reads in the
  // frame after.
  void Decide(int32_t row) {
    ui::CUiListMenu* list = ui::CUiContext::GetWindowList(0, 0);
    ASSERT_NE(list, nullptr);
    list->Select(row);
    MenuFrame({kPadCircle});
    MenuFrame();
  }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
};

}  // namespace edit_test
