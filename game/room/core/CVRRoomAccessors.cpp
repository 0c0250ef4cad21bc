// The free accessors of the one room object; each answers a neutral value
// while no room object exists.
#include "game/app/ModeId.h"
#include "game/app/files/CKruFile.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/CVRRoom.h"
#include "game/room/support/CKruVRFade.h"
#include "game/room/support/CVRCharacters.h"
#include "game/room/support/CVRRoomTheme.h"
#include "game/room/support/CVRScriptSelection.h"
#include "game/ui/CDlcList.h"
#include "game/ui/CLoadingIndicator.h"

namespace LumisongRoom {
namespace {

// The sound manager's music-stream kind.
constexpr int32_t kMusicStreamKind = 1;

// Runs the same ClearKeptRoomState that is available to other code, so the static record starts
// out in exactly the state a later clear gives it.
KeptRoomState MakeKeptRoomState() {
  KeptRoomState kept;
  ClearKeptRoomState(kept);
  return kept;
}

// Lives at namespace scope and not in the room's context, so it can be read and written while no
// room exists and carries its contents from one room object to the next.
KeptRoomState gKept = MakeKeptRoomState();
// Null stands for the default successor; GetRoomSuccessor turns it into the hub's mode function.
ModeFunction gSuccessor = nullptr;

// Looks the room up anew on each call, because the room object can come and go. The pointer leads
// into the room object itself, so it must not be kept beyond the room's life.
CVRRoomContext* Context() {
  CVRRoom* room = CVRRoom::PeekInstance();
  return room != nullptr ? &room->context : nullptr;
}

// Shared by both fade directions. Without a room or a fade task it returns before touching
// anything, so the idle flag stays as it was.
void StartFade(int32_t direction, int32_t colour, float seconds) {
  CVRRoomContext* context = Context();
  if (context == nullptr || context->fadeTask == nullptr) return;
  CKruVRFade* fade = context->fadeTask;
  // The one fade object is reused for every fade, so a run still in progress is ended here before
  // the task is started and hung under the root task again.
  if (fade->state != kTaskInactive) {
    IVRTask::RequestTerminate(fade, false, false);
    fade->Terminate();
  }
  fade->Start(direction, colour, seconds);
  IVRTask::AddChild(context->rootTask, fade);
  // A fade makes the room count as not idle. This helper does not set the flag back; that takes a
  // later SetRoomIdle(true) or ShowRoomLoading(false).
  context->idle = 0;
}

}  // namespace

CVRRoomContext* GetRoomContext() { return Context(); }

ModeRecord* GetRoomModeRecord() {
  CVRRoomContext* context = Context();
  return context != nullptr ? context->modeRecord : nullptr;
}

// Answers 0 both without a room and without a mode record, so 0 alone does not prove that the
// clock has just started.
int64_t GetRoomTime() {
  const ModeRecord* record = GetRoomModeRecord();
  return record != nullptr ? static_cast<int64_t>(record->absoluteTime) : 0;
}

float GetRoomFrameTime() {
  const ModeRecord* record = GetRoomModeRecord();
  return record != nullptr ? record->frameTime : 0.0f;
}

IVRTask* GetRootTask() {
  CVRRoomContext* context = Context();
  return context != nullptr ? context->rootTask : nullptr;
}

IVRTask* GetVRBase() {
  CVRRoomContext* context = Context();
  return context != nullptr ? context->roomBase : nullptr;
}

CKruVRFade* GetFadeTask() {
  CVRRoomContext* context = Context();
  return context != nullptr ? context->fadeTask : nullptr;
}

IVRTask* GetNtSleepTimer() {
  CVRRoomContext* context = Context();
  return context != nullptr ? context->ntSleepTimer : nullptr;
}

IVRTask* GetAlarmTimer() {
  CVRRoomContext* context = Context();
  return context != nullptr ? context->alarmTimer : nullptr;
}

CDlcList* GetRoomDlcList() {
  CVRRoomContext* context = Context();
  return context != nullptr ? &context->dlcList : nullptr;
}

void PlayRoomDlcSong(float startSeconds, float fadeInSeconds) {
  const CDlcList* list = GetRoomDlcList();
  const DlcLoadedSong* song = list != nullptr ? list->GetLoadedSong() : nullptr;
  File::CKruFile& file = GetKruFile();
  // The extra-archive flag is on only around PlayBgm, which needs it while the song is opened. It
  // ends up false on both paths, with or without a loaded song, whatever it was before the call.
  file.SetLoaderExtraArchive(true);
  if (song != nullptr) {
    GetSoundManager().PlayBgm(kMusicStreamKind, song->music, 0, 0, startSeconds, 0.0f, fadeInSeconds, 0.0f);
  }
  file.SetLoaderExtraArchive(false);
}

void StartFadeIn(int32_t colour, float seconds) { StartFade(CKruVRFade::kFadeIn, colour, seconds); }
void StartFadeOut(int32_t colour, float seconds) { StartFade(CKruVRFade::kFadeOut, colour, seconds); }

void RequestMenu(int32_t index) {
  CVRRoomContext* context = Context();
  if (context != nullptr && context->rootTask != nullptr) context->rootTask->RequestMenu(index);
}

int32_t GetCurrentMenu() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->rootTask != nullptr ? context->rootTask->GetCurrentMenu() : kMenuNone;
}

// Works once per room context: the first call sets the flag and starts a half-second fade out, and
// later calls return early so that they cannot restart the fade. The flag is set even when there
// is no fade task to run.
void RequestLeave() {
  CVRRoomContext* context = Context();
  if (context == nullptr || context->leaveRequested != 0) return;
  context->leaveRequested = 1;
  StartFadeOut(-1, 0.5f);
}

bool IsLeaveRequested() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->leaveRequested != 0;
}

