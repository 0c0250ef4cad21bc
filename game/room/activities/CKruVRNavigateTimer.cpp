#include "game/room/activities/CKruVRNavigateTimer.h"

#include <cstring>

#include "game/app/CPadState.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/RoomTimers.h"
#include "game/room/activities/VRTimerSetting.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/support/RoomBanner.h"
#include "game/room/support/VRDigitDisplay.h"
#include "game/room/support/VRTitleBar.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindow.h"

namespace LumisongRoom {
namespace {

constexpr float kCentred = -1.0f;
constexpr float kWindowY = 132.0f;
constexpr int32_t kWindowColumns = 32;
constexpr int32_t kWindowRows = 4;
constexpr int32_t kLineCount = 3;
constexpr int32_t kQuestionHints = 1;
constexpr int32_t kSettingBanner = 7;
constexpr int32_t kQuestionBanner = 3;
constexpr int32_t kPanel = 8;
constexpr float kTitleUnit = 6.0f;
constexpr int32_t kDecideSound = 3;
constexpr int32_t kCancelSound = 4;

const char* Title() { return GetRoomText(kTextNavigateTimerTitle); }

}  // namespace

CKruVRNavigateTimer::CKruVRNavigateTimer() : IVRTask(kTaskNavigateTimer) {}

int32_t CKruVRNavigateTimer::Init() {
  state = kSetting;
  minutes.SetUp(kTimerMinutes, kTimerMinuteCount);
  OpenStateWindow();
  marksShown = 1;
  ShowTimerMarks(true);
  HideMinuteArrows();
  ui::GetWidgetPanels().Show(kPanel);
  CreateTitleBar(static_cast<int32_t>(std::strlen(Title())), kTitleUnit);
  ShowTitleBar(1);
  SetBannerContext(kSettingBanner, true);
  shownMinutes = ChosenMinutes(minutes);
  ShowDigits(shownMinutes, 0, kHighlightLeft);
  initialized = 1;
  return 1;
}

void CKruVRNavigateTimer::Exit() {
  window.Close();
  DeleteTitleBar();
  ui::GetWidgetPanels().Hide(kPanel);
}

void CKruVRNavigateTimer::OpenStateWindow() {
  if (state == kSetting) {
    window.OpenSizedPlainMessage(kWindowId, kCentred, kWindowY, kWindowColumns, kWindowRows,
                                 GetRoomText(kTextNavigateTimerLine0));
    for (int32_t line = 1; line < kLineCount; ++line) window.AddLine(GetRoomText(kTextNavigateTimerLine0 + line), 0);
    window.Show(1);
    ui::CUiContext::SetDimmed(0);
  } else if (state == kQuitQuestion) {
    window.OpenMessage(kWindowId, kCentred, kCentred, GetRoomText(kTextNavigateTimerQuit), kQuestionHints);
    window.Show(1);
  }
}

int32_t CKruVRNavigateTimer::Update() {
  if (window.IsAnimating()) return 1;
  if (window.IsShown() != 0) {
    RunWindow();
  } else if (state != kDone) {
    OpenStateWindow();
  }
  return 1;
}

void CKruVRNavigateTimer::RunWindow() {
  if (state == kSetting) {
    if (marksShown == 0) {
      marksShown = 1;
      ShowTimerMarks(true);
      ShowTitleBar(1);
    }
    if (const CPadState* pad = GetPadState()) StepTimerMinutes(minutes, *pad);
    if (shownMinutes != ChosenMinutes(minutes)) {
      shownMinutes = ChosenMinutes(minutes);
      ShowDigits(shownMinutes, 0, kHighlightLeft);
    }
    PrintTimerTitle(Title());
  }
  switch (window.Poll()) {
    case ui::kWindowCancel:
      window.Show(0);
      if (state == kSetting) {
        state = kQuitQuestion;
        marksShown = 0;
        ShowTimerMarks(false);
        ShowTitleBar(0);
        DeleteDigits();
        shownMinutes = -1;
        SetBannerContext(kQuestionBanner, true);
      } else {
        GetSoundManager().PlaySe(kCancelSound, 0);
        state = kSetting;
        SetBannerContext(kSettingBanner, true);
      }
      return;
    case ui::kWindowDecide:
      GetSoundManager().PlaySe(kDecideSound, 0);
      if (state == kSetting) {
        ArmNightSleepTimer(kArmedNavigateTimer, &NavigateTimerExpired, ChosenMinutes(minutes));
        marksShown = 0;
        ShowTimerMarks(false);
      }
      Leave();
      return;
    default:
      return;
  }
}

void CKruVRNavigateTimer::Leave() {
  window.Show(0);
  state = kDone;
  RequestMenu(kMenuMain);
  ui::GetNoticeBanner().SlideOut();
  DeleteDigits();
  shownMinutes = -1;
}

}  // namespace LumisongRoom
