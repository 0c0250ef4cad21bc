// The room's alarm timer and night sleep timer on the settable clock: the
// alarm's arming from the local time of day, the frame in which it is
// reached, the two-stage countdown in room frame time, and the disarm of
// both as the room, the main menu and the sleep timer's end use it.
#include "game/room/activities/RoomTimers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/app/RtcAlarm.h"
#include "game/room/activities/CKruVRAlarmTimer.h"
#include "game/room/activities/CKruVRNtSleepTimer.h"
#include "game/room/core/VRTaskFactory.h"
#include "tests/game/room/core/RoomFixture.h"

namespace {

using namespace LumisongRoom;

// Midnight on the fixture's day (its fixed start).
constexpr SceUInt64 kMidnight = 1797292800;

constexpr SceUInt64 At(int32_t h, int32_t m, int32_t s) { return kMidnight + h * 3600 + m * 60 + s; }

// What the callbacks saw, in order.
std::vector<int32_t> gAlarmStates;
std::vector<int32_t> gStages;
int32_t* gCallbackWord = nullptr;

void RecordAlarm(CKruVRAlarmTimer*, int32_t alarmState, int32_t* callbackWord) {
  gAlarmStates.push_back(alarmState);
  gCallbackWord = callbackWord;
}
void RecordStage(CKruVRNtSleepTimer*, int32_t stage) { gStages.push_back(stage); }
// As the sleep timer's first callback: a second stage that ends at once.
void StageThenFinish(CKruVRNtSleepTimer* timer, int32_t stage) {
  gStages.push_back(stage);
  timer->SetSecondStage(&RecordStage, 0.0f);
}

class RoomTimers : public room_test::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    gAlarmStates.clear();
    gStages.clear();
    gCallbackWord = nullptr;
    EnterRoom();
    // The room's set-up made both timers.
    alarm = dynamic_cast<CKruVRAlarmTimer*>(Room().context.alarmTimer);
    countdown = dynamic_cast<CKruVRNtSleepTimer*>(Room().context.ntSleepTimer);
    ASSERT_NE(alarm, nullptr);
    ASSERT_NE(countdown, nullptr);
  }
  void TearDown() override {
    RoomFixture::TearDown();
    ClearRtcAlarm();
    sceRtcSetAlarmTick(nullptr);
  }
  static SceUInt64 NowTick() {
    SceUInt64 tick = 0;
    sceRtcGetCurrentTick(&tick);
    return tick;
  }

  CKruVRAlarmTimer* alarm = nullptr;
  CKruVRNtSleepTimer* countdown = nullptr;
};

TEST(AlarmDelay, FromTheTimeOfDayToTheNextArmedTime) {
  struct Case {
    int32_t h, m, s;  // now
    uint8_t targetH, targetM;
    AlarmDelay delay;
  };
  const Case cases[] = {
      {7, 30, 20, 8, 0, {0, 29, 40}},
      {9, 15, 10, 8, 0, {22, 44, 50}},
      {9, 15, 10, 9, 10, {23, 54, 50}},
      // Inside the target minute: due at once.
      {8, 0, 30, 8, 0, {0, 0, 0}},
      {8, 0, 0, 8, 0, {0, 0, 0}},
      // A whole hour borrows the minutes' 59.
      {7, 0, 20, 8, 0, {0, 59, 40}},
      {7, 59, 0, 8, 0, {0, 0, 60}},
      // Tomorrow with the target minute past the current one: minutes past 59.
      {9, 15, 10, 8, 20, {22, 64, 50}},
      {23, 59, 59, 0, 0, {0, 0, 1}},
      {0, 0, 0, 23, 59, {23, 58, 60}},
      {12, 0, 0, 11, 59, {22, 118, 60}},
  };
  for (const Case& c : cases) {
    ScePspDateTime now{};
    now.hour = static_cast<uint16_t>(c.h);
    now.minute = static_cast<uint16_t>(c.m);
    now.second = static_cast<uint16_t>(c.s);
    const AlarmDelay d = GetTimeUntilAlarm(now, c.targetH, c.targetM);
    EXPECT_EQ(d.hours, c.delay.hours) << c.h << ":" << c.m << ":" << c.s << " to " << +c.targetH << ":" << +c.targetM;
    EXPECT_EQ(d.minutes, c.delay.minutes) << c.h << ":" << c.m << ":" << c.s;
    EXPECT_EQ(d.seconds, c.delay.seconds) << c.h << ":" << c.m << ":" << c.s;
  }
}

