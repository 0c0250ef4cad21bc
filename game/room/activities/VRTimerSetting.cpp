/*
 * Gives two countdown timers one setting screen and one ending. The screen struct keeps the
 * minutes counter beside the number its digits last showed; each frame steps the counter, redraws
 * the digits only when the two differ, and prints the title again. Arming passes the night sleep
 * timer a length in seconds and a first-stage callback. That callback installs TimerFinished as
 * the second stage, which clears the armed flag, the status icon and the sounds. The marks are
 * sprites that the room base creates, so the base must be loaded before the screen is shown.
 */
#include "game/room/activities/VRTimerSetting.h"

#include <cstring>

#include "game/app/SystemCallbacks.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/CKruVRNtSleepTimer.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/support/CVRMessageWindow.h"
#include "game/room/support/RoomBanner.h"
#include "game/room/support/RoomSpriteGroup.h"
#include "game/room/support/VRDigitDisplay.h"
#include "game/room/support/VRTitleBar.h"
#include "game/ui/CScreenPrint.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiPanelSet.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kFrameMark = 1;
constexpr int32_t kUpArrow = 4;
constexpr int32_t kDownArrow = 5;
constexpr int32_t kLastArrow = 7;
// These must match the places the room base gives head-up sprites 4 and 5, (227, 70) and (227,
// 102), or the arrows would rest somewhere else after their first bounce.
constexpr float kArrowX = 227.0f;
constexpr float kUpArrowY = 70.0f;
constexpr float kDownArrowY = 102.0f;
// An arrow that moved the choice starts 2 pixels further out.
constexpr float kBounce = 2.0f;
constexpr float kBounceSeconds = 0.15f;
constexpr int32_t kTitleX = 30;
constexpr int32_t kTitleY = 22;
constexpr int32_t kReminderSound = 2491;
constexpr float kReminderSeconds = 10.0f;
constexpr float kTitleUnit = 6.0f;
constexpr int32_t kQuestionBanner = 3;
constexpr float kCentred = -1.0f;
constexpr float kWindowY = 132.0f;
constexpr int32_t kWindowColumns = 32;
constexpr int32_t kWindowRows = 4;
constexpr int32_t kQuestionHints = 1;

// Puts the arrow at its outer place at once and lets a tween bring it back, so no later call is
// needed to end the bounce.
void Bounce(int32_t arrow, float y, float from) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetPosition(kRoomSpriteGroup, arrow, kArrowX, from);
  sprites.StartMoveTween(kRoomSpriteGroup, arrow, kBounceSeconds, kArrowX, y);
}

}  // namespace

void ShowTimerMarks(bool show) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetVisible(kRoomSpriteGroup, kFrameMark, show ? 1 : 0);
  for (int32_t id = kUpArrow; id <= kLastArrow; ++id) sprites.SetVisible(kRoomSpriteGroup, id, show ? 1 : 0);
}

void HideMinuteArrows() {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetVisible(kRoomSpriteGroup, kUpArrow, 0);
  sprites.SetVisible(kRoomSpriteGroup, kDownArrow, 0);
}

int32_t StepTimerMinutes(CVRChoiceCounter& minutes, const CPadState& pad) {
  const int32_t answer = minutes.Step(pad);
  // The bounces start before the visibility checks below, so an arrow that has just made its last
  // possible move finishes its bounce before it is hidden. With a count of 5, reaching index 4
  // hides the up arrow, and index 0 hides the down arrow.
  if (answer == 0 && minutes.MovedForward() != 0) Bounce(kUpArrow, kUpArrowY, kUpArrowY - kBounce);
  if (answer == 0 && minutes.MovedBack() != 0) Bounce(kDownArrow, kDownArrowY, kDownArrowY + kBounce);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  if (sprites.IsMoveTweening(kRoomSpriteGroup, kUpArrow) == 0) {
    sprites.SetVisible(kRoomSpriteGroup, kUpArrow, minutes.GetIndex() < minutes.GetCount() - 1 ? 1 : 0);
  }
  if (sprites.IsMoveTweening(kRoomSpriteGroup, kDownArrow) == 0) {
    sprites.SetVisible(kRoomSpriteGroup, kDownArrow, minutes.GetIndex() > 0 ? 1 : 0);
  }
  return answer;
}

int32_t ChosenMinutes(const CVRChoiceCounter& minutes) {
  const int32_t index = minutes.GetIndex();
  // An index outside the table falls back to its first entry, 5 minutes; index 3 gives 30.
  return index >= 0 && index < kTimerMinuteCount ? kTimerMinutes[index] : kTimerMinutes[0];
}

