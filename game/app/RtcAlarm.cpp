/*
 * Keeps one alarm tick, which setting writes, the state query compares with the clock and clearing
 * zeroes.
 */
#include "game/app/RtcAlarm.h"

#include "platform/rtc/rtc.h"

namespace {

SceUInt64 gAlarmTick = 0;

SceUInt64 CurrentTick() {
  SceUInt64 tick = 0;
  sceRtcGetCurrentTick(&tick);
  return tick;
}

}  // namespace

void SetRtcAlarm(int32_t hours, int32_t minutes, int32_t seconds) {
  // 1 minute 30 seconds gives 90, so 90,000,000 ticks are added; an argument of -1 counts as
  // 65535.
  const SceUInt64 total =
      static_cast<uint16_t>(seconds) + 60ull * static_cast<uint16_t>(minutes) + 3600ull * static_cast<uint16_t>(hours);
  gAlarmTick = CurrentTick() + total * 1000000ull;
  sceRtcSetAlarmTick(&gAlarmTick);
}

int32_t GetRtcAlarmState() {
  if (gAlarmTick == 0) return 0;
  const SceUInt64 now = CurrentTick();
  if (now < gAlarmTick) return 1;
  return now == gAlarmTick ? 2 : 3;
}

void ClearRtcAlarm() { gAlarmTick = 0; }