TEST_F(RoomTimers, ArmingSetsThePlatformAlarmAheadAndRecordsTheAlarmAsArmed) {
  struct Case {
    SceUInt64 now;
    uint8_t h, m;
    uint64_t aheadSeconds;
  };
  const Case cases[] = {
      {At(7, 30, 20), 8, 0, 29 * 60 + 40},
      {At(9, 15, 10), 8, 0, 22 * 3600 + 44 * 60 + 50},
      {At(9, 15, 10), 9, 10, 23 * 3600 + 54 * 60 + 50},
      {At(8, 0, 30), 8, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "armed at " << c.now - kMidnight << " s for " << +c.h << ":" << +c.m);
    platform::rtc::fixStartTime(c.now);
    SetTimerArmed(false);
    SetArmedTimerKind(0);
    alarm->Arm(c.h, c.m, &RecordAlarm);
    EXPECT_EQ(platform::rtc::alarmTick(), NowTick() + c.aheadSeconds * 1000000ull);
    EXPECT_EQ(alarm->state, kTaskActive);
    EXPECT_EQ(alarm->alarmState, kAlarmWaiting);
    EXPECT_EQ(alarm->callbackWord, 0);
    EXPECT_TRUE(IsTimerArmed());
    EXPECT_EQ(GetArmedTimerKind(), kArmedAlarmTimer);
    const ArmedTimerTime armed = GetArmedTimerTime();
    EXPECT_EQ(armed.first, c.h);
    EXPECT_EQ(armed.second, c.m);
  }
}

TEST_F(RoomTimers, TheCallbackSeesTheAlarmReachedInExactlyOneFrameThenRinging) {
  struct Case {
    SceUInt64 now;
    int32_t waitingFrames;  // frames before the clock reaches the alarm
  };
  // Two seconds ahead at 33,333 us a frame: the 61st frame reaches it.
  const Case cases[] = {{At(7, 59, 58), 60}, {At(8, 0, 30), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now - kMidnight);
    gAlarmStates.clear();
    platform::rtc::fixStartTime(c.now);
    alarm->Arm(8, 0, &RecordAlarm);
    for (int32_t i = 0; i < c.waitingFrames + 4; ++i) Frame();
    std::vector<int32_t> expected(c.waitingFrames, kAlarmWaiting);
    expected.insert(expected.end(), {kAlarmReached, kAlarmRinging, kAlarmRinging, kAlarmRinging});
    EXPECT_EQ(gAlarmStates, expected);
    EXPECT_EQ(platform::rtc::alarmTick(), 0u) << "the platform alarm is cancelled once reached";
    EXPECT_TRUE(alarm->IsRinging());
  }
}

TEST_F(RoomTimers, ArmingAgainEndsTheOldAlarmFirst) {
  platform::rtc::fixStartTime(At(7, 0, 0));
  alarm->Arm(8, 0, &RecordAlarm);
  Frame();
  ASSERT_NE(gCallbackWord, nullptr);
  *gCallbackWord = 5;
  alarm->Arm(9, 30, nullptr);
  EXPECT_EQ(alarm->callbackWord, 0);
  EXPECT_EQ(alarm->callback, nullptr);
  EXPECT_EQ(platform::rtc::alarmTick(), NowTick() + (2 * 3600 + 29 * 60 + 60) * 1000000ull);
  EXPECT_EQ(alarm->GetArmedHours(), 9);
  EXPECT_EQ(alarm->GetArmedMinutes(), 30);
}

TEST_F(RoomTimers, DisarmingFadesARingingAlarmForItsOwnerAndEndsAWaitingOne) {
  for (const bool ringing : {false, true}) {
    SCOPED_TRACE(ringing);
    gAlarmStates.clear();
    platform::rtc::fixStartTime(ringing ? At(8, 0, 30) : At(7, 0, 0));
    alarm->Arm(8, 0, &RecordAlarm);
    Frame();
    Frame();
    ASSERT_EQ(alarm->IsRinging(), ringing);
    DisarmRoomTimers();
    EXPECT_FALSE(IsTimerArmed());
    if (ringing) {
      // Left in the tree: the callback hears the stop word next frame.
      EXPECT_EQ(alarm->state, kTaskActive);
      Frame();
      EXPECT_EQ(gAlarmStates.back(), kAlarmRinging);
      EXPECT_EQ(*gCallbackWord, CKruVRAlarmTimer::kCallbackWordStop);
    } else {
      EXPECT_EQ(alarm->state, kTaskInactive);
      EXPECT_EQ(GetRtcAlarmState(), 0);
      EXPECT_EQ(platform::rtc::alarmTick(), 0u);
      const size_t calls = gAlarmStates.size();
      Frame();
      EXPECT_EQ(gAlarmStates.size(), calls) << "an ended alarm timer runs no more";
    }
  }
}

