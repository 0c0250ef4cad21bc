// The R screenshot of viewing sessions: the music and the object pool wait
// while the screenshot task runs its utility, menus and notice.
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace play {
namespace {

// The theater's marks: the paused mark and the info overlay.
constexpr int32_t kTheaterGroup = 16;
constexpr int32_t kPausedMark = 31;
constexpr int32_t kInfoOverlay = 32;

bool IsTheater(int32_t playType) { return playType == kPlayTheaterList || playType == kPlayTheaterSingle; }

}  // namespace

void CPlayScene::StartPlayScreenShot() {
  GetSoundManager().PauseBgm(1);
  ui::CUiContext::HideCornerMarker();
  StartScreenShot(screenshot_, 0);
  screenshotRunning_ = 1;
  theaterScreenshot_ = 1;
}

bool CPlayScene::UpdatePlayScreenShot(int64_t now, float& frameTime) {
  const bool theater = IsTheater(GetGameData().GetPlayType());
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (theater) {
    sprites.SetVisible(kTheaterGroup, kPausedMark, 0);
    sprites.SetVisible(kTheaterGroup, kInfoOverlay, 0);
  }
  GetObjectPool().SetPaused(true);
  if (screenshot_.IsRunning()) {
    screenshot_.Update();
    if (screenshot_.IsRunning()) return false;
  }
  ui::CUiContext::ShowCornerMarker();
  CSoundManager& sound = GetSoundManager();
  if (sound.IsBgmPaused() != 0) {
    sound.PauseBgm(0);
    frameTime = Resynchronise(now, frameTime);
  }
  screenshotRunning_ = 0;
  GetObjectPool().SetPaused(false);
  // The marks come back as they were before the shot.
  if (theater) {
    sprites.SetVisible(kTheaterGroup, kPausedMark, theaterPaused_);
    sprites.SetVisible(kTheaterGroup, kInfoOverlay, theaterInfoOverlay_);
  }
  return true;
}

}  // namespace play
