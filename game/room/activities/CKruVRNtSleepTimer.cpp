/*
 * Counts down one or two stages in room frame time and calls a function at the end of each. Arm
 * starts the first stage and goes through Init, which clears both callbacks, so SetSecondStage has
 * to be called after Arm. Update then walks the steps, one change per call, until the last one
 * disarms the room's timers.
 */
#include "game/room/activities/CKruVRNtSleepTimer.h"

#include "game/room/activities/RoomTimers.h"
#include "game/room/core/CVRRoom.h"

namespace LumisongRoom {

CKruVRNtSleepTimer::CKruVRNtSleepTimer() : IVRTask(kTaskNtSleepTimer) {}

void CKruVRNtSleepTimer::Arm(int32_t kind, Callback callback, float seconds) {
  if (initialized != 0) Terminate();
  Init();
  remaining = seconds;
  stageLength = seconds;
  firstCallback = callback;
  state = kTaskActive;
  SetArmedTimerKind(kind);
  SetTimerArmed(true);
}

void CKruVRNtSleepTimer::SetSecondStage(Callback callback, float seconds) {
  secondCallback = callback;
  secondLength = seconds;
}

int32_t CKruVRNtSleepTimer::Init() {
  step = kNtFirstStage;
  firstCallback = nullptr;
  secondCallback = nullptr;
  initialized = 1;
  return 1;
}

int32_t CKruVRNtSleepTimer::Update() {
  switch (step) {
    case kNtFirstStage:
      remaining -= GetRoomFrameTime();
      if (remaining > 0.0f) return 1;
      // The step changes after the call, so the callback can still set up the second stage.
      if (firstCallback != nullptr) firstCallback(this, 1);
      step = kNtBetweenStages;
      return 1;
    case kNtBetweenStages:
      if (secondLength < 0.0f) {
        RequestTerminate(this, true, false);
        return 1;
      }
      // The full length is set anew; time by which the first stage overran is not carried over.
      remaining = secondLength;
      stageLength = secondLength;
      step = kNtSecondStage;
      return 1;
    case kNtSecondStage:
      remaining -= GetRoomFrameTime();
      if (remaining > 0.0f) return 1;
      if (secondCallback != nullptr) secondCallback(this, 2);
      step = kNtFinished;
      return 1;
    default:
      step = kNtFirstStage;
      firstCallback = nullptr;
      secondCallback = nullptr;
      // Ends this task too: nothing of it is used after this call.
      DisarmRoomTimers();
      return 1;
  }
}

}  // namespace LumisongRoom
