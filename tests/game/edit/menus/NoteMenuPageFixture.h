// A note menu opened on a session over the UI's own sets and the
// program's texts, run a frame at a time with presses, for the pages
// behind its top items.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/edit/menus/CEditNoteMenu.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "tests/game/edit/EditTextsFixture.h"
#include "tests/game/ui/ListWindowFixture.h"

namespace edit_test {

class NoteMenuPageFixture : public ui_test::ListWindowFixture {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;

  void SetUp() override {
    ListWindowFixture::SetUp();
    LoadDataProgramTexts();
    session->edit = edit.get();
    menu.Init(session.get(), edit.get(), nullptr);
  }
  void TearDown() override {
    if (menu.scrollList != nullptr) menu.CloseStorage();
    CKruEditSession::FreeRecordSprites();
    ListWindowFixture::TearDown();
  }
  // The menu opened on `measure` and then in `state`.
  void OpenIn(int32_t measure, int32_t state) {
    edit->SetCursorMeasure(measure);
    Frame();
    ASSERT_NE(menu.scrollList, nullptr);
    Frame();
    ASSERT_EQ(menu.state, kNoteMenuTop);
    menu.state = state;
    Frame();
  }
  // One frame with `presses` pressed and repeating; the UI's animation
  // after it. The frame's printed lines stay until the next frame.
  int32_t Frame(std::initializer_list<int32_t> presses = {}) {
    ScreenPrintClear();
    int32_t mask = 0;
    for (int32_t bit : presses) mask |= 1 << bit;
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    pad->held = pad->pressed = pad->repeat = static_cast<int16_t>(mask);
    const int32_t result = menu.Update(kFrame);
    *pad = CPadState{};
    ui::CUiContext::Step(kFrame, kFrame);
    return result;
  }
  // Frames without presses until the state is `state` (at most a second).
  void RunUntil(int32_t state) {
    for (int32_t frame = 0; frame < 30 && menu.state != state; ++frame) Frame();
    ASSERT_EQ(menu.state, state);
  }
  // Frames without presses until `window` takes input.
  void RunUntilOpen(int32_t window) {
    for (int32_t frame = 0; frame < 30 && ui::CUiContext::GetWindowState(window) != ui::kWindowOpen; ++frame) Frame();
    ASSERT_EQ(ui::CUiContext::GetWindowState(window), ui::kWindowOpen);
  }
  // Sprite `id` of the edit screens' group: shown, and its frame.
  static bool Shown(int32_t id) { return ui::GetSpriteManager().IsVisible(CKruEditSession::kSpriteGroup, id) != 0; }
  static int32_t FrameOf(int32_t id) {
    const int32_t index = ui::GetSpriteManager().GetSpriteIndex(CKruEditSession::kSpriteGroup, id);
    return index < 0 ? -1 : ui::GetSpriteManager().GetRecord(index).frame;
  }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
  CEditNoteMenu menu;
};

}  // namespace edit_test
