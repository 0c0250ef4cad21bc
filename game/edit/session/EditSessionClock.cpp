/*
 * Reads the RTC's local time, converts it to whole seconds and adds the sub-second part back on.
 */
#include "game/edit/session/EditSessionClock.h"

#include "platform/rtc/rtc.h"

int64_t LocalClockMicroseconds() {
  ScePspDateTime local{};
  SceUInt64 seconds = 0;
  if (sceRtcGetCurrentClockLocalTime(&local) != 0 || sceRtcGetTime64_t(&local, &seconds) != 0) return 0;
  return static_cast<int64_t>(seconds) * 1000000 + static_cast<int64_t>(local.microsecond);
}