TEST_F(RoomTimers, TheCountdownRunsOnRoomFrameTimeAndEndsItsFirstStageOnce) {
  struct Case {
    float seconds;
    int32_t minutes;  // the stage length in whole minutes
  };
  const Case cases[] = {{1.0f, 0}, {0.0f, 0}, {90.0f, 1}, {299.0f, 4}, {300.0f, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    gStages.clear();
    countdown->Arm(kArmedNavigateTimer, &RecordStage, c.seconds);
    countdown->SetSecondStage(nullptr, 600.0f);
    EXPECT_EQ(GetArmedTimerKind(), kArmedNavigateTimer);
    EXPECT_TRUE(IsTimerArmed());
    EXPECT_EQ(GetArmedTimerTime().first, c.minutes);
    EXPECT_EQ(GetArmedTimerTime().second, 0);
    int32_t frames = 0;
    const int32_t limit = static_cast<int32_t>(c.seconds * 30.0f) + 10;
    while (gStages.empty() && frames < limit) {
      Frame();
      ++frames;
    }
    // In the frame that uses the time up: the float sum of frame times may
    // round it either way, by less than a frame.
    const double frame = kFrameMicroseconds / 1e6;
    EXPECT_GT(frames * frame, c.seconds - frame);
    EXPECT_LE(frames * frame, c.seconds + frame);
    if (c.seconds == 0.0f) { EXPECT_EQ(frames, 1); }
    EXPECT_EQ(gStages, std::vector<int32_t>{1});
    Frame();
    EXPECT_EQ(countdown->step, kNtSecondStage);
    EXPECT_EQ(GetArmedTimerTime().first, 10) << "the second stage's length";
  }
}

TEST_F(RoomTimers, WithoutASecondStageTheCountdownEndsItselfAfterTheFirstCallback) {
  countdown->Arm(kArmedSleepTimer, &RecordStage, 0.05f);
  for (int32_t i = 0; i < 2; ++i) Frame();
  EXPECT_EQ(gStages, std::vector<int32_t>{1});
  EXPECT_EQ(countdown->step, kNtBetweenStages);
  EXPECT_EQ(countdown->state, kTaskActive);
  Frame();  // asks for its own end, which the next walk carries out
  EXPECT_EQ(countdown->terminateFlag, 1);
  Frame();
  EXPECT_EQ(countdown->state, kTaskInactive);
  EXPECT_EQ(countdown->step, kNtBetweenStages);
  EXPECT_TRUE(IsTimerArmed()) << "only a disarm clears the flag";
  for (int32_t i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(gStages, std::vector<int32_t>{1});
}

TEST_F(RoomTimers, TheSecondStageEndsInItsCallbackAndThenDisarmsBothTimers) {
  platform::rtc::fixStartTime(At(7, 0, 0));
  alarm->Arm(8, 0, &RecordAlarm);
  countdown->Arm(kArmedSleepTimer, &StageThenFinish, 0.0f);
  EXPECT_EQ(GetArmedTimerKind(), kArmedSleepTimer) << "the last one armed counts";
  Frame();  // first stage over; the second set to 0 s
  Frame();  // the second stage starts
  EXPECT_EQ(countdown->step, kNtSecondStage);
  Frame();  // and is over at once
  EXPECT_EQ(gStages, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(countdown->step, kNtFinished);
  EXPECT_TRUE(IsTimerArmed());
  Frame();
  EXPECT_FALSE(IsTimerArmed());
  EXPECT_EQ(countdown->state, kTaskInactive);
  EXPECT_EQ(countdown->step, kNtFirstStage);
  EXPECT_EQ(countdown->firstCallback, nullptr);
  EXPECT_EQ(countdown->secondCallback, nullptr);
  EXPECT_EQ(alarm->state, kTaskInactive) << "the waiting alarm ends with it";
  EXPECT_EQ(platform::rtc::alarmTick(), 0u);
}

TEST_F(RoomTimers, ArmingACountdownAgainEndsTheOldOneFirst) {
  countdown->Arm(kArmedNavigateTimer, &RecordStage, 10.0f);
  for (int32_t i = 0; i < 30; ++i) Frame();
  countdown->Arm(kArmedSleepTimer, &StageThenFinish, 5.0f);
  EXPECT_EQ(countdown->remaining, 5.0f);
  EXPECT_EQ(countdown->step, kNtFirstStage);
  EXPECT_EQ(countdown->firstCallback, &StageThenFinish);
  EXPECT_EQ(GetArmedTimerKind(), kArmedSleepTimer);
  EXPECT_EQ(GetArmedTimerTime().first, 0);
}

TEST_F(RoomTimers, LeavingTheRoomDisarmsBoth) {
  platform::rtc::fixStartTime(At(7, 0, 0));
  alarm->Arm(8, 0, &RecordAlarm);
  countdown->Arm(kArmedNavigateTimer, &RecordStage, 60.0f);
  Room().Leave();
  EXPECT_FALSE(IsTimerArmed());
  EXPECT_EQ(Room().context.alarmTimer, nullptr);
  EXPECT_EQ(Room().context.ntSleepTimer, nullptr);
  EXPECT_EQ(platform::rtc::alarmTick(), 0u);
  EXPECT_EQ(GetRtcAlarmState(), 0);
  EXPECT_TRUE(gStages.empty());
}

}  // namespace
