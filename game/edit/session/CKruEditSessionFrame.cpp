// What the session does every frame after the screens' handlers: the
// loading text, the stage behind the screens, the footer, the song
// preview's refresh and its deferred start.
#include <cmath>

#include "game/app/sound/CSoundManager.h"
#include "game/edit/EditTexts.h"
#include "game/edit/session/CKruEditSession.h"
#include "game/edit/session/EditFooterText.h"
#include "game/play/CNoteContainer.h"
#include "game/play/CPlayScene.h"
#include "game/stage/CKruPvChara.h"
#include "game/stage/CPropManager.h"
#include "game/stage/CStageManager.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiHelpLine.h"

namespace {

constexpr float kLoadingTextX = 280.0f;
constexpr int32_t kLoadingTextY = 120;
// A whole number, so taking it off keeps the timer's fraction and the brightness does not jump:
// 10.02 goes on as 0.02.
constexpr float kLoadingTimerWrap = 10.0f;
constexpr int32_t kFooterX = 350;
constexpr int32_t kFooterY = 3;
constexpr char kLoadingText[] = "NOW LOADING";

}  // namespace

void CKruEditSession::FrameUpdate() {
  // DrawLoadingText clears the flag, so the text shows for one frame unless it is set again.
  if (loadingText != 0) DrawLoadingText(kLoadingTextX, frameTime);
  UpdateStage();
  DrawFooter();
  CSoundManager& sound = GetSoundManager();
  // An extra-content song's preview back at its start shows the stage of
  // the song's start again.
  if (previewPlaying != 0 && songSource == kSongExtra && edit != nullptr &&
      sound.GetBgmTime(kBgmKindStream) <= previewMarkTime) {
    edit->SetRefresh();
  }
  if (deferredStart.pending != 0) {
    // Counts up from a negative time to 0. The start time passed on keeps the overshoot: from
    // -0.05 with frames of 0.02 it goes -0.03, -0.01, 0.01, and the song starts at 0.01.
    deferredStart.startTime += frameTime;
    if (deferredStart.startTime >= 0.0f) {
      // Cleared so that the song starts only once.
      deferredStart.pending = 0;
      sound.PlayBgm(kBgmKindMp3, deferredStart.soundId, deferredStart.flag, 0, deferredStart.startTime,
                    deferredStart.length, 0.0f, 0.0f);
    }
  }
}

void CKruEditSession::UpdateStage() {
  if (playScene != nullptr) {
    playScene->GetStageManager().Update(absoluteTime);
    playScene->GetPropManager().Update(absoluteTime);
  }
  // Runs without an edit as well; the singers and hand items below need one.
  play::GetNoteContainer().UpdateStill(absoluteTime);
  if (edit == nullptr) return;
  for (int32_t i = 0; i < 2; ++i) {
    if (stage::CKruPvChara* singer = edit->GetSinger(i)) singer->Update(frameTime, absoluteTime);
  }
  edit->UpdateHandItemModels(absoluteTime);
  edit->ApplySingerRoots(edit->GetModuleProportions() != 0, false);
}

void CKruEditSession::DrawFooter() {
  // The help line's text follows the path and stops before the counter,
  // so labels, help text and counter never stand over each other.
  const bool path = helpLines[0][0] != '\0';
  // Set before the early return, so the help line gets its span without a path too: it is then
  // laid out from 0 with no counter to keep clear of.
  const edit::HelpTextSpan span =
      edit::HelpTextSpanAfter(path ? LayOutTitlePath().right : 0, path && helpCounterMode != kCounterNone);
  ui::GetHelpLine().SetTextSpan(span.x, span.right);
  // An empty first label means no path: the tabs, the marker and the counter's plate are hidden
  // and no counter is printed, whatever the mode.
  if (!path) {
    DrawTitlePath(false);
    return;
  }
  DrawTitlePath(true);
  const float alpha = ui::CUiContext::IsDimmed() != 0 ? 0.5f : 1.0f;
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, alpha);
  char text[64];
  // Stays empty without a counter mode or an edit, and then nothing is printed.
  text[0] = '\0';
  if (helpCounterMode == kCounterBudget && edit != nullptr) {
    FormatFooterCounter(text, sizeof text, edit::GetEditText(edit::kEditTextFooterBudget), edit->RemainingCapacity(),
                        pendingCost[0], pendingCost[1]);
  } else if (helpCounterMode == kCounterEvents && edit != nullptr) {
    FormatFooterCounter(text, sizeof text, edit::GetEditText(edit::kEditTextFooterEvents), edit->GetFreeEventWords(),
                        pendingCost[0], pendingCost[1]);
  }
  if (text[0] != '\0') ScreenPrintf(kFooterX, kFooterY, "%s", text);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
}

void CKruEditSession::DrawLoadingText(float x, float frameTimeNow) {
  // A triangle wave between 0.5 and 1, one cycle per unit of the timer: 0 gives 1, 0.25 gives
  // 0.75, 0.5 gives 0.5, 0.75 gives 0.75 again.
  const float brightness = 0.5f + std::fabs(loadingTimer - std::floor(loadingTimer) - 0.5f);
  ScreenPrintSetColor(brightness, brightness, brightness, 1.0f);
  ScreenPrintf(static_cast<int32_t>(x), kLoadingTextY, "%s", kLoadingText);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  loadingTimer += frameTimeNow;
  if (loadingTimer > kLoadingTimerWrap) loadingTimer -= kLoadingTimerWrap;
  loadingText = 0;
}
