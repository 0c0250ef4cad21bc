// The attract's opening movie: played over the hidden title; watched to
// its end it leads through the boot logos, skipped it reloads the title
// with a new background.
#include "game/app/AppClock.h"
#include "game/app/CMoviePlayer.h"
#include "game/app/CPadState.h"
#include "game/app/ModeId.h"
#include "game/app/Random.h"
#include "game/app/sound/CSoundManager.h"
#include "game/hub/scenes/CInstallScene.h"
#include "game/hub/scenes/TitleAttract.h"
#include "game/ui/CSpriteManager.h"

namespace {

// START, CIRCLE or CROSS stop the movie.
constexpr int16_t kMovieStopButtons = (1 << kPadStart) | (1 << kPadCircle) | (1 << kPadCross);
// Seconds between the movie's end and what follows.
constexpr float kAfterMovie = 0.1f;
// The longest frame, in seconds, after which the reloaded title may begin its fade-in.
constexpr float kShortFrame = 0.1f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kMusicFadeIn = 0.5f;

}  // namespace

// Runs at most one step a call, and none while a fade is running, so the movie opens after
// CountIdle's fade to black. `subStep` goes from open to play to ended; a skipped movie continues
// through the background's load steps to the title.
int32_t CInstallScene::PlayMovie(ModeRecord& record) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (sprites.IsFading()) return 0;
  const int64_t now = static_cast<int64_t>(record.absoluteTime);
  TitleState& title = GetTitleState();
  switch (subStep) {
    case kMovieOpen:
      sprites.SetVisible(kTitleSpriteGroup, kTitleMark, 0);
      sprites.SetVisible(kTitleSpriteGroup, kTitlePrompt, 0);
      ShowBackground(false, now);
      CMoviePlayer::Open();
      CMoviePlayer::Start(kMovieOpening);
      subStep = kMoviePlay;
      return 1;
    case kMoviePlay:
      sprites.SetFadeColor(255, 255, 255, 255);
      // The press is remembered in `movieSkipped` because the choice between boot and title comes
      // later, at kMovieEnded. The player is closed once it reports that it no longer plays.
      if (GetPadState()->GetPressedMask() & kMovieStopButtons) {
        CMoviePlayer::Stop();
        movieSkipped = 1;
      }
      if (CMoviePlayer::IsMoviePlaying()) return 1;
      // The idle timer doubles as the short delay after the movie. With frames of 0.04 s it goes
      // 0.1, 0.06, 0.02, -0.02 and lets the third frame pass. Both ways out refill it with the
      // title's idle time.
      idleTimer = kAfterMovie;
      CMoviePlayer::Close();
      subStep = kMovieEnded;
      return 1;
    case kMovieEnded:
      idleTimer -= record.frameTime;
      if (idleTimer > 0.0f) return 1;
      if (!movieSkipped) {
        title.movieNext = 0;
        ReleaseAll();
        idleTimer = kTitleIdleSeconds;
        subStep = kMovieOpen;
        successor = GetModeFunction(ModeId::kBoot);
        finished = 1;
        return 1;
      }
      // The old background is given back before the load steps below build another.
      ReleaseBackground();
      subStep = kMovieModelA;
      return 1;
    case kMovieModelA:
    case kMovieModelB:
    case kMovieStageInit:
    case kMovieStage:
      // The movie's load steps are mapped onto LoadBackgroundStep's by their distance from
      // kMovieModelA, so both enumerations must keep the same order. A step is repeated each frame
      // until it reports completion.
      if (LoadBackgroundStep(kLoadModelA + subStep - kMovieModelA, now)) ++subStep;
      return 1;
    case kMovieShow:
      title.background = ChooseTitleBackground(GetRandom());
      title.movieNext = 0;
      // The clock stays paused until the default step resumes it.
      PauseAppClock();
      sprites.SetVisible(kTitleSpriteGroup, kTitleMark, 1);
      sprites.SetVisible(kTitleSpriteGroup, kTitlePrompt, 1);
      ShowBackground(true, now);
      subStep = kMovieWaitFrame;
      return 1;
    default:
      // The frame that did the loading can be long, and a fade started on it would lose much of
      // its half second. A frame of 0.4 s waits here; one of 0.03 s goes on.
      if (record.frameTime > kShortFrame) return 1;
      sprites.SetFadeColor(255, 255, 255, 255);
      sprites.StartFade(255, 255, 255, 0, kFadeSeconds);
      ResumeAppClock();
      GetSoundManager().PlayBgm(1, kTitleMusic, 1, 0, 0.0f, 0.0f, kMusicFadeIn, 0.0f);
      update = &CInstallScene::PressStart;
      idleTimer = kTitleIdleSeconds;
      subStep = kMovieOpen;
      return 1;
  }
}
