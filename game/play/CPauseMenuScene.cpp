// The pause menu of a running song: opening it over the paused music and
// clock, and the frames until its choice resumes, restarts or ends the
// session.
#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/sound/CSoundManager.h"
#include "game/edit/CKruEditData.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPauseMenu.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayModeFade.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace play {
namespace {

// Music stream kind whose failure the menu watches (memory-stick music).
constexpr int32_t kStickStreamKind = 1;
// Seconds of the fade to white when the menu ends the session.
constexpr float kLeaveFade = 0.25f;

}  // namespace

int32_t CPlayScene::PauseMenu() {
  GetSoundManager().PauseBgm(1);
  PauseAppClock();
  ui::CUiContext::SetDimmed(1);
  pauseMenuState_ = kPauseOpen;
  paused_ = 1;
  return 1;
}

int32_t CPlayScene::UpdatePauseMenu(int64_t now, float frameTime) {
  GetObjectPool().SetPaused(true);
  player_.UpdateInfoOverlay();
  if (GetGameData().GetPlayType() == kPlayEditNoIntro) player_.DrawEditInfo();
  const bool streamFailed = GetSoundManager().GetStreamInfo(kStickStreamKind) != 0;
  if (IsSuspending() || !IsUmdReady()) return 0;

  const PauseDecision decision = DecidePauseMenu({pauseMenuState_, GetPadState()->IsPressed(kPadStart),
                                                  /*windowAnimating=*/false, /*windowResult=*/0,
                                                  /*selectedItem=*/kPauseResume, GetGameData().GetPlayType()});
  pauseMenuState_ = decision.state;
  switch (decision.action) {
    case PauseAction::kCloseByStart:
      if (GetNoteContainer().IsHoldActive()) CheckHoldWhilePaused();
      break;
    case PauseAction::kResume:
      ResumeFromPause(now, frameTime, streamFailed);
      break;
    case PauseAction::kRetry:
      RetryFromPause(now);
      break;
    case PauseAction::kReturn:
      ReturnFromPause();
      break;
    case PauseAction::kEndEditPlayback:
      EndEditPlayback();
      break;
    case PauseAction::kHideWindow:
    case PauseAction::kNone:
      break;
  }
  return 0;
}

void CPlayScene::ResumeFromPause(int64_t now, float frameTime, bool streamFailed) {
  if (streamFailed) {
    // The stream error ends the session on the next update; the screen
    // stays dimmed until then.
    ResumeAppClock();
    GetNoteContainer().ShowNotes();
    paused_ = 0;
    GetObjectPool().SetPaused(false);
    pauseMenuState_ = kPauseOpen;
    return;
  }
  ResumeSong(now, frameTime);
  ui::CUiContext::SetDimmed(0);
  paused_ = 0;
  pauseMenuState_ = kPauseOpen;
  if (GetNoteContainer().IsHoldActive()) CheckHoldWhilePaused();
}

void CPlayScene::ResumeSong(int64_t now, float frameTime) {
  CSoundManager& sound = GetSoundManager();
  if (sound.IsBgmPlaying()) {
    sound.PauseBgm(0);
    Resynchronise(now, frameTime);
  }
  ResumeAppClock();
  GetNoteContainer().ShowNotes();
  GetObjectPool().SetPaused(false);
}

void CPlayScene::RetryFromPause(int64_t now) {
  ui::CUiContext::SetDimmed(0);
  Restart(now);
  ui::GetSpriteManager().SetFadeColor(255, 255, 255, 255);
  pauseMenuState_ = kPauseOpen;
}

void CPlayScene::ReturnFromPause() {
  ui::CUiContext::SetDimmed(0);
  GetSoundManager().StopAllSe();
  FadeToWhite(kLeaveFade);
  ResumeAppClock();
  pauseMenuState_ = kPauseOpen;
  player_.SetInfoOverlay(false);
  GetObjectPool().SetPaused(false);
  ending_ = 1;
  returned_ = 1;
  GetGameData().SetPlayCondition(-1);
}

void CPlayScene::EndEditPlayback() {
  if (CKruEditData* edit = GetGameData().GetEditData()) edit->RemoveHoldNotes();
  FadeToWhite(kLeaveFade);
  ResumeAppClock();
  pauseMenuState_ = kPauseOpen;
  player_.SetInfoOverlay(false);
  ending_ = 1;
}

}  // namespace play
