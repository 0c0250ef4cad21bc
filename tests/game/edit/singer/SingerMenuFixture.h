// The singer action menu opened on a session over the UI's own sets, the
// edit screens' sprite group (one-pixel frames) and the program's texts,
// run a frame at a time with presses and the window input, for the pages
// behind its groups. No play scene: the singers are not loaded, so the
// pages' work on the event list and their own record is what is seen.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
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

class SingerMenuFixture : public ui_test::ListWindowFixture {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;
  static constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;

  void SetUp() override {
    ListWindowFixture::SetUp();
    LoadDataProgramTexts();
    const std::string frames = ui_test::OnePixelFrames(64);
    for (int32_t slot = 0; slot < 4; ++slot) {
      ASSERT_GE(
          ui::GetSpriteManager().LoadSpriteSetFromData(kGroup, slot, reinterpret_cast<const uint8_t*>(frames.data()),
                                                       frames.size(), ui_test::kTinyPng, sizeof ui_test::kTinyPng),
          0);
    }
    session->edit = edit.get();
    session->frameTime = kFrame;
    menu->Init(session.get(), edit.get(), nullptr);
  }
  void TearDown() override {
    if (menu->scrollList != nullptr) menu->Close();
    edit->SetSinger(0, nullptr);
    edit->SetSinger(1, nullptr);
    ListWindowFixture::TearDown();
  }
  // Two singers on the edit (slot 1 with a module), their characters not
  // loaded: the menu takes them as present and places them.
  void UseTwoSingers() {
    edit->SetSingerModule(1, 1);
    edit->SetSinger(0, &singers[0]);
    edit->SetSinger(1, &singers[1]);
  }
  // The menu opened with the cursor at (measure, slot), on its top page.
  void OpenTop(int32_t measure, int32_t slot) {
    edit->SetCursorMeasure(measure);
    edit->SetCursorSlot(slot);
    menu->column = slot;
    for (int32_t frame = 0; frame < 5 && menu->state != CEditCharaMenu::kStateTop; ++frame) Frame();
    ASSERT_EQ(menu->state, CEditCharaMenu::kStateTop);
    ASSERT_NE(menu->scrollList, nullptr);
    Frame();
  }
  // The top page's item chosen with CIRCLE.
  void Choose(int32_t item) {
    menu->scrollList->SetSelection(item);
    Frame({kPadCircle});
    ASSERT_EQ(menu->state, item);
  }
  // One frame with `presses` pressed, held and repeating; the window input
  // and the UI's animation after it. The frame's printed lines stay until
  // the next frame.
  int32_t Frame(std::initializer_list<int32_t> presses = {}) {
    ScreenPrintClear();
    int32_t mask = 0;
    for (int32_t bit : presses) mask |= 1 << bit;
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    pad->held = pad->current = pad->pressed = pad->repeat = static_cast<int16_t>(mask);
    const int32_t result = menu->Update(kFrame, 0);
    session->HandleWindowInput();
    *pad = CPadState{};
    ui::CUiContext::Step(kFrame, kFrame);
    return result;
  }
  // The list's row chosen with CIRCLE.
  void ChooseRow(int32_t row) {
    menu->scrollList->SetSelection(row);
    Frame({kPadCircle});
  }
  // Frames without presses until `done` holds (at most two seconds).
  template <class Done>
  void RunUntil(Done done) {
    for (int32_t frame = 0; frame < 60 && !done(); ++frame) Frame();
    ASSERT_TRUE(done());
  }
  // The lines the last frame printed.
  static std::vector<std::string> PrintedLines() {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < ScreenPrintGetCount(); ++i) lines.emplace_back(ScreenPrintGetEntries()[i].text);
    return lines;
  }
  static bool Shown(int32_t id) { return ui::GetSpriteManager().IsVisible(kGroup, id) != 0; }

  std::unique_ptr<CKruEditData> edit = std::make_unique<CKruEditData>();
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
  std::unique_ptr<CEditCharaMenu> menu = std::make_unique<CEditCharaMenu>();
  stage::CKruPvChara singers[2];
};

}  // namespace edit_test
