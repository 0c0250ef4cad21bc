/*
 * Runs a small dialogue that picks a number of minutes and hands it to the room's night sleep
 * timer. Init opens the setting window; after that Update either runs the shown window or, once a
 * hidden one has finished animating, opens the window that fits the current state. RunWindow
 * therefore changes windows just by hiding the present one and setting the state. In kDone nothing
 * is opened again, and the task waits for the menu it requested.
 */
#include "game/room/activities/CKruVRNavigateTimer.h"

#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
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

constexpr int32_t kLineCount = 3;
constexpr int32_t kSettingBanner = 7;
constexpr int32_t kDecideSound = 3;
constexpr int32_t kCancelSound = 4;

const char* Title() { return GetRoomText(kTextNavigateTimerTitle); }

}  // namespace

CKruVRNavigateTimer::CKruVRNavigateTimer() : IVRTask(kTaskNavigateTimer) {}

int32_t CKruVRNavigateTimer::Init() {
  state = kSetting;
  setting.minutes.SetUp(kTimerMinutes, kTimerMinuteCount);
  OpenStateWindow();
  setting.Show(Title(), kSettingBanner);
  initialized = 1;
  return 1;
}

void CKruVRNavigateTimer::Exit() {
  window.Close();
  DeleteTitleBar();
  ui::GetWidgetPanels().Hide(kTimerPanel);
}

void CKruVRNavigateTimer::OpenStateWindow() {
  if (state == kSetting) {
    OpenTimerLines(window, kWindowId, kTextNavigateTimerLine0, kLineCount);
  } else if (state == kQuitQuestion) {
    OpenTimerQuestion(window, kWindowId, kTextNavigateTimerQuit);
  }
}

int32_t CKruVRNavigateTimer::Update() {
  // No button is read while the window moves, so one press cannot answer both the old window and
  // the next.
  if (window.IsAnimating()) return 1;
  if (window.IsShown() != 0) {
    RunWindow();
  } else if (state != kDone) {
    OpenStateWindow();
  }
  return 1;
}

void CKruVRNavigateTimer::RunWindow() {
  if (state == kSetting) setting.RunFrame(Title(), GetPadState());
  switch (window.Poll()) {
    case ui::kWindowCancel:
      window.Show(0);
      if (state == kSetting) {
        state = kQuitQuestion;
        setting.HideForQuestion();
      } else {
        GetSoundManager().PlaySe(kCancelSound, 0);
        state = kSetting;
        SetBannerContext(kSettingBanner, true);
      }
      return;
    case ui::kWindowDecide:
      GetSoundManager().PlaySe(kDecideSound, 0);
      // Deciding arms the timer only from the setting screen; in the quit question it means yes,
      // and the task leaves with no timer armed.
      if (state == kSetting) {
        ArmNightSleepTimer(kArmedNavigateTimer, &NavigateTimerExpired, ChosenMinutes(setting.minutes));
        setting.HideMarks();
      }
      Leave();
      return;
    default:
      return;
  }
}

void CKruVRNavigateTimer::Leave() {
  window.Show(0);
  // Must not stay at another state, or Update would open that state's window again after this one
  // has closed.
  state = kDone;
  RequestMenu(kMenuMain);
  ui::GetNoticeBanner().SlideOut();
  setting.ClearDigits();
}

}  // namespace LumisongRoom
