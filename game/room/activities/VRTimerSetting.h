// What the sleep timer and the navigate timer share: the minutes list and
// its two arrows, the marks of the setting screen, the callbacks the night
// sleep timer calls when their countdown ends, and the arming. Main thread
// only.
#pragma once

#include <cstdint>

#include "game/room/support/CVRChoiceCounter.h"

class CPadState;

namespace LumisongRoom {

class CKruVRNtSleepTimer;
class CVRMessageWindow;

// The minutes a timer can be set to.
inline constexpr int32_t kTimerMinutes[] = {5, 10, 15, 30, 60};
inline constexpr int32_t kTimerMinuteCount = 5;

// The frame mark and the four arrows of the setting screen: shown, or all
// hidden.
void ShowTimerMarks(bool show);
// The up and down arrows hidden (the next step shows those that apply).
void HideMinuteArrows();
// One frame of the minutes list: the counter steps, an arrow that moved
// the choice bounces, an arrow at rest shows only while the choice can go
// its way. The counter's answer.
int32_t StepTimerMinutes(CVRChoiceCounter& minutes, const CPadState& pad);
// The chosen minutes.
int32_t ChosenMinutes(const CVRChoiceCounter& minutes);
// The title in black shadow and white, in the top-left corner.
void PrintTimerTitle(const char* title);

// The widget panel behind the setting screen.
inline constexpr int32_t kTimerPanel = 8;

// The setting screen as both timers keep it: the minutes list, its marks,
// the title bar and the digits of the chosen minutes.
struct TimerSettingScreen {
  CVRChoiceCounter minutes;
  uint8_t marksShown = 0;
  // The minutes the digits show (-1 none).
  int32_t shownMinutes = -1;

  // The marks (the minute arrows left to the first frame), the panel and
  // the title bar of `title` shown, banner `banner`, the chosen minutes'
  // digits.
  void Show(const char* title, int32_t banner);
  // One frame of the setting window: the marks and the title bar back
  // after a question, the minutes list stepped (with a pad), the digits
  // following the choice, the title printed.
  void RunFrame(const char* title, const CPadState* pad);
  // The marks hidden.
  void HideMarks();
  // Before the stop-setting question: the marks, the title bar and the
  // digits gone, the question's banner.
  void HideForQuestion();
  // The digits gone.
  void ClearDigits();
};

// Window `id` opened and shown: the setting window below the digits with
// `lineCount` room texts from `firstText` on, the screen undimmed; or the
// stop-setting question `text` in the centre.
void OpenTimerLines(CVRMessageWindow& window, int32_t id, int32_t firstText, int32_t lineCount);
void OpenTimerQuestion(CVRMessageWindow& window, int32_t id, int32_t text);

// Ends a running countdown and arms the night sleep timer for `minutes`
// minutes as timer `kind`, ending in `callback`; nothing without the timer.
void ArmNightSleepTimer(int32_t kind, void (*callback)(CKruVRNtSleepTimer*, int32_t), int32_t minutes);
// The sleep timer's end: the countdown finishes at once, and the console
// is asked to suspend.
void SleepTimerExpired(CKruVRNtSleepTimer* timer, int32_t stage);
// The navigate timer's end: its reminder sounds, repeating, for 10 s.
void NavigateTimerExpired(CKruVRNtSleepTimer* timer, int32_t stage);
// Both: the timer no longer armed, its status icon gone, every sound
// effect stopped.
void TimerFinished(CKruVRNtSleepTimer* timer, int32_t stage);

}  // namespace LumisongRoom
