// The result menu's help-item window: the player chooses the play
// condition of the next try, reading each item's description beside it.
#include "game/app/BuiltInSongRows.h"
#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayModeFade.h"
#include "game/play/SongEndSteps.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CWindowHelp.h"
#include "game/ui/UiWindowListMenu.h"

namespace play {
namespace {

constexpr int32_t kHelpWindow = Window::CWindowHelp::kWindowId;
constexpr int32_t kLinesPerItem = 3;
constexpr int32_t kItems = Window::CWindowHelp::kLineCount;
static_assert(kItems * kLinesPerItem == stage::kConditionInfoLineCount, "three lines an item");
constexpr int32_t kDescriptionRect = 1;
constexpr float kDescriptionDepth = 1.0f;
constexpr int32_t kTextX = 265;
constexpr int32_t kTextY = 90;
constexpr int32_t kLineStep = 20;
constexpr float kShortFade = 0.25f;

// The three lines of the item on the window's selected row.
void DrawDescription() {
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kHelpWindow, 0);
  const int32_t item = list != nullptr ? list->GetSelected() : -1;
  if (item < 0 || item >= kItems) return;
  for (int32_t line = 0; line < kLinesPerItem; ++line) {
    ScreenPrintf(kTextX, kTextY + kLineStep * line, "%s", stage::kConditionInfoLines[item * kLinesPerItem + line]);
  }
}

}  // namespace

void CPlayScene::OpenHelpWindow() {
  if (helpWindow_ == nullptr) helpWindow_ = new Window::CWindowHelp();
  helpWindowOpened_ = helpWindow_->OpenWithCounts(Window::kStyleSized);
}

void CPlayScene::RunHelpWindow() {
  if (ui::GetSpriteManager().IsFading() != 0) return;
  if (helpWindowOpened_ == 0) {
    // The UI context had no room for the window: back to the menu.
    resultState_ = kEndHelpFadeIn;
    return;
  }
  ui::CUiContext::ShowWindow(kHelpWindow);
  if (hud_ != nullptr) hud_->ShowButtonGuide();
  ui::CUiContext::FillRect(kDescriptionRect, 0, 0, 0, 128, 260.0f, 85.0f, 155.0f, 65.0f, kDescriptionDepth);
  DrawDescription();
  if (ui::CUiContext::IsWindowAnimating(kHelpWindow)) return;
  if (helpWindow_ != nullptr) helpWindow_->Update();
  SetPlayCondition(GetGameData().GetPlayCondition());
  const CPadState* pad = GetPadState();
  if (pad != nullptr && pad->IsPressed(kPadCross)) {
    ui::CUiContext::HideWindow(kHelpWindow);
    ui::CUiContext::RemoveRect(kDescriptionRect);
    if (hud_ != nullptr) hud_->HideButtonGuide();
    FadeToWhite(kShortFade);
    resultState_ = kEndHelpClosing;
  }
}

}  // namespace play
