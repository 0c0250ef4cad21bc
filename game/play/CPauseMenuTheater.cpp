// The music-video theater's buttons: it has no pause menu; its buttons
// pause, restart, skip and leave directly.
#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/app/CPadState.h"
#include "game/app/SystemCallbacks.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CPauseMenu.h"
#include "game/play/CPlayScene.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

// The theater's marks: the paused mark and the info overlay.
constexpr int32_t kTheaterGroup = 16;
constexpr int32_t kPausedMark = 31;
constexpr int32_t kInfoOverlay = 32;

}  // namespace

// Stops music, clock and pooled objects together; ResumeTheater starts all three again through
// ResumeSong.
void CPlayScene::PauseTheater() {
  GetSoundManager().PauseBgm(1);
  PauseAppClock();
  GetObjectPool().SetPaused(true);
  theaterPaused_ = 1;
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetVisible(kTheaterGroup, kPausedMark, 1);
  // Clearing this makes CROSS leave again. After a screenshot the first CROSS only pauses; CIRCLE
  // resumes, and the next CROSS goes back to the list.
  theaterScreenshot_ = 0;
}

void CPlayScene::ResumeTheater(int64_t now, float frameTime) {
  ResumeSong(now, frameTime);
  theaterPaused_ = 0;
  ui::GetSpriteManager().SetVisible(kTheaterGroup, kPausedMark, 0);
}

void CPlayScene::UpdateTheaterControls(bool listPlayback, float musicTime, int64_t now, float frameTime) {
  // Buttons are ignored while a screenshot is running and once the song has ended.
  if (screenshotRunning_ != 0 || songEnded_ != 0) return;
  CGameData& data = GetGameData();
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // The values are matched by position, so their order must follow the fields of TheaterInput. The
  // cast keeps the low 16 bits of the mask, and buttons above bit 15 never reach the decision.
  const TheaterInput input = {static_cast<uint16_t>(GetPadState()->GetPressedMask()),
                              IsSuspending() || !IsUmdReady(),
                              theaterPaused_ != 0,
                              listPlayback,
                              musicTime,
                              data.HasTheaterPrevious(),
                              data.HasTheaterNext(),
                              theaterScreenshot_ != 0,
                              theaterInfoOverlay_ != 0,
                              sprites.GetSpriteIndex(kTheaterGroup, kInfoOverlay) >= 0};
  const TheaterDecision decision = DecideTheaterControl(input);
  switch (decision.action) {
    case TheaterAction::kResume:
      ResumeTheater(now, frameTime);
      break;
    case TheaterAction::kPause:
      PauseTheater();
      break;
    case TheaterAction::kLeave:
      // The result is stored along with raising ending_, so the theater can read where to go once
      // the playback has ended.
      data.SetTheaterResult(decision.result);
      ending_ = 1;
      break;
    case TheaterAction::kRestart:
      Restart(now);
      sprites.SetFadeColor(255, 255, 255, 255);
      break;
    case TheaterAction::kOverlayOn:
    case TheaterAction::kOverlayOff:
      // The flag is the overlay state that the next frame's decision reads, so it has to change
      // together with the sprite.
      theaterInfoOverlay_ = decision.action == TheaterAction::kOverlayOn ? 1 : 0;
      sprites.SetVisible(kTheaterGroup, kInfoOverlay, theaterInfoOverlay_);
      break;
    case TheaterAction::kNone:
      break;
  }
}

}  // namespace play
