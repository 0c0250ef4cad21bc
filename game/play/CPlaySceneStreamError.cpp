// A music stream that fails while it plays (extra songs, user MP3 music):
// everything stops, the system message says so, and once the player has
// closed it the session ends.
#include "game/app/AppClock.h"
#include "game/app/sound/CSoundManager.h"
#include "game/app/system/MessageDialog.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CUiContext.h"

namespace play {
namespace {

constexpr int32_t kStreamKind = 1;

// Remembers a failed music stream until its message has been closed.
uint8_t gMusicError = 0;

void StopEverything() {
  CSoundManager& sound = GetSoundManager();
  PauseAppClock();
  sound.StopBgm();
  sound.StopAllSe();
}

}  // namespace

void CPlayScene::CheckStreamError() {
  if (GetSoundManager().GetStreamInfo(kStreamKind) != 0 && gMusicError == 0) {
    gMusicError = 1;
    StopEverything();
  }
  if (gMusicError == 0) return;
  if (ShowMessageDialog(kMessageStreamStopped) == 0) {
    StopEverything();
    if (hud_ != nullptr) hud_->HidePopups();
    GetNoteContainer().HideNotes();
    ui::CUiContext::SetDimmed(1);
    errorShown_ = 1;
    return;
  }
  gMusicError = 0;
  endRequest_ = 1;
}

}  // namespace play