void PrintTimerTitle(const char* title) {
  ScreenPrintSetColor(0.0f, 0.0f, 0.0f, 1.0f);
  ScreenPrintf(kTitleX + 1, kTitleY + 1, "%s", title);
  ScreenPrintSetColor(1.0f, 1.0f, 1.0f, 1.0f);
  ScreenPrintf(kTitleX, kTitleY, "%s", title);
}

void TimerSettingScreen::Show(const char* title, int32_t banner) {
  marksShown = 1;
  ShowTimerMarks(true);
  HideMinuteArrows();
  ui::GetWidgetPanels().Show(kTimerPanel);
  CreateTitleBar(static_cast<int32_t>(std::strlen(title)), kTitleUnit);
  ShowTitleBar(1);
  SetBannerContext(banner, true);
  // Recording the value here keeps the first RunFrame from drawing the same digits again.
  shownMinutes = ChosenMinutes(minutes);
  ShowDigits(shownMinutes, 0, kHighlightLeft);
}

void TimerSettingScreen::RunFrame(const char* title, const CPadState* pad) {
  if (marksShown == 0) {
    marksShown = 1;
    // This shows both minute arrows whatever the choice is; the step below then hides one that
    // does not apply, given a pad.
    ShowTimerMarks(true);
    ShowTitleBar(1);
  }
  if (pad != nullptr) StepTimerMinutes(minutes, *pad);
  // After ClearDigits the stored value is -1, which matches no entry of the table, so the digits
  // return even if the choice has not changed.
  if (shownMinutes != ChosenMinutes(minutes)) {
    shownMinutes = ChosenMinutes(minutes);
    ShowDigits(shownMinutes, 0, kHighlightLeft);
  }
  PrintTimerTitle(title);
}

void TimerSettingScreen::HideMarks() {
  marksShown = 0;
  ShowTimerMarks(false);
}

void TimerSettingScreen::HideForQuestion() {
  HideMarks();
  ShowTitleBar(0);
  ClearDigits();
  SetBannerContext(kQuestionBanner, true);
}

void TimerSettingScreen::ClearDigits() {
  DeleteDigits();
  shownMinutes = -1;
}

void OpenTimerLines(CVRMessageWindow& window, int32_t id, int32_t firstText, int32_t lineCount) {
  window.OpenSizedPlainMessage(id, kCentred, kWindowY, kWindowColumns, kWindowRows, GetRoomText(firstText));
  // The texts must have consecutive ids: firstText 100 with 3 lines opens with 100 and adds 101
  // and 102.
  for (int32_t line = 1; line < lineCount; ++line) window.AddLine(GetRoomText(firstText + line), 0);
  window.Show(1);
  ui::CUiContext::SetDimmed(0);
}

void OpenTimerQuestion(CVRMessageWindow& window, int32_t id, int32_t text) {
  window.OpenMessage(id, kCentred, kCentred, GetRoomText(text), kQuestionHints);
  window.Show(1);
}

void ArmNightSleepTimer(int32_t kind, void (*callback)(CKruVRNtSleepTimer*, int32_t), int32_t minutes) {
  // The cast also gives null when the task is of another type, and then nothing is armed. The
  // timer counts in seconds, so 15 minutes become 900.
  auto* countdown = dynamic_cast<CKruVRNtSleepTimer*>(GetNtSleepTimer());
  if (countdown == nullptr) return;
  countdown->Arm(kind, callback, 60.0f * static_cast<float>(minutes));
}

void SleepTimerExpired(CKruVRNtSleepTimer* timer, int32_t /*stage*/) {
  // The clean-up is left to TimerFinished, reached here through a second stage of no length.
  timer->SetSecondStage(&TimerFinished, 0.0f);
  RequestSuspend();
}

void NavigateTimerExpired(CKruVRNtSleepTimer* timer, int32_t /*stage*/) {
  timer->SetSecondStage(&TimerFinished, kReminderSeconds);
  GetSoundManager().PlaySe(kReminderSound, 1);
}

void TimerFinished(CKruVRNtSleepTimer* /*timer*/, int32_t /*stage*/) {
  SetTimerArmed(false);
  // The flag and the sounds are dealt with even without a room base; only the icon needs one.
  // Stopping the sounds also ends the navigate timer's repeating reminder.
  if (auto* base = dynamic_cast<CKruVRBase*>(GetVRBase())) {
    base->statusIcons.Remove(kTimerIcon);
    base->statusIcons.Layout();
  }
  GetSoundManager().StopAllSe();
}

}  // namespace LumisongRoom
