/*
 * Lets the player choose a number of minutes and arms a timer with it, but only after a save has
 * succeeded. In Update a pending save blocks everything else, then an animating window does; only
 * after that is the window polled, or the one for the current state opened. Cancel moves between
 * the setting and a quit question. Deciding in the setting saves and returns to the main menu,
 * while triangle saves and comes back to the setting.
 */
#include "game/room/activities/CKruVRSleepTimer.h"

#include "game/app/CPadState.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/save/CTovPspSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/RoomSaveRun.h"
#include "game/room/activities/RoomTimers.h"
#include "game/room/activities/VRTimerSetting.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/support/RoomBanner.h"
#include "game/room/support/VRTitleBar.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindow.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kLineCount = 5;
constexpr int32_t kSettingBanner = 5;
constexpr int32_t kDecideSound = 3;

const char* Title() { return GetRoomText(kTextSleepTimerTitle); }

}  // namespace

CKruVRSleepTimer::CKruVRSleepTimer() : IVRTask(kTaskSleepTimer) {}

// A save still pending is owned here and goes with the task.
CKruVRSleepTimer::~CKruVRSleepTimer() { delete save; }

int32_t CKruVRSleepTimer::Init() {
  state = kSetting;
  setting.minutes.SetUp(kTimerMinutes, kTimerMinuteCount);
  OpenStateWindow();
  setting.Show(Title(), kSettingBanner);
  save = nullptr;
  stayAfterSave = 0;
  initialized = 1;
  return 1;
}

void CKruVRSleepTimer::Exit() {
  window.Close();
  DeleteTitleBar();
  ui::GetWidgetPanels().Hide(kTimerPanel);
  ShowTimerMarks(false);
  setting.ClearDigits();
}

void CKruVRSleepTimer::OpenStateWindow() {
  if (state == kSetting) {
    OpenTimerLines(window, kWindowId, kTextSleepTimerLine0, kLineCount);
  } else if (state == kQuitQuestion) {
    OpenTimerQuestion(window, kWindowId, kTextSleepTimerQuit);
  }
}

int32_t CKruVRSleepTimer::Update() {
  if (save != nullptr) {
    bool succeeded = false;
    if (FinishRoomSave(save, succeeded)) AfterSave(succeeded);
    return 1;
  }
  if (window.IsAnimating()) return 1;
  if (window.IsShown() != 0) {
    RunWindow();
  } else if (state != kDone) {
    // RunWindow only hides a window and changes the state; the window of the new state opens here
    // once the old one is gone.
    OpenStateWindow();
  }
  return 1;
}

void CKruVRSleepTimer::RunWindow() {
  const CPadState* pad = GetPadState();
  if (state == kSetting) setting.RunFrame(Title(), pad);
  switch (window.Poll()) {
    case ui::kWindowCancel:
      window.Show(0);
      if (state == kSetting) {
        state = kQuitQuestion;
        setting.HideForQuestion();
      } else {
        state = kSetting;
        SetBannerContext(kSettingBanner, true);
      }
      return;
    case ui::kWindowDecide:
      if (state == kSetting) {
        BeginSave(false);
      } else {
        window.Show(0);
        state = kDone;
        RequestMenu(kMenuMain);
        ui::GetNoticeBanner().SlideOut();
      }
      return;
    default:
      // Read only when the window itself reports neither decide nor cancel, and only in the
      // setting, not over the question.
      if (state == kSetting && pad != nullptr && pad->IsPressed(kPadTriangle)) {
        GetSoundManager().PlaySe(kDecideSound, 0);
        BeginSave(true);
      }
      return;
  }
}

void CKruVRSleepTimer::BeginSave(bool stay) {
  window.Show(0);
  save = StartRoomSave(CTovPspSave::kListSave);
  setting.HideMarks();
  ShowTitleBar(0);
  ui::GetWidgetPanels().Hide(kTimerPanel);
  ui::GetNoticeBanner().SlideOut();
  setting.ClearDigits();
  ShowRoomStatusTray(false);
  // Set before the call below, since AfterSave reads it to choose between staying and leaving.
  stayAfterSave = stay ? 1 : 0;
  // Without a save object there is nothing to wait for: it failed.
  if (save == nullptr) AfterSave(false);
}

void CKruVRSleepTimer::AfterSave(bool succeeded) {
  // After a failed save no timer is armed here, but the way on is the same.
  if (succeeded) ArmNightSleepTimer(kArmedSleepTimer, &SleepTimerExpired, ChosenMinutes(setting.minutes));
  ShowRoomAfterSave();
  if (stayAfterSave != 0) {
    window.Show(0);
    // With the state back at kSetting and the window hidden, a later Update opens the setting
    // window again.
    state = kSetting;
    setting.Show(Title(), kSettingBanner);
  } else {
    RequestMenu(kMenuMain);
    ui::GetNoticeBanner().SlideOut();
    state = kDone;
  }
}

}  // namespace LumisongRoom
