// The main menu's choice, once a frame after the opening and closing
// sequences: notices and the absence reward come first, then the buttons
// and answers of the popup shown, and the absence reward itself.
#include "game/app/CGameData.h"
#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/RoomTimers.h"
#include "game/room/core/CKruVRMainMenu.h"
#include "game/room/core/CVRRoom.h"
#include "game/ui/CUiContext.h"
#include "game/ui/UiWindow.h"
#include "game/ui/UiWindowListMenu.h"

namespace LumisongRoom {
namespace {

// The question windows' answers.
constexpr int32_t kAnswerYes = ui::kWindowDecide;
constexpr int32_t kAnswerNo = ui::kWindowCancel;
// Entries above this one ask about an armed timer even while the alarm
// timer waits.
constexpr int32_t kLastEntryBesideTimer = 2;

bool Pressed(int32_t bit) {
  const CPadState* pad = GetPadState();
  return pad != nullptr && pad->IsPressed(bit);
}

bool IsNoticePending() { return GetRoomNotice1() || GetRoomNotice2() || GetRoomNotice3(); }

bool IsAlarmTimerActive() {
  const IVRTask* alarm = GetAlarmTimer();
  return alarm != nullptr && alarm->state == kTaskActive;
}

}  // namespace

void CKruVRMainMenu::Choose() {
  if (IsRoomNoticeShown()) return;
  if (IsNoticePending()) {
    if (closing != 0) {
      // The closing popup's answer goes with it.
      closing = 0;
      confirmed = 0;
      SetPopup(kPopupNone);
      popupShown = 0;
    } else if (popup == kPopupNone) {
      ResumeRoom();
    } else {
      // An open absence reward still pays.
      if (popup == kPopupAbsenceReward) GiveAbsenceReward();
      ClosePopup(true);
    }
    return;
  }
  if (popup != kPopupAbsenceReward && IsLongAbsenceNoticed()) {
    ClosePopup(true);
    confirmed = 0;
    nextPopup = kPopupAbsenceReward;
    return;
  }
  switch (popup) {
    case kPopupNone:
      if (Pressed(kPadTriangle)) {
        windowRequested = 1;
        SetPopup(kPopupMenu);
      } else if (Pressed(kPadCross)) {
        const bool timer = IsTimerArmed();
        timerQuestionFromCross = timer ? 1 : 0;
        SetPopup(timer ? kPopupTimer : kPopupLeave);
      }
      return;
    case kPopupMenu:
      ChooseInMenu();
      return;
    case kPopupLeave:
    case kPopupEntry:
      ChooseInQuestion();
      return;
    case kPopupAbsenceReward:
      if (closing != 0) {
        closing = 0;
        popupShown = 0;
        SetPopup(kPopupNone);
      } else if (Pressed(kPadCircle)) {
        ClosePopup(true);
        GiveAbsenceReward();
      }
      return;
    case kPopupTimer:
      ChooseInTimerQuestion();
      return;
    default:
      return;
  }
}

void CKruVRMainMenu::ChooseInMenu() {
  if (closing != 0) {
    AfterMenuClosed();
    return;
  }
  if (Window::CWindowBase::Update() == ui::kWindowDecide) {
    if (const ui::CUiListMenu* list = ui::CUiContext::GetWindowList(kMenuWindowId, 0)) {
      selectedEntry = list->GetSelected();
    }
  }
  if (Pressed(kPadCircle)) {
    // Without a chosen entry there is nothing to ask about.
    const bool chosen = selectedEntry >= 0 && selectedEntry < kEntryCount;
    ClosePopup(!chosen);
    confirmed = chosen ? 1 : 0;
  } else if (Pressed(kPadCross)) {
    ClosePopup(true);
  }
}

void CKruVRMainMenu::AfterMenuClosed() {
  closing = 0;
  SetPopup(kPopupNone);
  popupShown = 0;
  if (confirmed == 0) return;
  confirmed = 0;
  const bool askTimer = IsTimerArmed() && (IsAlarmTimerActive() || selectedEntry > kLastEntryBesideTimer);
  SetPopup(askTimer ? kPopupTimer : kPopupEntry);
}

void CKruVRMainMenu::ChooseInQuestion() {
  if (closing != 0) {
    closing = 0;
    popupShown = 0;
    const int32_t closed = popup;
    SetPopup(kPopupNone);
    if (confirmed == 0) return;
    confirmed = 0;
    if (closed == kPopupLeave) {
      RequestLeave();
    } else {
      RequestMenu(selectedEntry);
    }
    return;
  }
  CVRMessageWindow& question = popup == kPopupLeave ? questionB : questionA;
  // A question whose window could not be made counts as answered no.
  const int32_t answer = question.GetWindowId() < 0 ? kAnswerNo : question.Poll();
  if (answer == kAnswerNo) {
    ClosePopup(true);
  } else if (answer == kAnswerYes) {
    confirmed = 1;
    ClosePopup(false);
  }
}

void CKruVRMainMenu::ChooseInTimerQuestion() {
  if (closing != 0) {
    closing = 0;
    popupShown = 0;
    SetPopup(kPopupNone);
    if (confirmed != 0) {
      StopRoomTimers();
      confirmed = 0;
    }
    if (timerQuestionFromCross != 0) {
      timerQuestionFromCross = 0;
    } else {
      windowRequested = 1;
      SetPopup(kPopupMenu);
    }
    return;
  }
  const int32_t answer = questionA.GetWindowId() < 0 ? kAnswerNo : questionA.Poll();
  if (answer == kAnswerNo) {
    ClosePopup(timerQuestionFromCross != 0);
  } else if (answer == kAnswerYes) {
    confirmed = 1;
    ClosePopup(timerQuestionFromCross != 0);
  }
}

void CKruVRMainMenu::StopRoomTimers() {
  // The status icon follows the timer-armed flag (the room base's tray).
  DisarmRoomTimers();
  // A flag left up without an active timer (one that ended itself) goes
  // too: the player was asked whether to stop it.
  SetTimerArmed(false);
}

void CKruVRMainMenu::GiveAbsenceReward() {
  GetSoundManager().PlaySe(kRewardSound, 0);
  CKruSaveData& save = GetGameData().GetSaveData();
  save.StampRoomVisit();
  save.AddPoints(kRewardPoints);
  save.AddTotalPoints(kRewardPoints);
  SetLongAbsenceNoticed(false);
}

}  // namespace LumisongRoom
