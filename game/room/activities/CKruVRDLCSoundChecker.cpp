/*
 * Pauses the room around one system dialog and resumes it afterwards. Update walks through the
 * steps, and step keeps the place between frames: waiting for the stream report, freezing, polling
 * the dialog, resuming. SetRoomActivity serves both directions, called with the suspended state
 * first and the active state at the end.
 */
#include "game/room/activities/CKruVRDLCSoundChecker.h"

#include "game/app/sound/CSoundManager.h"
#include "game/app/system/MessageDialog.h"
#include "game/room/activities/RoomTimers.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/support/RoomSpriteGroup.h"
#include "game/ui/CSpriteManager.h"
#include "game/ui/CUiNoticeBanner.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kMusicStream = 1;
constexpr float kFadeSeconds = 0.5f;
// The free camera's clock overlay.
constexpr int32_t kClockOverlay = 0;

// An inactive timer is skipped, so that resuming the room cannot start one that was not running.
void SetTimerState(IVRTask* timer, int32_t state) {
  if (timer != nullptr && timer->state != kTaskInactive) timer->state = state;
}

}  // namespace

void SetRoomActivity(int32_t state) {
  IVRTask* menu = IVRTask::FindById(GetRootTask(), kTaskMainMenu);
  if (menu != nullptr) menu->state = state;
  if (menu == nullptr || !IsMenuWindowBusy()) IVRTask::SetStateTree(GetVRBase(), state);
  SetTimerState(GetNtSleepTimer(), state);
  SetTimerState(GetAlarmTimer(), state);
}

CKruVRDLCSoundChecker::CKruVRDLCSoundChecker() : IVRTask(kTaskDlcSoundChecker) {}

int32_t CKruVRDLCSoundChecker::Init() {
  step = kWatch;
  initialized = 1;
  return 1;
}

int32_t CKruVRDLCSoundChecker::Update() {
  switch (step) {
    case kWatch:
      // The room must be idle as well, so a report that comes while it is busy waits here. The
      // freeze then follows in the same frame.
      if (!IsRoomIdle() || GetSoundManager().GetStreamInfo(kMusicStream) == 0) return 1;
      step = kFreeze;
      [[fallthrough]];
    case kFreeze:
      SetDlcSoundBusy(true);
      SetRoomActivity(kTaskSuspended);
      // The room base's subtree and its later siblings, this task among
      // them, were paused.
      state = kTaskActive;
      // Alpha 0 makes the overlay invisible without deleting it.
      ui::GetSpriteManager().SetColor(kRoomSpriteGroup, kClockOverlay, 255, 255, 255, 0);
      ui::GetNoticeBanner().SlideOut();
      GetSoundManager().FadeOutBgm(1, kFadeSeconds);
      if (IsEventScriptRunning()) FreezeRoomAnimation(true);
      step = kDialog;
      return 1;
    case kDialog:
      // Called again each frame until it returns something other than 0.
      if (ShowMessageDialog(kMessageSoundUnavailable) == 0) return 1;
      step = kResume;
      return 1;
    default:
      // Without a main menu, or while it shows a window, the animations are not released here.
      if (IsEventScriptRunning() && IVRTask::FindById(GetRootTask(), kTaskMainMenu) != nullptr && !IsMenuWindowBusy()) {
        FreezeRoomAnimation(false);
        HoldRoomAnimationTimes();
        if (GetCurrentMenu() == kMenuMp3Theater) ui::GetNoticeBanner().SlideIn();
      }
      SetDlcSoundBusy(false);
      SetRoomActivity(kTaskActive);
      ui::GetNoticeBanner().SlideIn();
      DisarmRoomTimers();
      RequestTerminate(this, true, false);
      return 1;
  }
}

}  // namespace LumisongRoom
