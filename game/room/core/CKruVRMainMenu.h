// The task that runs while the player just looks at the room (menu -1 of
// the task sequence). TRIANGLE opens the room menu, a list window of the
// eight room activities; CROSS asks whether to leave the room. Every
// activity is confirmed by a question before the sequence is asked for it,
// and while a room timer is armed the player is asked about the timer
// first. After a long absence it shows a one-time reward of points.
//
// A popup (the menu window or a question) opens behind the notice banner's
// slide-out and with the room base suspended, and closes the same way
// before the next popup opens; the room base reads IsWindowBusy through
// the room context. The task is at the same time the menu's list window.
#pragma once

#include <cstdint>

#include "game/room/core/IVRTask.h"
#include "game/room/support/CVRMessageWindow.h"
#include "game/ui/CWindowBase.h"

namespace LumisongRoom {

class CKruVRMainMenu : public IVRTask, public Window::CWindowBase {
 public:
  enum Popup : int32_t {
    kPopupNone = 0,
    kPopupMenu = 1,
    kPopupLeave = 2,
    kPopupEntry = 3,
    kPopupAbsenceReward = 4,
    kPopupTimer = 5,
  };
  static constexpr int32_t kEntryCount = 8;
  static constexpr int32_t kNoEntry = -2;
  // UI window ids: the menu window and the questions of popups 2 to 5.
  static constexpr int32_t kMenuWindowId = 0;
  static constexpr int32_t kLeaveWindowId = 11;
  static constexpr int32_t kEntryWindowId = 12;
  static constexpr int32_t kRewardWindowId = 13;
  static constexpr int32_t kTimerWindowId = 14;
  // The menu window's place and size in text columns and rows; the widths
  // of the reward and the timer question.
  static constexpr int32_t kMenuX = 7;
  static constexpr int32_t kMenuY = 70;
  static constexpr float kMenuColumns = 12.0f;
  static constexpr float kMenuRows = 7.0f;
  static constexpr int32_t kRewardColumns = 15;
  static constexpr int32_t kTimerColumns = 17;
  // The reward and the timer question show two lines: a row each.
  static constexpr int32_t kTwoLineRows = 2;
  // The absence reward.
  static constexpr int32_t kRewardPoints = 1000;
  static constexpr int32_t kRewardSound = 3;

  CKruVRMainMenu();
  ~CKruVRMainMenu() override;

  // Resets the popup state; after the MP3 theater the menu window opens at
  // once. Ready in one call.
  int32_t Init() override;
  // Deletes the menu window and any question; a second call does nothing.
  void Exit() override;
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  // The next Init opens the menu window at once (the sequence sets it when
  // another menu task follows the MP3 theater).
  void SetBackFromMp3Theater() { backFromMp3Theater = 1; }
  // A popup is shown (or opening or closing).
  bool IsWindowBusy() const { return popup != kPopupNone; }

  // Hides the popup's window, slides the banner out and starts closing;
  // `resume` re-activates the room base when the closing has ended.
  void ClosePopup(bool resume);
  // Pays the absence reward: sound, last-visit time, points.
  void GiveAbsenceReward();

  // The list window's one column: the title and the eight entries.
  const char* GetColumnTitle(int32_t column) override;
  void GetColumnInfo(int32_t column, Window::tagColumnInfo& info) override;

  // The entry chosen in the window, kNoEntry none.
  int32_t selectedEntry = kNoEntry;
  uint8_t windowRequested = 0;
  // The current popup has finished opening.
  uint8_t popupShown = 0;
  // Popups 3, 4 and 5; popup 2.
  CVRMessageWindow questionA;
  CVRMessageWindow questionB;
  int32_t popup = kPopupNone;
  uint8_t closing = 0;
  // The player answered yes (or decided) in the closing popup.
  uint8_t confirmed = 0;
  int32_t openStep = 0;
  uint8_t resumeRoomOnClose = 1;
  // The popup to open after the closing one, kPopupNone none.
  int32_t nextPopup = kPopupNone;
  // The two lines of the timer question and the entry question's line (the
  // windows keep pointers to them).
  char timeText[38] = {};
  char timerKindText[65] = {};
  char entryText[65] = {};
  uint8_t backFromMp3Theater = 0;
  // The timer question came from CROSS: no popup follows it.
  uint8_t timerQuestionFromCross = 0;
  // The characters' animation is frozen and their times are held.
  uint8_t animationFrozen = 0;

 private:
  void SetPopup(int32_t value);
  // The opening and closing sequences: true once finished this frame.
  bool RunOpening();
  bool RunClosing();
  void OpenPopupWindow();
  // The room base running again with the animations thawed.
  void ResumeRoom();
  // One frame of the popup's buttons and answers.
  void Choose();
  void ChooseInMenu();
  void ChooseInQuestion();
  void ChooseInTimerQuestion();
  // Disarms the room timers from the timer question.
  void StopRoomTimers();
  // Closes the menu window and, when confirmed, opens the entry's question.
  void AfterMenuClosed();
};

// The label of menu entry 0 to 7 ("" otherwise).
const char* GetMainMenuLabel(int32_t entry);
// The entry question's format: its own for entries 0 and 1, the common
// one for the others.
const char* GetMainMenuQuestionFormat(int32_t entry);
// The armed timer kind's label (0 sleep, 1 navigate, 2 alarm; "" otherwise).
const char* GetArmedTimerLabel(int32_t kind);

}  // namespace LumisongRoom
