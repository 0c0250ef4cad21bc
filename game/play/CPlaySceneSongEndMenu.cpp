// The result menu after a song: the next song, a retry, or the help-item
// window that chooses the play condition of the next try.
#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igVec4f.h"
#include "game/app/CGameData.h"
#include "game/app/MainWindow.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayModeFade.h"
#include "game/play/SongEndSteps.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CWindowHelp.h"

namespace play {
namespace {

constexpr int32_t kHelpWindow = Window::CWindowHelp::kWindowId;
constexpr int32_t kFinalSong = 46;
constexpr float kShortFade = 0.25f;
constexpr float kLongFade = 1.0f;
constexpr float kLongWait = 1.1f;

}  // namespace

// Runs one step of the result menu per call, with resultState_ as the position in it. It returns 1
// when the session should end and 0 to be called again. A retry also returns 0: Restart clears
// songEnded_, so the next frame goes back to playing and the state left here no longer matters.
int32_t CPlayScene::RunResultMenu(int64_t now, float frameTime) {
  CGameData& game = GetGameData();
  const bool editPlay = game.GetPlayType() >= kPlayEditTest;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  switch (resultState_) {
    case kEndMenu: {
      if (hud_ == nullptr) return 0;
      const int32_t choice = hud_->UpdateResultScreen(false, frameTime);
      // A negative value means nothing has been chosen yet, so the screen keeps running.
      if (choice < 0) return 0;
      resultChoice_ = choice;
      endTimer_ = 0.0f;
      // Edit plays and normal plays number their choices separately, so the same value must be
      // read together with editPlay.
      const bool leaving = editPlay ? choice == kEditChoiceQuit : choice == kChoiceNext;
      FadeToWhite(leaving ? kLongFade : kShortFade);
      // Leaving waits 1.1 s over a 1.0 s fade, so the white is complete before anything is torn
      // down; the other choices wait just the 0.25 s of their fade.
      endDuration_ = leaving ? kLongWait : kShortFade;
      if (!editPlay && choice == kChoiceCondition) {
        OpenHelpWindow();
      } else if (!editPlay) {
        ForgetNotices();
      }
      resultState_ = kEndMenuChosen;
      return 0;
    }
    case kEndMenuChosen: {
      if (endTimer_ < endDuration_) return 0;
      const int32_t choice = resultChoice_;
      // This state is entered again every frame while RunAutoSave returns false, and the step test
      // stops the stage from being left again once saving has moved past step 0.
      if (choice != 0 && autoSaveStep_ == 0) {
        LeaveResultStage();
        if (Gap::Gfx::igVisualContext* context = GetVisualContext()) {
          context->setClearColor(Gap::Math::igVec4f(game.colour[0], game.colour[1], game.colour[2], game.colour[3]));
        }
        if (hud_ != nullptr) hud_->DeleteResultSprites();
      }
      // The result is saved before the session goes on or plays again.
      if ((editPlay || choice != kChoiceCondition) && !RunAutoSave()) return 0;
      if (editPlay) {
        if (choice == kEditChoiceQuit) return 1;
        if (choice == kEditChoiceRetry) {
          Restart(now);
          if (hud_ != nullptr) hud_->DeleteResultSprites();
          return 0;
        }
      } else if (choice == kChoiceNext) {
        ClearPlayCondition();
        return 1;
      } else if (choice == kChoiceRetry) {
        Restart(now);
        // Stock is used up only here, when the retry really starts. The markers come after Restart
        // because Restart resets the HUD. With no active condition, or on song 46, the condition
        // is cleared instead.
        if (condition_.active != 0 && songId_ != kFinalSong) {
          CKruSaveData& save = game.GetSaveData();
          save.UseConditionStock(condition_.kind);
          // The condition-use counter, capped at 999.
          save.AddPlayCounter(1);
          if (hud_ != nullptr) hud_->CreateConditionMarkers(condition_.kind, condition_.usesLeft);
        } else {
          ClearPlayCondition();
        }
        return 0;
      } else if (choice == kChoiceCondition) {
        FadeInFromWhite(kShortFade);
        if (hud_ != nullptr) hud_->HideResultScreen();
        ShowResultSingers(false);
        resultState_ = kEndHelpOpen;
        return 0;
      }
      // Choices that no branch above handled drop back to the menu.
      resultState_ = kEndMenu;
      return 0;
    }
    case kEndHelpOpen:
      RunHelpWindow();
      return 0;
    case kEndHelpClosing:
      // The window is closed only after its hide animation has finished.
      if (ui::CUiContext::IsWindowAnimating(kHelpWindow)) return 0;
      if (helpWindow_ != nullptr) helpWindow_->Close();
      helpWindowOpened_ = 0;
      resultState_ = kEndHelpFadeIn;
      return 0;
    case kEndHelpFadeIn:
      // A fade still running is left to finish, since the fade-in below would replace it.
      if (sprites.IsFading() != 0) return 0;
      FadeInFromWhite(kShortFade);
      resultState_ = kEndHelpDone;
      return 0;
    default:  // kEndHelpDone
      resultState_ = kEndMenu;
      if (hud_ != nullptr) {
        hud_->SetResultState(6);
        hud_->ShowResultScreen();
      }
      // The old choice is cleared so that it cannot be taken for a new one.
      resultChoice_ = -1;
      ShowResultSingers(true);
      // Blinking starts again where the window stopped it.
      stage::GetPvCharacter().SetAutoBlink(true);
      if (secondSinger_ != nullptr) secondSinger_->SetAutoBlink(true);
      return 0;
  }
}

}  // namespace play
