// A recording play (play type 9): the edit's recorder runs every frame at
// the playback position and the play ends at the song's end measure.
#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/play/CPauseMenu.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayModeFade.h"
#include "game/ui/CUiContext.h"

namespace play {
namespace {

constexpr float kEndFadeSeconds = 0.25f;

}  // namespace

float CPlayScene::GetEditPlaybackTime() {
  const float music = ReadMusicPosition();
  if (music > 0.0f) return music + player_.GetMusicTime();
  return player_.GetCurrentTime();
}

bool CPlayScene::UpdateRecordingPlay(float frameTime) {
  CKruEditData* edit = GetGameData().GetEditData();
  if (edit == nullptr) return false;
  const int32_t measure = edit->RunRecorder(GetEditPlaybackTime(), frameTime);
  if (!edit->IsRecordingOver(measure)) return false;
  DropRecording();
  FadeToWhite(kEndFadeSeconds);
  pauseMenuState_ = kPauseOpen;
  ui::CUiContext::DeleteWindow(kPauseWindow);
  player_.SetInfoOverlay(false);
  ending_ = 1;
  return true;
}

void CPlayScene::DropRecording() {
  player_.SetRecordingInput(false);
  CKruEditData* edit = GetGameData().GetEditData();
  if (edit == nullptr) return;
  edit->FreeRecorderSprites();
  edit->RemoveHoldNotes();
}

}  // namespace play
