// The pause menu of a running song: opening it over the paused music and
// clock, and the frames until its choice resumes, restarts or ends the
// session.
#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPauseMenu.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayModeFade.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace play {
namespace {

// Music stream kind whose failure the menu watches (memory-stick music).
constexpr int32_t kStickStreamKind = 1;
// Seconds of the fade to white when the menu ends the session.
constexpr float kLeaveFade = 0.25f;
// The menu's window: one list column of the three items, centred.
constexpr float kPauseTextColumns = 5.0f;
constexpr float kPauseTextRows = 3.0f;
// Indexed by PauseItem, and the index is also the value given to the list, so the order must match
// that enum.
const char* const kPauseItemTexts[kPauseItemCount] = {"RESUME", "RETRY", "RETURN"};
// Edit playback's one-line message window: 27 columns of 2 rows, with the
// second set of button hints.
constexpr float kEditTextColumns = 27.0f;
constexpr float kEditTextRows = 2.0f;
constexpr int32_t kEditButtonHints = 2;

// The item the window's list has selected; "RESUME" without a list.
int32_t SelectedPauseItem() {
  const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kPauseWindow, 0);
  return list != nullptr ? list->GetSelected() : kPauseResume;
}

}  // namespace

// Stops the music and the clock, dims the screen, then builds and shows window 0. UpdatePauseMenu
// takes over from there, and its resume, retry, return and end paths each undo what they need of
// this.
int32_t CPlayScene::PauseMenu() {
  using ui::CUiContext;
  GetSoundManager().PauseBgm(1);
  PauseAppClock();
  CUiContext::SetDimmed(1);
  // This window offers no choice: however it is closed, DecidePauseMenu answers with the end of
  // the playback.
  if (GetGameData().GetPlayType() == kPlayEditToEnd) {
    // The recording's two lines: edit mode owns those texts.
    CUiContext::CreateSizedWindow(kPauseWindow, 1, ui::kWindowPanelHints, 0, -1.0f, -1.0f, kEditTextColumns,
                                  kEditTextRows);
    CUiContext::SetWindowButtonHints(kPauseWindow, kEditButtonHints);
    const CKruEditData* edit = GetGameData().GetEditData();
    if (ui::CUiListMenu* list = CUiContext::GetWindowList(kPauseWindow, 0); list != nullptr && edit != nullptr) {
      for (int32_t line = 0; line < 2; ++line) list->AddItem(edit->GetRecorderPauseLine(line), line);
    }
    player_.UpdateInfoOverlay();
  } else {
    CUiContext::CreateSizedWindow(kPauseWindow, 1, ui::kWindowPanelCursor, 0, -1.0f, -1.0f, kPauseTextColumns,
                                  kPauseTextRows);
    if (ui::CUiListMenu* list = CUiContext::GetWindowList(kPauseWindow, 0)) {
      for (int32_t item = 0; item < kPauseItemCount; ++item) list->AddItem(kPauseItemTexts[item], item);
    }
  }
  if (ui::CUiListMenu* list = CUiContext::GetWindowList(kPauseWindow, 0)) list->SetStyleFlag(1);
  const int32_t shown = CUiContext::ShowWindow(kPauseWindow);
  pauseMenuState_ = kPauseOpen;
  paused_ = 1;
  return shown;
}

