// The shorter song ends: a watched video shows the intro card again to
// play once more or leave, the theater leaves at once, and the demo and
// the edit previews fade out.
#include "game/app/CGameData.h"
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/DifficultyRecord.h"
#include "game/play/CPlayHud.h"
#include "game/play/CPlayScene.h"
#include "game/play/PlayModeFade.h"
#include "game/play/SongEndSteps.h"
#include "game/play/SongTable.h"
#include "game/stage/CKruPvChara.h"
#include "game/ui/CSpriteManager.h"

namespace play {
namespace {

constexpr float kBlackFadeSeconds = 0.75f;
constexpr float kLongFade = 1.0f;
constexpr float kLongWait = 1.1f;
constexpr float kCardEntrySeconds = 0.75f;
constexpr float kReplayFade = 0.2f;
constexpr float kReplayWait = 0.25f;
constexpr int32_t kClearedFrom = 2;  // results of clear rank 2 to 5 count as clears

}  // namespace

// Returns 0 while the end is still running, 1 to leave, and 3 for a demo that ended with time
// left. Each waiting state compares endTimer_ with endDuration_, so a state that starts a wait
// sets both.
int32_t CPlayScene::RunViewingEnd(int64_t now, float frameTime) {
  CGameData& game = GetGameData();
  const int32_t playType = game.GetPlayType();
  const int32_t level = GetDifficultyLevel(game.difficulty);
  switch (resultState_) {
    case kEndViewFade:
      endTimer_ = 0.0f;
      if (playType == kPlayTheaterList || playType == kPlayTheaterSingle) {
        FadeToWhite(kLongFade);
        endDuration_ = kLongWait;
        resultChoice_ = 0;
        resultState_ = kEndTheaterLeave;
        return 0;
      }
      FadeToBlack(kBlackFadeSeconds);
      endDuration_ = 1.0f;
      resultState_ = kEndViewCard;
      return 0;
    case kEndViewCard: {
      // The card appears after 0.95 s of the 1.0 s wait, when the 0.75 s fade to black is already
      // over.
      if (endTimer_ < 0.95f * endDuration_) return 0;
      const SaveDifficultyRecord* record = game.GetSaveData().GetDifficulty(songId_, game.difficulty);
      // A song without a saved record shows zeros on the card.
      const int32_t best = record != nullptr ? static_cast<int32_t>(record->bestScore) : 0;
      const int32_t combo = record != nullptr ? static_cast<int32_t>(record->secondBest) : 0;
      const int32_t clears = record != nullptr ? SumCounters(record->countersA, kClearedFrom) : 0;
      if (hud_ != nullptr) hud_->ShowIntroCard(level, best, combo, clears, true, kCardEntrySeconds);
      resultState_ = kEndViewCardEntry;
      return 0;
    }
    case kEndViewCardEntry:
      // Without a HUD there is no entry animation to wait for, so the state moves on at once.
      if (hud_ != nullptr && hud_->UpdateIntroCardEntry() != 1) return 0;
      ShowResultSingers(false);
      ui::GetSpriteManager().SetFadeColor(0, 0, 0, 0);
      resultState_ = kEndViewCardChoice;
      return 0;
    case kEndViewCardChoice: {
      // A missing HUD counts as choosing to go back; otherwise this state would wait forever.
      const int32_t choice = hud_ != nullptr ? hud_->UpdateIntroCard(level, false, frameTime) : CPlayHud::kIntroBack;
      if (choice == CPlayHud::kIntroBack) {
        FadeToWhite(kLongFade);
        endDuration_ = kLongWait;
      } else if (choice == CPlayHud::kIntroStart) {
        ui::CSpriteManager& sprites = ui::GetSpriteManager();
        // The replay fade starts from transparent white and reaches full white in 0.2 s, so the
        // 0.25 s wait covers it.
        sprites.SetFadeColor(255, 255, 255, 0);
        sprites.StartFade(255, 255, 255, 255, kReplayFade);
        endDuration_ = kReplayWait;
      } else {
        return 0;
      }
      resultChoice_ = choice;
      endTimer_ = 0.0f;
      resultState_ = kEndViewLeave;
      return 0;
    }
    case kEndViewLeave:
    case kEndTheaterLeave: {
      if (endTimer_ < endDuration_) return 0;
      LeaveResultStage();
      if (hud_ != nullptr) hud_->CloseIntroCard();
      // A watched video repeats by the choice on the card, whereas the theater has no card and
      // repeats by replayAfterViewing_.
      const bool again =
          resultState_ == kEndViewLeave ? resultChoice_ == CPlayHud::kIntroStart : replayAfterViewing_ != 0;
      if (!again) return 1;
      // Restart clears songEnded_, so returning 0 here carries on into a new play.
      Restart(now);
      return 0;
    }
    case kEndPreviewFade:
      FadeToWhite(kLongFade);
      endDuration_ = kLongWait;
      endTimer_ = 0.0f;
      // The state changes before the fallthrough so that the fade starts once; the timer was just
      // set to zero, so the check below returns on this first call.
      resultState_ = kEndPreviewLeave;
      [[fallthrough]];
    default:  // kEndPreviewLeave
      if (endTimer_ < endDuration_) return 0;
      LeaveResultStage();
      if (hud_ != nullptr) hud_->DeleteResultSprites();
      // The demo returns 3 if it stopped before demoTimeLeft_ ran out, and 1 if its time was used
      // up.
      return playType == kPlayDemo && demoTimeLeft_ > 0.0f ? 3 : 1;
  }
}

}  // namespace play
