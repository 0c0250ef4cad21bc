// The alarm clock's life, the time input, the window answers and the save.
// The sound choice is in CKruVRAlarmClockSound.
#include "game/room/activities/CKruVRAlarmClock.h"

#include <cstring>

#include "game/app/CPadState.h"
#include "game/app/save/CKruSystemSave.h"
#include "game/app/save/CTovPspSave.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/AlarmSound.h"
#include "game/room/activities/CKruVRAlarmTimer.h"
#include "game/room/activities/RoomSaveRun.h"
#include "game/room/activities/VRTimerSetting.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/support/RoomBanner.h"
#include "game/room/support/RoomSpriteGroup.h"
#include "game/room/support/VRDigitDisplay.h"
#include "game/room/support/VRTitleBar.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiContext.h"
#include "game/ui/CUiNoticeBanner.h"
#include "game/ui/CUiPanelSet.h"
#include "game/ui/UiWindow.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kHours = 24;
constexpr int32_t kMinutes = 60;
constexpr float kCentred = -1.0f;
constexpr float kInfoY = 132.0f;
constexpr int32_t kInfoColumns = 32;
constexpr int32_t kInfoRows = 4;
constexpr int32_t kQuestionHints = 1;
constexpr int32_t kPanel = 8;
constexpr float kTitleUnit = 6.0f;
constexpr int32_t kCursorSound = 2;
constexpr int32_t kDecideSound = 3;
constexpr int32_t kSettingBanner = 6;
constexpr int32_t kQuestionBanner = 3;
constexpr int32_t kSoundBanner = 8;

// Sprites of the room group: the clock frame, then per column the up and
// down arrows and two more marks.
constexpr int32_t kClockFrame = 1;
// Ids 8 to 11 belong to the hour and 12 to 15 to the minute. The first of each four is the up
// arrow and the next one the down arrow, which RunTimeInput relies on.
constexpr int32_t kHourMarks = 8;
constexpr int32_t kMinuteMarks = 12;
constexpr int32_t kMarksPerColumn = 4;
// Indexed by the column, so the hour column must be 0 and the minute column 1.
constexpr float kArrowX[2] = {212.0f, 244.0f};
constexpr float kUpArrowY = 70.0f;
constexpr float kDownArrowY = 102.0f;
constexpr float kBounce = 2.0f;
constexpr float kBounceSeconds = 0.15f;

const char* Title() { return GetRoomText(kTextAlarmClockTitle); }

void ShowMarks(int32_t first, bool show) {
  for (int32_t id = first; id < first + kMarksPerColumn; ++id) {
    ui::GetSpriteManager().SetVisible(kRoomSpriteGroup, id, show ? 1 : 0);
  }
}

void HideAllMarks() {
  ShowMarks(kHourMarks, false);
  ShowMarks(kMinuteMarks, false);
  ui::GetSpriteManager().SetVisible(kRoomSpriteGroup, kClockFrame, 0);
}

// Puts the arrow at height `from` and lets it glide to its resting place in 0.15 seconds.
void Bounce(int32_t arrow, float x, float y, float from) {
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  sprites.SetPosition(kRoomSpriteGroup, arrow, x, from);
  sprites.StartMoveTween(kRoomSpriteGroup, arrow, kBounceSeconds, x, y);
}

bool Pressed(const CPadState* pad, int32_t bit) { return pad != nullptr && pad->IsPressed(bit); }

}  // namespace

CKruVRAlarmClock::CKruVRAlarmClock() : IVRTask(kTaskAlarmClock) {}

// Frees a save object still held when the task goes; deleting null does nothing.
CKruVRAlarmClock::~CKruVRAlarmClock() { delete save; }

int32_t CKruVRAlarmClock::Init() {
  ShowTitle();
  ui::GetWidgetPanels().Show(kPanel);
  state = kSetting;
  hour.SetUp(nullptr, kHours);
  minute.SetUp(nullptr, kMinutes);
  ShowMarks(kHourMarks, true);
  ShowMarks(kMinuteMarks, true);
  ui::GetSpriteManager().SetVisible(kRoomSpriteGroup, kClockFrame, 1);
  // The clock opens on the hour column, so the minute marks go away again. The hour's down arrow
  // is hidden too, until RunTimeInput sets it from the counter's answer.
  ShowMarks(kMinuteMarks, false);
  ui::GetSpriteManager().SetVisible(kRoomSpriteGroup, kHourMarks + 1, 0);
  OpenStateWindow(kSetting);
  SetBannerContext(kSettingBanner, true);
  column = kHourColumn;
  ShowTime();
  save = nullptr;
  redraw = 0;
  backToSetting = 0;
  lastSelectorResult = -1;
  soundStep = kSoundOpen;
  initialized = 1;
  return 1;
}

