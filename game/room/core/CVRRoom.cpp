/*
 * Builds the room's tasks, runs them each frame and takes them down again. SetUp is called until
 * it returns 1, then Update until it returns 0, and Leave ends the tasks before DestroyInstance
 * frees the room. SetUp and Update share the step counter, so SetUp puts it back to 0 for Update's
 * own stages. The sequence and the base are handled as one tree through rootTask, while the two
 * timers are updated separately.
 */
#include "game/room/core/CVRRoom.h"

#include <new>

#include "game/app/AppClock.h"
#include "game/app/CGameData.h"
#include "game/app/GamePool.h"
#include "game/app/sound/CSoundManager.h"
#include "game/room/activities/CKruVRAlarmTimer.h"
#include "game/room/activities/CKruVRDLCSoundChecker.h"
#include "game/room/activities/CKruVRNtSleepTimer.h"
#include "game/room/activities/RoomTimers.h"
#include "game/room/core/CKruVRBase.h"
#include "game/room/core/CKruVRSequence.h"
#include "game/room/core/VRTaskFactory.h"
#include "game/room/support/CKruVRFade.h"
#include "game/ui/CSpriteManager.h"

namespace LumisongRoom {
namespace {

CVRRoom* gRoom = nullptr;

constexpr int32_t kRoomMusicKind = 1;
constexpr int32_t kRoomMusicStream = 57;
constexpr float kRoomFadeSeconds = 0.5f;
constexpr int32_t kWhite = -1;

}  // namespace

CVRRoom* CVRRoom::GetInstance() {
  if (gRoom == nullptr) {
    void* storage = AllocateFromGamePool(sizeof(CVRRoom));
    if (storage != nullptr) gRoom = new (storage) CVRRoom();
  }
  return gRoom;
}

CVRRoom* CVRRoom::PeekInstance() { return gRoom; }

// The room holds its tasks by plain pointers and declares no destructor to end them, so Leave has
// to come first. The destructor is called by hand because the object was built in pool storage.
void CVRRoom::DestroyInstance() {
  if (gRoom == nullptr) return;
  gRoom->~CVRRoom();
  FreeToGamePool(gRoom);
  gRoom = nullptr;
}

int32_t CVRRoom::SetUp(ModeRecord* record) {
  switch (step) {
    case 0: {
      if (rootTask == nullptr) rootTask = CreateVRTask<CKruVRSequence>();
      context.modeRecord = record;
      context.rootTask = rootTask;
      // A room given its base before the set-up keeps it.
      if (context.roomBase == nullptr) context.roomBase = CreateVRTask<CKruVRBase>();
      context.fadeTask = CreateVRTask<CKruVRFade>();
      // Each alone and inactive until its owner arms or attaches it.
      if (context.ntSleepTimer == nullptr) context.ntSleepTimer = CreateVRTask<CKruVRNtSleepTimer>();
      if (context.alarmTimer == nullptr) context.alarmTimer = CreateVRTask<CKruVRAlarmTimer>();
      if (context.dlcSoundChecker == nullptr) context.dlcSoundChecker = CreateVRTask<CKruVRDLCSoundChecker>();
      // As the sequence's sibling the base is reached through rootTask, so the tree calls for
      // set-up, update and tear-down need no separate call for it.
      IVRTask::InsertSibling(rootTask, context.roomBase);
      // The room keeps its one fade task across terminations.
      if (context.fadeTask != nullptr) context.fadeTask->deleteFlag = 0;
      CKruSaveData& save = GetGameData().GetSaveData();
      GetSoundManager().SetVolumeSetting(0, save.GetBgmVolume());
      GetSoundManager().SetVolumeSetting(1, save.GetSeVolume());
      step = 1;
      return 0;
    }
    case 1:
      if (IVRTask::InitTree(rootTask) == 0) return 0;
      step = 2;
      [[fallthrough]];
    default:
      // The tasks' Init have read what the last visit kept.
      if (GetKeptRoomState().keep != 0) ClearKeptRoomState(GetKeptRoomState());
      StartFadeOut(kWhite, kRoomFadeSeconds);
      step = 0;
      return 1;
  }
}

int32_t CVRRoom::Update() {
  switch (step) {
    case 0:
      // Waits for the fade-out that SetUp started, so the loading indicator disappears behind
      // white.
      if (ui::GetSpriteManager().IsFading() != 0) return 1;
      ShowRoomLoading(false);
      StartFadeIn(kWhite, kRoomFadeSeconds);
      step = 1;
      [[fallthrough]];
    case 1:
      // Only the room itself runs while it fades into view.
      if (context.roomBase != nullptr) context.roomBase->Update();
      if (ui::GetSpriteManager().IsFading() != 0) return 1;
      step = 2;
      GetSoundManager().PlayBgm(kRoomMusicKind, kRoomMusicStream, 1, 0, 0.0f, 0.0f, 0.0f, 0.0f);
      [[fallthrough]];
    default:
      IVRTask::UpdateTree(rootTask);
      IVRTask::UpdateTree(context.alarmTimer);
      IVRTask::UpdateTree(context.ntSleepTimer);
      // RequestLeave starts a fade that clears idle, so the tasks keep running until the screen is
      // white. The state is stored here because Leave destroys the tasks that hold it.
      if (context.leaveRequested == 0 || context.idle == 0) return 1;
      GetSoundManager().StopBgm();
      if (GetKeptRoomState().keep != 0) IVRTask::StoreStateTree(rootTask);
      return 0;
  }
}

void CVRRoom::Leave() {
  DisarmRoomTimers();
  IVRTask::KillTree(rootTask);
  rootTask = nullptr;
  context.rootTask = nullptr;
  context.roomBase = nullptr;
  // KillTree does not free this one, since SetUp cleared its delete flag; it needs its own destroy
  // call, after the tree that may have held it is gone.
  DestroyVRTask(context.fadeTask);
  context.fadeTask = nullptr;
  DestroyVRTask(context.ntSleepTimer);
  context.ntSleepTimer = nullptr;
  DestroyVRTask(context.alarmTimer);
  context.alarmTimer = nullptr;
  DestroyVRTask(context.dlcSoundChecker);
  context.dlcSoundChecker = nullptr;
}

}  // namespace LumisongRoom
