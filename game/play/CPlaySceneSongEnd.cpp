// The song end's main path: the fade to the result stage, the singers'
// result pose and slide, the result music, the clear banner, the result
// screen's tally and the unlock checks, up to the result menu.
#include <algorithm>

#include "game/app/CGameData.h"
#include "game/app/CKruEditData.h"
#include "game/app/CObjectPool.h"
#include "game/app/scene/CRenderLayers.h"
#include "game/app/scene/CSceneCamera.h"
#include "game/app/sound/CSoundManager.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayModeFade.h"
#include "game/play/ResultMusic.h"
#include "game/play/SongEndSteps.h"
#include "game/play/SongTable.h"
#include "game/stage/ApplyStageSettings.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"

namespace play {
namespace {

constexpr int32_t kGradeWordSprite = 40;
constexpr int32_t kPassedStageSlot = 25;
constexpr int32_t kFailedStageSlot = 26;
constexpr int32_t kFirstExtraSong = 47;
constexpr int32_t kOverlayRect = 1;
constexpr int32_t kConditionMarkers = 10;
// Must equal the distance at which PlaceSingersForResult puts the singers, or they would jump on
// the first frame of the slide.
constexpr float kSingerStartX = 4.8f;
constexpr float kSlideSpeed = 13.0f;  // units a second
constexpr float kBlackFadeSeconds = 0.75f;
constexpr float kFlashSeconds = 0.25f;
constexpr float kBannerSeconds = 1.5f;
constexpr float kBannerHideSeconds = 0.5f;
constexpr float kMarkEntrySeconds = 0.5f;
constexpr int32_t kTallyCountMax = 9999;

// Duets whose second singer leaves the result to the first.
bool IsSoloResultSong(int32_t song) { return song == 30 || song == 42; }

}  // namespace

// Dispatches by comparing state values, so the numeric order of the states is part of the logic.
// The two menu states lie outside the first range and are named separately, and they have to be
// tested before the notices' range. The timer advances here once a call, whichever part runs.
int32_t CPlayScene::SongEndSequence(int64_t now, float frameTime) {
  endTimer_ += frameTime;
  if (resultState_ <= kEndCheckSongRewards || resultState_ == kEndMenuEnable || resultState_ == kEndMenuLocked) {
    return RunResultStage(now, frameTime);
  }
  if (resultState_ <= kEndNoticesClose) {
    RunNotices(frameTime);
    return 0;
  }
  if (resultState_ <= kEndHelpDone) return RunResultMenu(now, frameTime);
  return RunViewingEnd(now, frameTime);
}

// Runs one step a call and returns 0 on each path; progress shows only in resultState_. The steps
// share endTimer_ and endDuration_, and a step that does not reset them inherits the time already
// run.
int32_t CPlayScene::RunResultStage(int64_t now, float frameTime) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  CGameData& game = GetGameData();
  const int32_t state = resultState_;
  switch (state) {
    case kEndFadeOut:
      if (sprites.GetSpriteIndex(CPlayHud::kHudGroup, kGradeWordSprite) >= 0) {
        sprites.SetVisible(CPlayHud::kHudGroup, kGradeWordSprite, 0);
      }
      FadeToBlack(kBlackFadeSeconds);
      EmptyNotices();
      // The set-up waits for 0.95 of this second, longer than the fade of 0.75, so the stage is
      // exchanged while the screen is black.
      endDuration_ = 1.0f;
      endTimer_ = 0.0f;
      resultState_ = kEndSetUp;
      return 0;
    case kEndSetUp:
      if (endTimer_ < 0.95f * endDuration_) return 0;
      SetUpResult(now);
      // A solo result goes from its fade straight to the result screen, without slide, result
      // music or banner.
      resultState_ = soloResult_ != 0 ? kEndSoloFadeIn : kEndFadeIn;
      return 0;
    case kEndFadeIn:
      // Fading in has to wait until the fade to black is over.
      if (sprites.IsFading() != 0) return 0;
      FadeInFromBlack(kBlackFadeSeconds);
      resultState_ = kEndSlideIn;
      return 0;
    case kEndSlideIn:
      if (SlideSingersIn(frameTime)) resultState_ = kEndMusic;
      return 0;
    case kEndMusic:
      // The timer still counts from the fade-out. The set-up wait of 0.95 seconds and a slide of
      // about 0.37 already exceed the one second, so this normally passes at once.
      if (endTimer_ < endDuration_) return 0;
      StartResultMusic();
      // Restarted so that the flash comes a full endDuration_ after the music starts.
      endTimer_ = 0.0f;
      if (hud_ != nullptr) hud_->SetShown(false, true, false, 0.0f);
      sprites.SetFadeColor(0, 0, 0, 0);
      resultState_ = kEndFlashOut;
      return 0;
    case kEndFlashOut:
      if (endTimer_ < endDuration_) return 0;
      endDuration_ = 0.0f;
      endTimer_ = 0.0f;
      FadeToWhite(kFlashSeconds);
      resultState_ = kEndFlashIn;
      return 0;
    case kEndFlashIn:
      if (sprites.IsFading() != 0) return 0;
      FadeInFromWhite(kFlashSeconds);
      resultState_ = kEndBanner;
      return 0;
    case kEndBanner:
      if (sprites.IsFading() != 0) return 0;
      if (hud_ != nullptr) hud_->ShowClearBanner();
      // The time counts from the start of the flash, so its two fades of 0.25 seconds leave about
      // one second for the banner.
      if (endTimer_ >= kBannerSeconds) {
        endTimer_ = 0.0f;
        resultState_ = kEndBannerHide;
      }
      return 0;
    case kEndBannerHide:
      if (hud_ != nullptr) hud_->HideClearBanner(kBannerHideSeconds);
      endTimer_ = 0.0f;
      resultState_ = kEndResultScreen;
      return 0;
    case kEndSoloFadeIn:
      if (sprites.IsFading() != 0) return 0;
      FadeInFromBlack(kBlackFadeSeconds);
      resultState_ = kEndResultScreen;
      return 0;
    default:
      break;
  }
  if (hud_ == nullptr) return 0;
  CPlayHud& hud = *hud_;
  if (state == kEndResultScreen) {
    hud.UpdateResultScreen(false, frameTime);
    // The HUD's own state drives this step: 2 is the point for the new record mark, 4 the one for
    // the condition marks, and 5 ends the screen.
    const int32_t screen = hud.GetResultState();
    if (screen == 2) {
      if (newRecord_ != 0) {
        hud.ShowNewRecord(kMarkEntrySeconds);
      } else {
        // Without a new record the mark's state is stepped over by hand.
        hud.SetResultState(3);
      }
    } else if (screen == 4 && condition_.active != 0) {
      hud.ShowConditionMarks(clearRank_, kMarkEntrySeconds);
    } else if (screen == 5) {
      endTimer_ = 0.0f;
      // Extra songs and solo results skip the unlock checks and go directly to the menu.
      const bool builtIn = songId_ < kFirstExtraSong && soloResult_ == 0;
      resultState_ = builtIn ? kEndCheckNextSong : kEndMenuEnable;
    }
    return 0;
  }
  // One check runs a call, so the result screen keeps updating between them.
  if (state >= kEndCheckNextSong && state <= kEndCheckSongRewards) {
    hud.UpdateResultScreen(false, frameTime);
    bool found = false;
    // These literals have to match the state values from kEndCheckNextSong to
    // kEndCheckSongRewards; renumbering the states would attach the checks to the wrong steps.
    switch (state) {
      case 11:
        found = CheckNextSongUnlock();
        break;
      case 12:
        found = CheckHiddenSongUnlock();
        break;
      case 13:
        found = CheckFirstClear();
        break;
      case 14:
        // EXTREME only when HARD brought nothing new.
        found = CheckHardUnlock() || CheckExtremeUnlock();
        break;
      case 17:
        found = CheckCompletionRewards();
        break;
      case 18:
        found = CheckSongRewards();
        break;
      default:
        break;  // 15 and 16 check nothing
    }
    // Collected over the whole run of checks, because only the last one decides between notices
    // and menu.
    if (found) unlocked_ = 1;
    if (state < kEndCheckSongRewards) {
      resultState_ = state + 1;
    } else {
      resultState_ = unlocked_ != 0 ? kEndNoticesOpen : kEndMenuEnable;
    }
    return 0;
  }
  if (state == kEndMenuEnable) {
    hud.UpdateResultScreen(false, frameTime);
    hud.EnableResultMenu();
    resultState_ = kEndMenuLocked;
    return 0;
  }
  // kEndMenuLocked: one call with the menu held shut; the song's play
  // condition is used up.
  hud.UpdateResultScreen(true, frameTime);
  if (game.GetPlayType() == kPlaySong) {
    // Cannot happen earlier, since the result screen step still reads condition_.active for its
    // marks.
    ClearPlayCondition();
    // Has to follow the clear, which replaces the whole condition.
    condition_.usesLeft = 10;
    game.SetPlayCondition(-1);
  }
  resultState_ = kEndMenu;
  return 0;
}

