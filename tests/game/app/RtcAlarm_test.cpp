/*
 * Tests an alarm set some hours, minutes and seconds ahead, on a clock that moves only when a test
 * advances it, so its state can be checked to the microsecond.
 */
#include "game/app/RtcAlarm.h"

#include <gtest/gtest.h>

#include "platform/kernel/time.h"
#include "platform/rtc/rtc.h"

namespace {

class RtcAlarmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::kernel::setManualClock(1000);
    platform::rtc::fixStartTime(1700000000);
    ClearRtcAlarm();
  }
  void TearDown() override {
    ClearRtcAlarm();
    sceRtcSetAlarmTick(nullptr);
    platform::rtc::useHostClock();
    platform::kernel::useRealClock();
  }
  static SceUInt64 Now() {
    SceUInt64 tick = 0;
    sceRtcGetCurrentTick(&tick);
    return tick;
  }
};

TEST_F(RtcAlarmTest, StateFollowsTheClockPastTheAlarm) {
  EXPECT_EQ(GetRtcAlarmState(), 0);
  SetRtcAlarm(0, 0, 1);
  // The states are 1 before the alarm tick, 2 exactly on it and 3 past it; one second is 1000000
  // ticks, so 999999 is still one short.
  EXPECT_EQ(GetRtcAlarmState(), 1);
  platform::kernel::advanceManualClock(999999);
  EXPECT_EQ(GetRtcAlarmState(), 1);
  platform::kernel::advanceManualClock(1);
  EXPECT_EQ(GetRtcAlarmState(), 2);
  platform::kernel::advanceManualClock(1);
  EXPECT_EQ(GetRtcAlarmState(), 3);
  ClearRtcAlarm();
  EXPECT_EQ(GetRtcAlarmState(), 0);
}

TEST_F(RtcAlarmTest, DurationSetsTheTickAheadAndArmsThePlatform) {
  // hours, minutes, seconds -> seconds ahead; arguments taken as 16 bits.
  const struct {
    // For example 1:02:03 is 3600 + 120 + 3 = 3723 seconds, 65541 keeps its low 16 bits as 5, and
    // -1 becomes 65535.
    int32_t h, m, s;
    uint64_t ahead;
  } cases[] = {{0, 0, 90, 90}, {1, 2, 3, 3723}, {0, 0, 65536 + 5, 5}, {0, 0, -1, 65535}};
  for (const auto& c : cases) {
    const SceUInt64 before = Now();
    SetRtcAlarm(c.h, c.m, c.s);
    EXPECT_EQ(platform::rtc::alarmTick(), before + c.ahead * 1000000ull) << c.h << ":" << c.m << ":" << c.s;
  }
}

}  // namespace
