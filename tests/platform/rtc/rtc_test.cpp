/*
 * Checks the real-time clock: reading it, arming its alarm, and converting between calendar dates
 * and seconds since 1970. The fixture swaps the host's clock for a fixed start and a system time
 * that moves when the test advances it, so readings can be compared exactly. The calendar tests
 * run without the fixture, and the last test reads the host's clock.
 */
#include "platform/rtc/rtc.h"

#include <gtest/gtest.h>

#include "platform/kernel/time.h"

namespace {

// Fixes both clocks for a test and gives them back afterwards.
class RtcFixedClock : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::kernel::setManualClock(1000);
    // System time already stands at 1000 microseconds, but the first reading must be exactly this
    // start, so those 1000 don't count toward the date.
    platform::rtc::fixStartTime(946684800);  // 2000-01-01 00:00:00
  }
  void TearDown() override {
    // The clocks and the alarm are shared by the whole process, so without these calls later tests
    // would still see the values fixed here.
    platform::rtc::useHostClock();
    platform::kernel::useRealClock();
    sceRtcSetAlarmTick(nullptr);
  }
};

TEST_F(RtcFixedClock, ReadsTheStartAndMovesWithTheSystemTime) {
  SceUInt64 tick = 0;
  ASSERT_EQ(sceRtcGetCurrentTick(&tick), 0);
  // From year 1 to 1970 there are 62135596800 seconds; adding 946684800 gives 63082281600, times a
  // million for microseconds.
  EXPECT_EQ(tick, 63082281600000000ull);  // 2000-01-01 in microseconds since year 1

  platform::kernel::advanceManualClock(90061000250);  // 1 day 1 h 1 min 1 s 250 us
  ASSERT_EQ(sceRtcGetCurrentTick(&tick), 0);
  EXPECT_EQ(tick, 63082281600000000ull + 90061000250ull);
  ScePspDateTime local{};
  ASSERT_EQ(sceRtcGetCurrentClockLocalTime(&local), 0);
  EXPECT_EQ(local.year, 2000);
  EXPECT_EQ(local.month, 1);
  EXPECT_EQ(local.day, 2);
  EXPECT_EQ(local.hour, 1);
  EXPECT_EQ(local.minute, 1);
  EXPECT_EQ(local.second, 1);
  EXPECT_EQ(local.microsecond, 250u);
  SceUInt64 seconds = 0;
  // The result is in whole seconds, so the 250 microseconds drop out: 86400 + 3600 + 60 + 1 =
  // 90061 past the start.
  ASSERT_EQ(sceRtcGetTime64_t(&local, &seconds), 0);
  EXPECT_EQ(seconds, 946684800ull + 90061);
}

TEST_F(RtcFixedClock, AccumulatedTimeIsTheSystemTime) {
  EXPECT_EQ(sceRtcGetAccumulativeTime(), 1000u);
  platform::kernel::advanceManualClock(500);
  EXPECT_EQ(sceRtcGetAccumulativeTime(), 1500u);
}

TEST_F(RtcFixedClock, AlarmArmsAndCancels) {
  const SceUInt64 at = 63082281600000000ull + 5;
  EXPECT_EQ(sceRtcSetAlarmTick(&at), 0);
  EXPECT_EQ(platform::rtc::alarmTick(), at);
  EXPECT_EQ(sceRtcSetAlarmTick(nullptr), 0);
  // A tick of 0 stands for no alarm.
  EXPECT_EQ(platform::rtc::alarmTick(), 0u);
}

TEST(RtcCalendar, ConvertsBothWays) {
  struct Case {
    SceUInt64 seconds;
    ScePspDateTime date;
  };
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 0}},
      {951782400, {2000, 2, 29, 0, 0, 0, 0}},  // leap day of a 400-year
      {1709208000, {2024, 2, 29, 12, 0, 0, 0}},
      {4102444799, {2099, 12, 31, 23, 59, 59, 0}},
      {253402300799ull, {9999, 12, 31, 23, 59, 59, 0}},  // the last moment
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    ScePspDateTime date{};
    ASSERT_EQ(sceRtcSetTime64_t(&date, c.seconds), 0);
    EXPECT_EQ(date.year, c.date.year);
    EXPECT_EQ(date.month, c.date.month);
    EXPECT_EQ(date.day, c.date.day);
    EXPECT_EQ(date.hour, c.date.hour);
    EXPECT_EQ(date.minute, c.date.minute);
    EXPECT_EQ(date.second, c.date.second);
    SceUInt64 back = 0;
    ASSERT_EQ(sceRtcGetTime64_t(&c.date, &back), 0);
    EXPECT_EQ(back, c.seconds);
  }
}

TEST(RtcCalendar, RefusesNullAndImpossibleDates) {
  // The 7 is a marker: finding it unchanged below shows that a refused conversion writes nothing.
  SceUInt64 seconds = 7;
  ScePspDateTime date{};
  // The entries break one rule apiece: a year before 1970, 29 February in a common year, month 13,
  // day 0, hour 24, minute 60.
  const ScePspDateTime bad[] = {
      {1969, 12, 31, 0, 0, 0, 0}, {2001, 2, 29, 0, 0, 0, 0}, {2000, 13, 1, 0, 0, 0, 0},
      {2000, 1, 0, 0, 0, 0, 0},   {2000, 1, 1, 24, 0, 0, 0}, {2000, 1, 1, 0, 60, 0, 0},
  };
  for (const ScePspDateTime& d : bad) EXPECT_EQ(sceRtcGetTime64_t(&d, &seconds), SCE_RTC_ERROR_INVALID_VALUE);
  EXPECT_EQ(seconds, 7u);
  EXPECT_EQ(sceRtcGetTime64_t(nullptr, &seconds), SCE_RTC_ERROR_INVALID_VALUE);
  EXPECT_EQ(sceRtcGetTime64_t(&date, nullptr), SCE_RTC_ERROR_INVALID_VALUE);
  EXPECT_EQ(sceRtcSetTime64_t(nullptr, 0), SCE_RTC_ERROR_INVALID_VALUE);
  // One second past the last moment that ConvertsBothWays accepts.
  EXPECT_EQ(sceRtcSetTime64_t(&date, 253402300800ull), SCE_RTC_ERROR_INVALID_VALUE);
  EXPECT_EQ(sceRtcGetCurrentTick(nullptr), SCE_RTC_ERROR_INVALID_VALUE);
  EXPECT_EQ(sceRtcGetCurrentClockLocalTime(nullptr), SCE_RTC_ERROR_INVALID_VALUE);
}

TEST(RtcHostClock, FollowsTheWallClock) {
  platform::rtc::useHostClock();
  SceUInt64 tick = 0;
  ASSERT_EQ(sceRtcGetCurrentTick(&tick), 0);
  EXPECT_GT(tick, kRtcTicksAt1970 + 1700000000ull * 1000000ull);  // after 2023-11
}

}  // namespace
