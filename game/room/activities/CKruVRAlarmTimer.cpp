/*
 * Turns a time of day into a delay and follows the real-time-clock alarm set from it. Arm computes
 * the delay, sets the alarm and starts the task; Update then polls the clock and hands the alarm
 * state to the callback. The state moves from waiting through reached to ringing, and stays there
 * until the timer is armed again.
 */
#include "game/room/activities/CKruVRAlarmTimer.h"

#include "game/app/RtcAlarm.h"
#include "game/room/activities/RoomTimers.h"
#include "game/room/core/CVRRoom.h"
#include "platform/rtc/rtc.h"

namespace LumisongRoom {
namespace {

// Real-time-clock alarm states at and after the alarm tick.
constexpr int32_t kRtcAtAlarm = 2;
constexpr int32_t kRtcPastAlarm = 3;

}  // namespace

AlarmDelay GetTimeUntilAlarm(const ScePspDateTime& now, uint8_t hours, uint8_t minutes) {
  const int32_t h = now.hour;
  const int32_t m = now.minute;
  const bool tomorrow = hours < h || (hours == h && minutes < m);
  // The clock counts in bytes: a minute difference below zero borrows an hour.
  uint8_t aheadHours;
  uint8_t aheadMinutes;
  if (tomorrow) {
    // The 23 already lends one hour to the minutes. From 22:50:20 to 07:30 this gives 8 hours and
    // 40 minutes, and the seconds step below makes it 8:39:40.
    aheadHours = static_cast<uint8_t>(hours - h + 23);
    aheadMinutes = static_cast<uint8_t>(minutes - m + 60);
  } else {
    aheadHours = static_cast<uint8_t>(hours - h);
    aheadMinutes = static_cast<uint8_t>(minutes - m);
    // A negative difference wraps to 197 to 255 and so has its top bit set. From 10:50 to 12:10, 2
    // hours and 216 become 1 hour and 20 minutes.
    if ((aheadMinutes & 0x80) != 0) {
      aheadHours = static_cast<uint8_t>(aheadHours - 1);
      aheadMinutes = static_cast<uint8_t>(aheadMinutes + 60);
    }
  }
  // The seconds up to the next full minute stand for one of the minutes.
  AlarmDelay delay{aheadHours, aheadMinutes - 1, 60 - static_cast<int32_t>(now.second)};
  // Only a minute difference of 0 gets here: from 10:30:15 to 12:30, 2 hours and -1 minutes become
  // 1:59:45.
  if (delay.minutes < 0) {
    if (delay.hours == 0) return AlarmDelay{0, 0, 0};
    delay.hours -= 1;
    delay.minutes = 59;
  }
  return delay;
}

CKruVRAlarmTimer::CKruVRAlarmTimer() : IVRTask(kTaskAlarmTimer) {}

CKruVRAlarmTimer::~CKruVRAlarmTimer() { Exit(); }

void CKruVRAlarmTimer::Arm(uint8_t armHours, uint8_t armMinutes, Callback armCallback) {
  if (initialized != 0) Terminate();
  hours = armHours;
  minutes = armMinutes;
  ScePspDateTime now{};
  sceRtcGetCurrentClockLocalTime(&now);
  const AlarmDelay delay = GetTimeUntilAlarm(now, hours, minutes);
  SetRtcAlarm(delay.hours, delay.minutes, delay.seconds);
  Init();
  state = kTaskActive;
  callback = armCallback;
  alarmState = kAlarmWaiting;
  SetArmedTimerKind(kArmedAlarmTimer);
  SetTimerArmed(true);
}

int32_t CKruVRAlarmTimer::Init() {
  callbackWord = 0;
  initialized = 1;
  return 1;
}

void CKruVRAlarmTimer::Exit() {
  ClearRtcAlarm();
  sceRtcSetAlarmTick(nullptr);
}

int32_t CKruVRAlarmTimer::Update() {
  if (alarmState == kAlarmWaiting) {
    const int32_t clock = GetRtcAlarmState();
    // A poll once a frame can miss the tick itself, so the state after it counts too.
    if (clock == kRtcAtAlarm || clock == kRtcPastAlarm) {
      alarmState = kAlarmReached;
      sceRtcSetAlarmTick(nullptr);
    }
  } else if (alarmState == kAlarmReached) {
    // Reached thus lasts for a single callback.
    alarmState = kAlarmRinging;
  }
  if (callback != nullptr) callback(this, alarmState, &callbackWord);
  return 1;
}

}  // namespace LumisongRoom
