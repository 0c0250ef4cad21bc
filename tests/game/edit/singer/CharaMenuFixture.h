// The singer action menu's tests: an edit with every kind's default, the
// cursor put, the value of a one-list page's item in effect, and the menu
// run a frame at a time through the main edit screen's step over a
// session with the edit screens' sprite sets, the program's texts and one
// singer (two on request).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "game/app/CKruEditData.h"
#include "game/app/CPadState.h"
#include "game/app/EditChart.h"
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

namespace singer_test {

using Menu = CEditCharaMenu;
inline constexpr int32_t kGroup = CKruEditSession::kSpriteGroup;
inline constexpr float kFrame = 1.0f / 30.0f;

// An edit of 120 BPM in 4/4 with every kind's default at slot 0.
inline std::unique_ptr<CKruEditData> MakeEdit() {
  auto edit = std::make_unique<CKruEditData>();
  edit->ClearTempos();
  edit->SetTempo(0, 120);
  edit->ClearTimeSignatures();
  edit->SetTimeSignature(0, 3);
  edit->GetEventList()->ResetWithDefaults(false);
  return edit;
}

inline void At(CKruEditData& edit, int32_t measure, int32_t slot) {
  edit.SetCursorMeasure(measure);
  edit.SetCursorSlot(slot);
}

// The value of an item's event in effect at the cursor, for the items the
// one-list pages write.
inline int32_t ValueAt(const CKruEditData& edit, int32_t singer, int32_t item) {
  int32_t value = -100;
  uint8_t flag = 0;
  switch (item) {
    case Menu::kItemHandItems:
      edit.GetHandItemInEffect(singer, &value);
      return value;
    case Menu::kItemExpression:
      edit.GetExpressionInEffect(singer, &value);
      return value;
    case Menu::kItemExtraModel:
      return edit.GetModelAttachInEffect(singer, &flag) ? flag : -100;
    case Menu::kItemMouthShape:
      edit.GetMouthShapeInEffect(singer, &value);
      return value;
    case Menu::kItemAutoFace:
      edit.GetAutoFaceInEffect(singer, &value);
      return value;
    case Menu::kItemOnOff:
      return edit.GetSingerValueAtCursor(singer, &flag) ? flag : -100;
    case Menu::kItemShown:
      return edit.GetShownInEffect(singer, &flag) ? flag : -100;
    default:
      return value;
  }
}

class CharaMenuFixture : public ui_test::ListWindowFixture {
 protected:
  void SetUp() override {
    ListWindowFixture::SetUp();
    LoadDataProgramTexts();
    for (int32_t slot = 0; slot < 4; ++slot) {
      const std::string text = ui_test::OnePixelFrames(64);
      ASSERT_GE(
          ui::GetSpriteManager().LoadSpriteSetFromData(kGroup, slot, reinterpret_cast<const uint8_t*>(text.data()),
                                                       text.size(), ui_test::kTinyPng, sizeof ui_test::kTinyPng),
          0);
    }
    edit = MakeEdit();
    // Hand-item slot 0 holds a built-in item.
    edit->GetSlotTable()[kEditHandItemSlotFirst] = 3;
    edit->SetSinger(0, &singers[0]);
    session->edit = edit.get();
    session->frameTime = kFrame;
  }
  void TearDown() override {
    CEditCharaMenu::Release(session->charaMenu);
    session->charaMenu = nullptr;
    edit->SetSinger(0, nullptr);
    edit->SetSinger(1, nullptr);
    ListWindowFixture::TearDown();
  }
  void WithSecondSinger() { edit->SetSinger(1, &singers[1]); }
  Menu& menu() { return *session->charaMenu; }
  // One frame of the menu through the main screen's step, with `presses`
  // pressed and repeating; the UI's animation after it. The answer.
  int32_t Frame(std::initializer_list<int32_t> presses = {}) {
    ScreenPrintClear();
    int32_t mask = 0;
    for (int32_t bit : presses) mask |= 1 << bit;
    CPadState* pad = GetPadState();
    *pad = CPadState{};
    pad->held = pad->pressed = pad->repeat = static_cast<int16_t>(mask);
    const int32_t answer = Menu::RunInSession(*session, kFrame, 0);
    // The main screen's handler list runs the window input after it.
    session->HandleWindowInput();
    *pad = CPadState{};
    ui::CUiContext::Step(kFrame, kFrame);
    return answer;
  }
  // The menu open on its top page at (measure, slot), `item` highlighted.
  void OpenTop(int32_t measure, int32_t slot, int32_t item) {
    At(*edit, measure, slot);
    Frame();
    ASSERT_NE(session->charaMenu, nullptr);
    menu().column = slot;
    menu().topPosition = item;
    for (int32_t i = 0; i < 5 && !(menu().state == Menu::kStateTop && menu().pageStep == 2); ++i) Frame();
    ASSERT_EQ(menu().state, Menu::kStateTop);
    ASSERT_EQ(menu().pageStep, 2);
    ASSERT_EQ(menu().scrollList->GetSelection(), item);
  }
  // Frames without presses until the menu's state is `state` and its page
  // runs.
  void RunUntil(int32_t state) {
    for (int32_t i = 0; i < 10 && !(menu().state == state && menu().pageStep == 2); ++i) Frame();
    ASSERT_EQ(menu().state, state);
    ASSERT_EQ(menu().pageStep, 2);
  }
  static bool Shown(int32_t id) { return ui::GetSpriteManager().IsVisible(kGroup, id) != 0; }
  static int32_t FrameOf(int32_t id) {
    ui::SpriteRecord record{};
    ui::GetSpriteManager().GetSpriteRecord(kGroup, id, record);
    return record.frame;
  }

  stage::CKruPvChara singers[2];
  std::unique_ptr<CKruEditData> edit;
  std::unique_ptr<CKruEditSession> session = std::make_unique<CKruEditSession>();
};

}  // namespace singer_test
