/*
 * Answers clock questions from one of two sources and converts between calendar dates and seconds
 * since 1970. The current tick and the local date both come from one helper, which reads the fixed
 * start if one is set and the host's wall clock otherwise. The conversions go through day counts
 * and depend on neither source. The fixed start is shared under a mutex, while the alarm is a
 * separate atomic value that is stored and read back.
 */
#include "platform/rtc/rtc.h"

#include <atomic>
#include <ctime>
#include <mutex>

#include "platform/kernel/time.h"

namespace {

constexpr SceUInt64 kMicrosPerSecond = 1000000;
constexpr int64_t kSecondsPerDay = 86400;
// 9999-12-31 23:59:59, the last moment a date can hold.
constexpr SceUInt64 kLastSecond = 253402300799ull;

// The fixed start: local seconds since 1970 and the system time it was set at.
struct FixedStart {
  // While this is false the other two fields have no meaning and the host's clock is used.
  bool on = false;
  SceUInt64 seconds = 0;
  SceInt64 systemAtFix = 0;
};

// A static inside a function is built at its first use, so the clock also works when called during
// another file's static initialization.
std::mutex& fixedMutex() {
  static std::mutex mutex;
  return mutex;
}

FixedStart& fixed() {
  static FixedStart start;
  return start;
}

// 0 stands for no alarm, which is what a null pointer stores.
std::atomic<SceUInt64> armedAlarm{0};

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's
// days_from_civil).
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at its end.
  year -= month <= 2 ? 1 : 0;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // Months count from March as 0, and 153 days span five of them. 1 January has month index 10:
  // (153 * 10 + 2) / 5 + 1 - 1 = 306.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era is 400 years or 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01. That
  // date has era 4 and day of era 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

// The inverse of daysFromCivil, with the time of day split off first. Callers keep the year within
// the 16-bit field.
ScePspDateTime civilFromSeconds(SceUInt64 seconds, uint32_t microsecond) {
  const int64_t days = static_cast<int64_t>(seconds / kSecondsPerDay);
  const int64_t secondOfDay = static_cast<int64_t>(seconds % kSecondsPerDay);
  const int64_t z = days + 719468;
  const int64_t era = z / 146097;
  const int64_t dayOfEra = z - era * 146097;
  // Taking out the leap days first makes the division by 365 exact. Day 135080 gives (135080 - 92
  // + 3 - 0) / 365 = 369, the year of the era for 1970-01-01.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  // Index 0 is March, so 10 and 11 are January and February, which the next line moves into the
  // following calendar year.
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  ScePspDateTime result{};
  result.year = static_cast<uint16_t>(year);
  result.month = static_cast<uint16_t>(month);
  result.day = static_cast<uint16_t>(day);
  result.hour = static_cast<uint16_t>(secondOfDay / 3600);
  result.minute = static_cast<uint16_t>(secondOfDay / 60 % 60);
  result.second = static_cast<uint16_t>(secondOfDay % 60);
  result.microsecond = microsecond;
  return result;
}

// The current moment as microseconds since 1970, universal and local.
struct Now {
  SceUInt64 universal;
  SceUInt64 local;
};

Now now() {
  {
    // Held while all the fields are read, so a concurrent fixStartTime cannot mix an old start
    // with a new system time.
    std::lock_guard<std::mutex> lock(fixedMutex());
    const FixedStart& start = fixed();
    if (start.on) {
      const SceInt64 moved = sceKernelGetSystemTimeWide() - start.systemAtFix;
      // A negative difference counts as 0: the fixed clock does not read earlier than its start.
      const SceUInt64 micros = start.seconds * kMicrosPerSecond + static_cast<SceUInt64>(moved > 0 ? moved : 0);
      return {micros, micros};
    }
  }
  timespec host{};
  clock_gettime(CLOCK_REALTIME, &host);
  const time_t seconds = host.tv_sec;
  tm local{};
  localtime_r(&seconds, &local);
  const SceUInt64 universal =
      static_cast<SceUInt64>(host.tv_sec) * kMicrosPerSecond + static_cast<SceUInt64>(host.tv_nsec / 1000);
  // The offset is in seconds east of UTC and may be negative. The unsigned sum wraps, so -3600
  // still takes 3600000000 microseconds off.
  return {universal, universal + static_cast<SceUInt64>(static_cast<int64_t>(local.tm_gmtoff) * 1000000)};
}

bool validDate(const ScePspDateTime& time) {
  if (time.year < 1970 || time.year > 9999 || time.month < 1 || time.month > 12 || time.day < 1) return false;
  // The month's length is the distance between two firsts, so leap years need no table: February
  // 2024 gives 29 days, February 2023 gives 28.
  const int64_t first = daysFromCivil(time.year, time.month, 1);
  const int64_t next =
      time.month == 12 ? daysFromCivil(time.year + 1, 1, 1) : daysFromCivil(time.year, time.month + 1, 1);
  return time.day <= next - first && time.hour < 24 && time.minute < 60 && time.second < 60;
}

}  // namespace

int sceRtcGetCurrentTick(SceUInt64* tick) {
  if (tick == nullptr) return SCE_RTC_ERROR_INVALID_VALUE;
  *tick = kRtcTicksAt1970 + now().universal;
  return 0;
}

int sceRtcGetCurrentClockLocalTime(ScePspDateTime* time) {
  if (time == nullptr) return SCE_RTC_ERROR_INVALID_VALUE;
  // One reading supplies both the seconds and the microseconds, so they belong to the same moment.
  const SceUInt64 local = now().local;
  *time = civilFromSeconds(local / kMicrosPerSecond, static_cast<uint32_t>(local % kMicrosPerSecond));
  return 0;
}

int sceRtcGetTime64_t(const ScePspDateTime* time, SceUInt64* seconds) {
  if (time == nullptr || seconds == nullptr || !validDate(*time)) return SCE_RTC_ERROR_INVALID_VALUE;
  const int64_t days = daysFromCivil(time->year, time->month, time->day);
  *seconds = static_cast<SceUInt64>(days * kSecondsPerDay + time->hour * 3600 + time->minute * 60 + time->second);
  return 0;
}

int sceRtcSetTime64_t(ScePspDateTime* time, SceUInt64 seconds) {
  if (time == nullptr || seconds > kLastSecond) return SCE_RTC_ERROR_INVALID_VALUE;
  *time = civilFromSeconds(seconds, 0);
  return 0;
}

SceUInt64 sceRtcGetAccumulativeTime() {
  const SceInt64 micros = sceKernelGetSystemTimeWide();
  return static_cast<SceUInt64>(micros > 0 ? micros : 0);
}

int sceRtcSetAlarmTick(const SceUInt64* tick) {
  armedAlarm.store(tick == nullptr ? 0 : *tick, std::memory_order_release);
  return 0;
}

namespace platform::rtc {

void fixStartTime(SceUInt64 localSeconds) {
  std::lock_guard<std::mutex> lock(fixedMutex());
  // The start is replaced as a whole under the lock that now() takes.
  fixed() = FixedStart{true, localSeconds, sceKernelGetSystemTimeWide()};
}

void useHostClock() {
  std::lock_guard<std::mutex> lock(fixedMutex());
  fixed() = FixedStart{};
}

SceUInt64 alarmTick() { return armedAlarm.load(std::memory_order_acquire); }

}  // namespace platform::rtc