int32_t CPlayScene::UpdatePauseMenu(int64_t now, float frameTime) {
  using ui::CUiContext;
  // Repeated on each frame of the menu; ResumeSong, the failed-stream path and ReturnFromPause
  // switch it off again.
  GetObjectPool().SetPaused(true);
  if (hud_ != nullptr) hud_->HidePopups();
  player_.UpdateInfoOverlay();
  if (GetGameData().GetPlayType() == kPlayEditNoIntro) player_.DrawEditInfo();
  const bool discReady = IsUmdReady();
  // The window handles its input before its result and selection are read below, so a decision
  // made in this frame is seen in this frame. Without the disc the window gets no input.
  if (discReady) CUiContext::HandleWindowInput();
  const bool streamFailed = GetSoundManager().GetStreamInfo(kStickStreamKind) != 0;
  // During a suspend or without the disc nothing is decided: the state stays as it is, and the
  // menu carries on from there later.
  if (IsSuspending() || !discReady) return 0;

  const PauseDecision decision = DecidePauseMenu(
      {pauseMenuState_, GetPadState()->IsPressed(kPadStart), CUiContext::IsWindowAnimating(kPauseWindow),
       CUiContext::GetWindowResult(kPauseWindow), SelectedPauseItem(), GetGameData().GetPlayType()});
  // Stored before the action runs, since several of the actions set the state themselves.
  pauseMenuState_ = decision.state;
  switch (decision.action) {
    case PauseAction::kCloseByStart:
      CUiContext::HideWindow(kPauseWindow);
      // Lets go of the hold, or keeps it, by whether its button is down at the moment START closes
      // the menu.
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
      CUiContext::HideWindow(kPauseWindow);
      break;
    case PauseAction::kNone:
      break;
  }
  // A retry has just restarted the song, so the lyrics do not also advance by this frame.
  if (decision.action != PauseAction::kRetry) UpdateLyrics(frameTime);
  return 0;
}

void CPlayScene::ResumeFromPause(int64_t now, float frameTime, bool streamFailed) {
  if (streamFailed) {
    // The stream error ends the session on the next update; the screen
    // stays dimmed until then.
    ResumeAppClock();
    // The notes and the clock come back, but the music is left alone because its stream has
    // failed.
    GetNoteContainer().ShowNotes();
    paused_ = 0;
    GetObjectPool().SetPaused(false);
    pauseMenuState_ = kPauseOpen;
    ui::CUiContext::DeleteWindow(kPauseWindow);
    return;
  }
  ResumeSong(now, frameTime);
  ui::CUiContext::SetDimmed(0);
  paused_ = 0;
  pauseMenuState_ = kPauseOpen;
  ui::CUiContext::DeleteWindow(kPauseWindow);
  if (hud_ != nullptr) hud_->ShowPopups();
  // The hold is checked a second time, because its button can have been released or pressed while
  // the window was closing.
  if (GetNoteContainer().IsHoldActive()) CheckHoldWhilePaused();
}

// Shared by the pause menu and the theater. ShowNotes does nothing unless the notes were hidden,
// so it needs no test here.
void CPlayScene::ResumeSong(int64_t now, float frameTime) {
  CSoundManager& sound = GetSoundManager();
  // Music that is no longer playing has nothing to resume or to line up with, so both steps are
  // skipped and only the clock, notes and objects go on.
  if (sound.IsBgmPlaying()) {
    sound.PauseBgm(0);
    // Runs while the application clock is still stopped, before ResumeAppClock below.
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
  ui::CUiContext::DeleteWindow(kPauseWindow);
  // The condition is cleared and then set again from the game data, so the repeated song starts
  // under the one stored for it.
  ClearPlayCondition();
  SetPlayCondition(GetGameData().GetPlayCondition());
}

void CPlayScene::ReturnFromPause() {
  ui::CUiContext::SetDimmed(0);
  // Only the sound effects are stopped here; the music stays paused while the screen fades.
  GetSoundManager().StopAllSe();
  FadeToWhite(kLeaveFade);
  ResumeAppClock();
  pauseMenuState_ = kPauseOpen;
  ui::CUiContext::DeleteWindow(kPauseWindow);
  player_.SetInfoOverlay(false);
  GetObjectPool().SetPaused(false);
  // Together with returned_ this marks a session left through the menu. EndEditPlayback and the
  // theater set ending_ alone.
  ending_ = 1;
  returned_ = 1;
  ClearPlayCondition();
  // The stored condition is overwritten with -1, where a retry would have read it back.
  GetGameData().SetPlayCondition(-1);
}

void CPlayScene::EndEditPlayback() {
  // The recording is dropped before anything else is taken down.
  DropRecording();
  FadeToWhite(kLeaveFade);
  ResumeAppClock();
  pauseMenuState_ = kPauseOpen;
  // The list is reached through its window, so it has to be emptied before the window is deleted.
  if (ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kPauseWindow, 0)) list->Clear();
  ui::CUiContext::DeleteWindow(kPauseWindow);
  player_.SetInfoOverlay(false);
  ending_ = 1;
}

}  // namespace play