void CKruVRAlarmClock::Exit() {
  window.Close();
  // The selector holds window 0 only while the sound is chosen.
  if (state == kChoosingSound) selector.Close();
  HideAllMarks();
  DeleteTitleBar();
  RemoveDigits();
  ui::GetWidgetPanels().Hide(kPanel);
}

void CKruVRAlarmClock::ShowTitle() {
  CreateTitleBar(static_cast<int32_t>(std::strlen(Title())), kTitleUnit);
  ShowTitleBar(1);
}

// Redraws the digits only when the time or the column changed. The key packs all three into one
// number: 7:30 on the minute column gives (7 * 100 + 30) * 2 + 1 = 1461. Minutes stay below 100
// and the column is 0 or 1, so no two settings share a key.
void CKruVRAlarmClock::ShowTime() {
  const int32_t shown = (hour.GetIndex() * 100 + minute.GetIndex()) * 2 + column;
  if (shown == shownDigits) return;
  shownDigits = shown;
  ShowDigits(hour.GetIndex(), minute.GetIndex(), column);
}

void CKruVRAlarmClock::RemoveDigits() {
  DeleteDigits();
  // No key is negative, so the next ShowTime draws even when the time is the same as before.
  shownDigits = -1;
}

void CKruVRAlarmClock::ShowColumnMarks() {
  ShowMarks(column == kHourColumn ? kHourMarks : kMinuteMarks, true);
  ShowMarks(column == kHourColumn ? kMinuteMarks : kHourMarks, false);
}

// Closes the open window first, so a state other than the two handled here ends up with no window.
void CKruVRAlarmClock::OpenStateWindow(int32_t windowState) {
  window.Close();
  if (windowState == kSetting) {
    window.OpenSizedPlainMessage(kInfoWindowId, kCentred, kInfoY, kInfoColumns, kInfoRows,
                                 GetRoomText(kTextAlarmClockLine0));
    window.AddLine(GetRoomText(kTextAlarmClockLine0 + 1), 2);
    window.AddLine(GetRoomText(kTextAlarmClockLine0 + 2), 3);
    window.AddLine(GetRoomText(kTextAlarmClockLine0 + 3), 4);
    window.AddLine("", 5);
    window.Show(1);
    ui::CUiContext::SetDimmed(0);
  } else if (windowState == kAskLeave) {
    window.OpenMessage(kQuestionWindowId, kCentred, kCentred, GetRoomText(kTextAlarmClockQuit), kQuestionHints);
    window.Show(1);
  }
}

int32_t CKruVRAlarmClock::Update() {
  // A running save comes first and holds back everything else, then the sound choice; without
  // these returns the time input and the window would be served in the same frame.
  if (UpdateSave() != 0) return 1;
  if (UpdateSoundChoice() != 0) return 1;
  if (state == kSetting) {
    // Set after the leave question or a save, which took down the title, the marks and the frame.
    // The digits need no flag, because RemoveDigits already makes ShowTime draw them again.
    if (redraw != 0) {
      ShowTitle();
      ShowColumnMarks();
      ui::GetSpriteManager().SetVisible(kRoomSpriteGroup, kClockFrame, 1);
      redraw = 0;
    }
    PrintTimerTitle(Title());
    RunTimeInput();
  }
  RunWindowResult();
  return 1;
}

