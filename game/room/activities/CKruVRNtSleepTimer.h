// The room's night sleep timer: a countdown in room frame time with two
// stages and a callback at the end of each, used by the sleep timer (whose
// first callback suspends the console) and the navigate timer (whose first
// callback sounds a reminder). The room object owns the one task, alone in
// its own task list.
#pragma once

#include <cstdint>

#include "game/room/core/IVRTask.h"

namespace LumisongRoom {

// The countdown's steps.
enum NtSleepStep : int32_t { kNtFirstStage = 0, kNtBetweenStages = 1, kNtSecondStage = 2, kNtFinished = 3 };

class CKruVRNtSleepTimer : public IVRTask {
 public:
  // Called when a stage ends, with the stage's number (1 or 2).
  using Callback = void (*)(CKruVRNtSleepTimer* timer, int32_t stage);

  CKruVRNtSleepTimer();

  // Ends a running countdown and starts a first stage of `seconds` that
  // ends in `callback`; records `kind` (0 sleep, 1 navigate) as the room's
  // armed timer.
  void Arm(int32_t kind, Callback callback, float seconds);
  // The stage after the first: none while `seconds` is negative (the task
  // then ends itself after the first callback).
  void SetSecondStage(Callback callback, float seconds);
  // The current stage's starting length in whole minutes.
  int32_t GetStageMinutes() const { return static_cast<int32_t>(stageLength / 60.0f); }

  int32_t Init() override;
  void Exit() override {}
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  float remaining = 0.0f;
  float stageLength = 0.0f;
  Callback firstCallback = nullptr;
  int32_t step = kNtFirstStage;
  float secondLength = -1.0f;
  Callback secondCallback = nullptr;
};

}  // namespace LumisongRoom
