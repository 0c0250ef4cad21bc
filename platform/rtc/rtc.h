// The console's real-time clock. A tick is a count of microseconds since
// 0001-01-01 00:00:00; "time64" values are seconds since 1970-01-01.
// The clock follows the host's wall clock, or, once fixed, a chosen start
// moved by the system time (platform/kernel/time.h), so that on the manual
// clock every reading is the same on every run.
#pragma once

#include "platform/io/io.h"
#include "platform/psptypes.h"

// Error of a null or out-of-range argument.
constexpr int32_t SCE_RTC_ERROR_INVALID_VALUE = static_cast<int32_t>(0x80000102);

// Ticks between 0001-01-01 and 1970-01-01.
constexpr SceUInt64 kRtcTicksAt1970 = 62135596800ull * 1000000ull;

// The current universal time as a tick. 0, or the error for a null pointer.
int sceRtcGetCurrentTick(SceUInt64* tick);
// The current local date and time. 0, or the error for a null pointer.
int sceRtcGetCurrentClockLocalTime(ScePspDateTime* time);
// Seconds since 1970 of a calendar date and time (its microseconds dropped).
// 0, or the error for a null pointer or a date before 1970 or out of range.
int sceRtcGetTime64_t(const ScePspDateTime* time, SceUInt64* seconds);
// The calendar date and time of seconds since 1970. 0, or the error for a
// null pointer or a year past 9999.
int sceRtcSetTime64_t(ScePspDateTime* time, SceUInt64 seconds);
// Microseconds since start-up: the system time, never set back.
SceUInt64 sceRtcGetAccumulativeTime();
// Arms the alarm at a tick, or cancels it when the pointer is null. 0.
int sceRtcSetAlarmTick(const SceUInt64* tick);

namespace platform::rtc {

// Fixes the clock: local and universal time read `localSeconds` (seconds
// since 1970) now and move on with the system time from here. Used with the
// manual system clock, every reading repeats exactly.
void fixStartTime(SceUInt64 localSeconds);
// Back to the host's wall clock and time zone.
void useHostClock();
// The armed alarm tick, 0 when none is armed.
SceUInt64 alarmTick();

}  // namespace platform::rtc
