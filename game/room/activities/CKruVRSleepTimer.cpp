#include "game/room/activities/CKruVRSleepTimer.h"

#include <cstring>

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
constexpr int32_t kLineCount = 5;
constexpr int32_t kQuestionHints = 1;
constexpr int32_t kSettingBanner = 5;
constexpr int32_t kQuestionBanner = 3;
constexpr int32_t kPanel = 8;
constexpr float kTitleUnit = 6.0f;
constexpr int32_t kDecideSound = 3;

const char* Title() { return GetRoomText(kTextSleepTimerTitle); }

}  // namespace

CKruVRSleepTimer::CKruVRSleepTimer() : IVRTask(kTaskSleepTimer) {}

CKruVRSleepTimer::~CKruVRSleepTimer() { delete save; }

int32_t CKruVRSleepTimer::Init() {
  state = kSetting;
  minutes.SetUp(kTimerMinutes, kTimerMinuteCount);
  OpenStateWindow();
  ShowSettingScreen();
  save = nullptr;
  stayAfterSave = 0;
  initialized = 1;
  return 1;
}

void CKruVRSleepTimer::ShowSettingScreen() {
  marksShown = 1;
  ShowTimerMarks(true);
  HideMinuteArrows();
  ui::GetWidgetPanels().Show(kPanel);
  CreateTitleBar(static_cast<int32_t>(std::strlen(Title())), kTitleUnit);
  ShowTitleBar(1);
  SetBannerContext(kSettingBanner, true);
  shownMinutes = ChosenMinutes(minutes);
  ShowDigits(shownMinutes, 0, kHighlightLeft);
}

void CKruVRSleepTimer::Exit() {
  window.Close();
  DeleteTitleBar();
  ui::GetWidgetPanels().Hide(kPanel);
  ShowTimerMarks(false);
  DeleteDigits();
  shownMinutes = -1;
}

void CKruVRSleepTimer::OpenStateWindow() {
  if (state == kSetting) {
    window.OpenSizedPlainMessage(kWindowId, kCentred, kWindowY, kWindowColumns, kWindowRows,
                                 GetRoomText(kTextSleepTimerLine0));
    for (int32_t line = 1; line < kLineCount; ++line) window.AddLine(GetRoomText(kTextSleepTimerLine0 + line), 0);
    window.Show(1);
    ui::CUiContext::SetDimmed(0);
  } else if (state == kQuitQuestion) {
    window.OpenMessage(kWindowId, kCentred, kCentred, GetRoomText(kTextSleepTimerQuit), kQuestionHints);
    window.Show(1);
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
    OpenStateWindow();
  }
  return 1;
}

void CKruVRSleepTimer::RunWindow() {
  const CPadState* pad = GetPadState();
  if (state == kSetting) {
    if (marksShown == 0) {
      marksShown = 1;
      ShowTimerMarks(true);
      ShowTitleBar(1);
    }
    if (pad != nullptr) StepTimerMinutes(minutes, *pad);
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
  marksShown = 0;
  ShowTimerMarks(false);
  ShowTitleBar(0);
  ui::GetWidgetPanels().Hide(kPanel);
  ui::GetNoticeBanner().SlideOut();
  DeleteDigits();
  shownMinutes = -1;
  ShowRoomStatusTray(false);
  stayAfterSave = stay ? 1 : 0;
  // Without a save object there is nothing to wait for: it failed.
  if (save == nullptr) AfterSave(false);
}

void CKruVRSleepTimer::AfterSave(bool succeeded) {
  if (succeeded) ArmNightSleepTimer(kArmedSleepTimer, &SleepTimerExpired, ChosenMinutes(minutes));
  ShowRoomAfterSave();
  if (stayAfterSave != 0) {
    window.Show(0);
    state = kSetting;
    ShowSettingScreen();
  } else {
    RequestMenu(kMenuMain);
    ui::GetNoticeBanner().SlideOut();
    state = kDone;
  }
}

}  // namespace LumisongRoom
