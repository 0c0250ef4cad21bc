#include "game/hub/scenes/InstallScene.h"

#include "game/app/BootMode.h"
#include "game/app/CGameData.h"
#include "game/app/CMoviePlayer.h"
#include "game/app/CPadState.h"

namespace {

// The buttons that stop the movie.
constexpr int16_t kMovieStopButtons = (1 << kPadStart) | (1 << kPadCircle) | (1 << kPadCross);

void EnterInstall(ModeRecord& record) {
  GetGameData().Reset();
  CMoviePlayer::Open();
  CMoviePlayer::Start(kMovieOpening);
  record.phase = kModeRun;
}

void RunInstall(ModeRecord& record) {
  if (GetPadState()->GetPressedMask() & kMovieStopButtons) CMoviePlayer::Stop();
  if (CMoviePlayer::IsMoviePlaying()) return;
  CMoviePlayer::Close();
  record.phase = kModeLeave;
}

void LeaveInstall(ModeRecord& record) {
  record.function = &BootMode;
  record.active = 1;
  record.phase = kModeEnter;
  record.step = 0;
}

}  // namespace

void InstallScene(ModeRecord* record) {
  switch (record->phase) {
    case kModeEnter:
      EnterInstall(*record);
      break;
    case kModeRun:
      RunInstall(*record);
      break;
    case kModeLeave:
      LeaveInstall(*record);
      break;
    default:
      break;
  }
}
