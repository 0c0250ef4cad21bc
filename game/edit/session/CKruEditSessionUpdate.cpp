/*
 * Runs one frame of the edit session and takes in window input. Update stores the frame's times,
 * deals with a failed song stream, then runs the screens' handlers and after them FrameUpdate,
 * which reads the stored times. HandleWindowInput copies the selection of two window slots into
 * windowSelection.
 */
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/MessageDialog.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/singer/CEditCharaMenu.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindowListMenu.h"

namespace {

// The clock sprite: only the screens that show it make it visible again
// in their own frame.
constexpr int32_t kClockSprite = 15;

}  // namespace

int32_t CKruEditSession::Update(float frameTimeNow, int64_t absoluteTimeNow) {
  frameTime = frameTimeNow;
  absoluteTime = absoluteTimeNow;
  // Cleared each frame, so an old exit code is not returned again.
  exitCode = kExitNone;
  CSoundManager& sound = GetSoundManager();
  // An extra-content song whose stream failed is lost: the previews stop.
  if (previewPlaying != 0 && songSource == kSongExtra && sound.GetStreamInfo(kBgmKindStream) != 0) {
    musicError = 1;
    sound.StopBgm();
    previewPlaying = 0;
    if (charaMenu != nullptr) charaMenu->ClearPreviewFlag();
  }
  if (musicError != 0) {
    ui::CSpriteManager& sprites = ui::GetSpriteManager();
    sprites.SetFadeColor(0, 0, 0, 255);
    // Called again each frame while musicError is set; the black fade stays until the dialog gives
    // an answer.
    if (ShowMessageDialog(kMessageEditUnavailable) != 0) {
      musicError = 0;
      sprites.SetFadeColor(255, 255, 255, 0);
    }
  }
  ui::GetSpriteManager().SetVisible(kSpriteGroup, kClockSprite, 0);
  RunHandlers();
  FrameUpdate();
  return exitCode;
}

void CKruEditSession::HandleWindowInput() {
  // Each clearing of inputArmed costs one call, so the press that answers a message is not also
  // taken by the windows.
  if (inputArmed == 0) {
    inputArmed = 1;
    return;
  }
  ui::CUiContext::HandleWindowInput();
  for (int32_t slot = 0; slot < 2; ++slot) {
    const ui::UiWindow* window = ui::CUiContext::GetWindowSlot(slot);
    if (window == nullptr || window->used == 0) continue;
    if (const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(window->id, window->column)) {
      windowSelection[slot] = list->GetSelected();
    }
  }
}