// The position in the array is the HUD's row index, so the order of the values must not change.
// Counts are limited to 9999, scores and points are not. The first score row is what remains
// without combo bonuses and the bonus section: 12000 in all with 2000 and 3000 gives 7000. Settled
// hold bonuses stay in that remainder, as UpdateHoldBonus adds them to the total alone.
void CPlayScene::HandResultToHud() {
  if (hud_ == nullptr) return;
  CGameData& game = GetGameData();
  const auto count = [](int32_t value) { return std::clamp(value, 0, kTallyCountMax); };
  const int32_t rows[CPlayHud::kTallyRows] = {
      count(noteCount_),
      count(maxCombo_),
      count(gradeCounts_[0]),
      count(gradeCounts_[1]),
      count(gradeCounts_[2]),
      count(gradeCounts_[3]),
      count(gradeCounts_[4]),
      score_ - comboBonusTotal_ - bonus_.score,
      comboBonusTotal_,
      bonus_.score,
      score_,
      game.GetPlayType() < kPlayEditTest ? pointsEarned_ : 0,
      static_cast<int32_t>(game.GetSaveData().GetTotalPoints()),
  };
  for (int32_t row = 0; row < CPlayHud::kTallyRows; ++row) hud_->SetTallyTarget(row, rows[row]);
  hud_->SetResultKind(clearRank_);
  hud_->SetTitle(songText_);
  hud_->SetLevel(GetDifficultyLevel(game.difficulty));
  hud_->CreateClearBanner(clearRank_);
}

