// The real-time-clock alarm of the room's alarm clock: one program-wide tick
// (microseconds of the real-time clock), 0 when no alarm is set.
#pragma once

#include <cstdint>

// Alarm = now + the duration, each argument taken as an unsigned 16-bit value
// (seconds above 59 count as they are); the platform alarm is armed there.
void SetRtcAlarm(int32_t hours, int32_t minutes, int32_t seconds);
// 0 with no alarm; else 1 before the alarm tick, 2 exactly at it, 3 after it.
int32_t GetRtcAlarmState();
// Forgets the alarm; the platform alarm is cancelled by the power callback.
void ClearRtcAlarm();
