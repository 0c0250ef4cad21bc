// The room's alarm timer: waits for a time of day set in the alarm clock,
// with the platform's real-time-clock alarm armed at that moment, and from
// the moment the clock reaches it calls its owner's callback every frame.
// The room object owns the one task, alone in its own task list.
#pragma once

#include <cstdint>

#include "game/room/core/IVRTask.h"
#include "platform/io/io.h"

namespace LumisongRoom {

// The alarm states the callback sees.
enum AlarmState : int32_t { kAlarmWaiting = 0, kAlarmReached = 1, kAlarmRinging = 2 };

// The duration from one time of day to the next arming of another, as the
// alarm clock sets the real-time-clock alarm: minutes may exceed 59.
struct AlarmDelay {
  int32_t hours;
  int32_t minutes;
  int32_t seconds;
};
// The time from `now` (its hour, minute and second) until `hours`:`minutes`,
// tomorrow when that time of day has passed; inside the target minute itself
// the alarm is due at once (all zero).
AlarmDelay GetTimeUntilAlarm(const ScePspDateTime& now, uint8_t hours, uint8_t minutes);

class CKruVRAlarmTimer : public IVRTask {
 public:
  // Called every frame with the alarm state and the callback's own word
  // (0 after Init; the disarm sets 3 while the alarm rings, so that the
  // owner stops the ringing and ends the timer itself).
  using Callback = void (*)(CKruVRAlarmTimer* timer, int32_t alarmState, int32_t* callbackWord);
  // Written by the disarm while the alarm rings.
  static constexpr int32_t kCallbackWordStop = 3;

  CKruVRAlarmTimer();
  // Exit first: the real-time-clock alarm does not outlive the task.
  ~CKruVRAlarmTimer() override;

  // Ends a running countdown, sets the real-time-clock alarm for the next
  // `hours`:`minutes` of the local clock, makes the task active with
  // `callback` and records the alarm as the room's armed timer.
  void Arm(uint8_t hours, uint8_t minutes, Callback callback);
  // The armed time of day.
  uint8_t GetArmedHours() const { return hours; }
  uint8_t GetArmedMinutes() const { return minutes; }
  bool IsRinging() const { return alarmState == kAlarmRinging; }

  int32_t Init() override;
  // Forgets the real-time-clock alarm and cancels the platform's.
  void Exit() override;
  int32_t Update() override;
  int32_t StoreState() override { return 0; }

  Callback callback = nullptr;
  int32_t alarmState = kAlarmWaiting;
  uint8_t hours = 0;
  uint8_t minutes = 0;
  int32_t callbackWord = 0;
};

}  // namespace LumisongRoom