// Expects the screen to be black already. The singers are placed first, because placing resets
// them and empties their hands; hiding a singer, the motion and the hand items have to come after
// it.
void CPlayScene::SetUpResult(int64_t now) {
  CGameData& game = GetGameData();
  const int32_t playType = game.GetPlayType();
  CKruPvChara& first = stage::GetPvCharacter();
  GetNoteContainer().Reset();
  GetObjectPool().Hide(-1, nullptr);
  stages_.Select(clearRank_ == 0 ? kFailedStageSlot : kPassedStageSlot, 0);
  PlaceSingersForResult(now);
  // Rules tied to a song number apply only to songs with a record, so an extra song with the same
  // number is not affected.
  const bool songRecord = songSource_ != -1 && GetSongRecord(songId_) != nullptr;
  if (songRecord) {
    // The second singer leaves in these duets, while a solo result hides the first one below.
    if (IsSoloResultSong(songId_) && secondSinger_ != nullptr) {
      secondSinger_->SetVisible(false, true);
      secondSinger_->SetShadowVisible(false);
    }
    if (soloResult_ != 0) {
      first.SetVisible(false, true);
      first.SetShadowVisible(false);
    }
  }
  if (songSource_ == -1 && game.GetEditData() != nullptr) game.GetEditData()->SetSingerShown(1, 0);
  PlayResultMotion(clearRank_);
  if (songRecord) SetResultHandItems(songId_);

  // The camera of the game data, no longer the song's animated one.
  stage::CSceneCamera& camera = stage::GetSceneCamera();
  camera.UnbindAnimation();
  stage::GetRenderLayers().ClearProjectionOverride();
  camera.Update(0);
  ApplyStageSettings();

  if (playType == kPlaySong && hud_ != nullptr) hud_->DeleteConditionMarkers(kConditionMarkers);
  if (playType == kPlayEditNoIntro || playType == kPlayEditToEnd) ui::CUiContext::ShowRect(kOverlayRect, 0);
  if (hud_ != nullptr) hud_->SetShown(false, true, false, 0.0f);
}

// Moves the singers to the centre from both sides and returns true on the call that arrives. At 13
// units a second the 4.8 units take about 0.37 seconds, or 23 calls at 60 frames a second.
bool CPlayScene::SlideSingersIn(float frameTime) {
  slideOffset_ += kSlideSpeed * frameTime;
  CKruPvChara& first = stage::GetPvCharacter();
  const bool editPlay = GetGameData().GetPlayType() >= kPlayEditTest;
  // Edit play ignores the list of solo songs, so a second singer slides in there whatever the song
  // number is.
  const bool both = secondSinger_ != nullptr && (editPlay || !IsSoloResultSong(songId_));
  const float x = kSingerStartX - slideOffset_;
  if (x > 0.0f) {
    first.SetPosition(x, 0.0f, 0.0f);
    if (both) secondSinger_->SetPosition(-x, 0.0f, 0.0f);
    return false;
  }
  // Set to exactly 0, since the last step usually overshoots the centre.
  first.SetPosition(0.0f, 0.0f, 0.0f);
  if (both) secondSinger_->SetPosition(0.0f, 0.0f, 0.0f);
  ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
  // Cleared for the next result, whose slide has to begin at the outer position again.
  slideOffset_ = 0.0f;
  return true;
}

void CPlayScene::StartResultMusic() {
  const int32_t music = GetResultMusic(characterIndexes_[0], clearRank_);
  // A negative number means there is no result music for this character and rank, and nothing is
  // started.
  if (music < 0) return;
  constexpr int32_t kStreamKind = 1;
  GetSoundManager().PlayBgm(kStreamKind, music, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
}

void CPlayScene::LeaveResultStage() {
  GetSoundManager().StopBgm();
  stage::GetPvCharacter().ChangeMotion(0, 0, false, false, 0.0f);
  stages_.HideAll();
}

// The shadow has its own switch and has to follow the singer, or it would remain on the stage
// alone.
void CPlayScene::ShowResultSingers(bool shown) {
  CKruPvChara* singers[2] = {&stage::GetPvCharacter(), secondSinger_};
  for (CKruPvChara* singer : singers) {
    if (singer == nullptr) continue;
    singer->SetVisible(shown, true);
    singer->SetShadowVisible(shown);
  }
}

void CPlayScene::ForgetNotices() {
  ClearNoticeCount();
  noticeLineCount_ = 0;
  // Only the pointers are dropped; the texts they point to are not freed here.
  for (const char*& line : noticeLines_) line = nullptr;
}

}  // namespace play