void CKruVRAlarmClock::RunTimeInput() {
  const CPadState* pad = GetPadState();
  if (pad == nullptr) return;
  if (pad->IsPressed(kPadLeft) || pad->IsPressed(kPadRight)) {
    GetSoundManager().PlaySe(kCursorSound, 0);
    // With two columns, left and right do the same. The switch comes before the counter is picked,
    // so up or down in the same frame already turns the new column.
    column = column == kHourColumn ? kMinuteColumn : kHourColumn;
    ShowColumnMarks();
  }
  CVRChoiceCounter& counter = column == kHourColumn ? hour : minute;
  const int32_t answer = counter.Step(*pad);
  const int32_t up = column == kHourColumn ? kHourMarks : kMinuteMarks;
  const int32_t down = up + 1;
  const float x = kArrowX[column];
  // The up arrow starts 2 above its place and moves from 68 to 70; the down arrow starts 2 below
  // and moves from 104 to 102.
  if (answer == 0 && counter.MovedForward() != 0) Bounce(up, x, kUpArrowY, kUpArrowY - kBounce);
  if (answer == 0 && counter.MovedBack() != 0) Bounce(down, x, kDownArrowY, kDownArrowY + kBounce);
  ui::CSpriteManager& sprites = ui::GetSpriteManager();
  // An arrow in motion is left alone, so its bounce is seen to the end. At rest, answer 1 hides
  // the up arrow and -1 the down arrow.
  if (sprites.IsMoveTweening(kRoomSpriteGroup, up) == 0) sprites.SetVisible(kRoomSpriteGroup, up, answer != 1);
  if (sprites.IsMoveTweening(kRoomSpriteGroup, down) == 0) sprites.SetVisible(kRoomSpriteGroup, down, answer != -1);
  ShowTime();
}

// Cancel switches between the setting and the leave question. Decide goes forward, from the
// setting to the sound choice and from the question to the main menu.
void CKruVRAlarmClock::RunWindowResult() {
  switch (window.Poll()) {
    case ui::kWindowCancel:
      window.Show(0);
      if (state == kSetting) {
        state = kAskLeave;
        HideAllMarks();
        DeleteTitleBar();
        RemoveDigits();
        SetBannerContext(kQuestionBanner, true);
      } else if (state == kAskLeave) {
        state = kSetting;
        redraw = 1;
        SetBannerContext(kSettingBanner, true);
      }
      return;
    case ui::kWindowDecide:
      window.Show(0);
      HideAllMarks();
      if (state == kSetting) {
        window.Close();
        state = kChoosingSound;
        RemoveDigits();
        soundStep = kSoundOpen;
        SetBannerContext(kSoundBanner, true);
      } else if (state == kAskLeave) {
        state = kDone;
        ui::GetNoticeBanner().SlideOut();
        RequestMenu(kMenuMain);
      }
      return;
    default:
      // TRIANGLE counts only in a frame in which the window gave neither answer.
      if (state == kSetting && Pressed(GetPadState(), kPadTriangle)) SaveAndStay();
      return;
  }
}

void CKruVRAlarmClock::SaveAndStay() {
  GetSoundManager().PlaySe(kDecideSound, 0);
  window.Show(0);
  window.Close();
  // The same save as the decided sound's: the whole record written, never
  // the list-all delete.
  save = StartRoomSave(CTovPspSave::kListSave);
  HideAllMarks();
  DeleteTitleBar();
  RemoveDigits();
  ui::GetWidgetPanels().Hide(kPanel);
  ui::GetNoticeBanner().SlideOut();
  ShowRoomStatusTray(false);
  redraw = 0;
  // Must be set before AfterSave runs, which reads it to choose between the setting and the main
  // menu.
  backToSetting = 1;
  // Without a save object there is nothing to wait for: it failed.
  if (save == nullptr) AfterSave(false);
}

// Returns 1 while the save runs and also in the frame it ends, so Update takes no input in that
// same frame.
int32_t CKruVRAlarmClock::UpdateSave() {
  if (save == nullptr) return 0;
  bool succeeded = false;
  if (!FinishRoomSave(save, succeeded)) return 1;
  AfterSave(succeeded);
  return 1;
}

// Only a successful save arms the timer; a failed one leaves it as it was, and the screen moves on
// just the same. The indexes are at most 23 and 59, so they fit the bytes.
void CKruVRAlarmClock::AfterSave(bool succeeded) {
  if (succeeded) {
    // The cast gives null when there is no alarm timer, and then nothing is armed.
    if (auto* alarm = dynamic_cast<CKruVRAlarmTimer*>(GetAlarmTimer())) {
      alarm->Arm(static_cast<uint8_t>(hour.GetIndex()), static_cast<uint8_t>(minute.GetIndex()), &AlarmRingCallback);
    }
  }
  ShowRoomAfterSave();
  if (backToSetting != 0) {
    state = kSetting;
    OpenStateWindow(kSetting);
    redraw = 1;
    ui::GetWidgetPanels().Show(kPanel);
    SetBannerContext(kSettingBanner, true);
    backToSetting = 0;
  } else {
    RequestMenu(kMenuMain);
    state = kDone;
  }
}

}  // namespace LumisongRoom