void SetRoomIdle(bool idle) {
  if (CVRRoomContext* context = Context()) context->idle = idle ? 1 : 0;
}

bool IsRoomIdle() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->idle != 0;
}

// The indicator is switched even without a room; only the idle flag needs one. Hiding the
// indicator marks the room idle, also when something else, such as a fade, had cleared the flag
// meanwhile.
void ShowRoomLoading(bool show) {
  if (show) {
    ui::GetLoadingIndicator().Show(0);
  } else {
    ui::GetLoadingIndicator().Hide();
  }
  SetRoomIdle(!show);
}

void EnableDlcSoundChecker(bool on) {
  CVRRoomContext* context = Context();
  if (context == nullptr || context->dlcSoundChecker == nullptr) return;
  IVRTask* checker = context->dlcSoundChecker;
  if (!on) {
    checker->Terminate();
    return;
  }
  // Makes repeated calls harmless: a checker that is already in the task tree is neither
  // initialised nor inserted a second time.
  if (IVRTask::FindById(context->rootTask, kTaskDlcSoundChecker) != nullptr) return;
  checker->Init();
  // The checker goes beside the root task, not under it, and becomes active only after its Init
  // and insertion are done.
  IVRTask::InsertSibling(context->rootTask, checker);
  checker->state = kTaskActive;
}

KeptRoomState& GetKeptRoomState() { return gKept; }
void SetKeepRoomState(bool keep) { gKept.keep = keep ? 1 : 0; }
bool IsKeepRoomState() { return gKept.keep != 0; }

void SetRoomSuccessor(ModeFunction successor) { gSuccessor = successor; }
// Reading does not clear the stored successor, so it stays in force until it is set again; setting
// null brings the hub back.
ModeFunction GetRoomSuccessor() { return gSuccessor != nullptr ? gSuccessor : GetModeFunction(ModeId::kHub); }

// The flag pairs from here on share one pattern: the value is kept as 0 or 1 in the room's
// context, a set without a room is lost, and a get without a room answers false.
// CVRScriptRoom::LoadMotionSet reads this flag as the sign that a module was replaced.
void SetRoomNotice1(bool on) {
  if (CVRRoomContext* context = Context()) context->notice1 = on ? 1 : 0;
}
bool GetRoomNotice1() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->notice1 != 0;
}
void SetRoomNotice2(bool on) {
  if (CVRRoomContext* context = Context()) context->notice2 = on ? 1 : 0;
}
bool GetRoomNotice2() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->notice2 != 0;
}
void SetRoomNotice3(bool on) {
  if (CVRRoomContext* context = Context()) context->notice3 = on ? 1 : 0;
}
bool GetRoomNotice3() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->notice3 != 0;
}
void SetDlcSoundBusy(bool on) {
  if (CVRRoomContext* context = Context()) context->dlcSoundBusy = on ? 1 : 0;
}
bool IsDlcSoundBusy() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->dlcSoundBusy != 0;
}
void SetModuleUpdatePending(bool on) {
  if (CVRRoomContext* context = Context()) context->moduleUpdatePending = on ? 1 : 0;
}
bool IsModuleUpdatePending() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->moduleUpdatePending != 0;
}
void SetArmedTimerKind(int32_t kind) {
  if (CVRRoomContext* context = Context()) context->armedTimerKind = kind;
}
// Without a room the answer is 0, the same as for a stored kind of 0.
int32_t GetArmedTimerKind() {
  CVRRoomContext* context = Context();
  return context != nullptr ? context->armedTimerKind : 0;
}
void SetTimerArmed(bool on) {
  if (CVRRoomContext* context = Context()) context->timerArmed = on ? 1 : 0;
}
bool IsTimerArmed() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->timerArmed != 0;
}
void SetLongAbsenceNoticed(bool on) {
  if (CVRRoomContext* context = Context()) context->longAbsenceNoticed = on ? 1 : 0;
}
bool IsLongAbsenceNoticed() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->longAbsenceNoticed != 0;
}

// Derived from the current script id on each call, so there is no separate flag to keep in step; a
// negative event index means the script is not an event script.
bool IsEventScriptRunning() {
  CVRRoomContext* context = Context();
  return context != nullptr && EventIndexOfScript(context->scriptId) >= 0;
}
void SetRoomNoticeShown(bool on) {
  if (CVRRoomContext* context = Context()) context->noticeShown = on ? 1 : 0;
}
bool IsRoomNoticeShown() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->noticeShown != 0;
}
void SetMenuWindowBusy(bool on) {
  if (CVRRoomContext* context = Context()) context->menuWindowBusy = on ? 1 : 0;
}
bool IsMenuWindowBusy() {
  CVRRoomContext* context = Context();
  return context != nullptr && context->menuWindowBusy != 0;
}

// Characters and theme get the same time and rate, so they stop and resume together. The blend
// state is saved only when freezing; resuming sets the rate to 1 and does not put the saved state
// back.
void FreezeRoomAnimation(bool frozen) {
  CVRRoomContext* context = Context();
  if (context == nullptr) return;
  const int64_t now = GetRoomTime();
  const float rate = frozen ? 0.0f : 1.0f;
  if (context->characters != nullptr) {
    context->characters->SetPlaybackRate(now, rate);
    if (frozen) context->characters->SaveBlendState();
  }
  if (context->theme != nullptr) context->theme->SetPlaybackRate(now, rate);
}

// Puts back the blend state that FreezeRoomAnimation(true) saved, so a freeze has to come first.
// The theme has no such state here and is left alone.
void HoldRoomAnimationTimes() {
  CVRRoomContext* context = Context();
  if (context != nullptr && context->characters != nullptr) context->characters->RestoreBlendState();
}

}  // namespace LumisongRoom
