/*
 * Checks disc readiness, suspension, play time and clock speeds against a manual clock counted in
 * microseconds. Power notices take two paths: some tests raise them on the platform, where they
 * wait for SystemTick, and others pass the flags straight to PowerCallback. Either way the
 * suspended state is shared, and it shows in IsSuspending, in the game data and in the memory
 * stick's readiness, so the fixture resets the system state before each test.
 */
#include "game/app/SystemCallbacks.h"

#include <gtest/gtest.h>

#include "game/app/CGameData.h"
#include "game/app/MemoryStick.h"
#include "platform/io/devices.h"
#include "platform/io/memory_stick.h"
#include "platform/io/umd.h"
#include "platform/kernel/time.h"
#include "platform/power/clock.h"
#include "platform/power/power.h"
#include "platform/rtc/rtc.h"
#include "tests/platform/io/device_sandbox.h"

namespace {

class SystemCallbacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::kernel::setManualClock(1000);
    ResetSystemState();
  }
  io_test::DeviceSandbox sandbox;
};

enum class DriveAction { kNone, kActivate, kEject, kInsert };

// The clock is advanced first, then the drive action is done, and readiness is asked last, so
// ready describes the moment just after the action.
struct ReadyStep {
  int64_t advance;
  DriveAction action;
  bool ready;
};

TEST_F(SystemCallbacksTest, DiscCountsAsReadyOnly2500MillisecondsAfterItSettles) {
  // After activation 2499999 microseconds are one short of 2.5 seconds, and the next one makes the
  // disc ready. An eject ends that at once, the 3 seconds without a disc count for nothing, and
  // the insert starts a full new wait.
  const ReadyStep steps[] = {
      {0, DriveAction::kNone, false},  // present but not active: not settled
      {100, DriveAction::kActivate, false}, {2499999, DriveAction::kNone, false}, {1, DriveAction::kNone, true},
      {5000000, DriveAction::kNone, true},  {0, DriveAction::kEject, false},      {3000000, DriveAction::kNone, false},
      {0, DriveAction::kInsert, false},     {2499999, DriveAction::kNone, false}, {1, DriveAction::kNone, true},
  };
  int index = 0;
  for (const ReadyStep& step : steps) {
    platform::kernel::advanceManualClock(step.advance);
    if (step.action == DriveAction::kActivate) sceUmdActivate(1, "disc0:");
    if (step.action == DriveAction::kEject) platform::io::setDiscInserted(false);
    if (step.action == DriveAction::kInsert) platform::io::setDiscInserted(true);
    EXPECT_EQ(IsUmdReady(), step.ready) << "step " << index++;
  }
}

TEST_F(SystemCallbacksTest, TickMarksTheTimeAndDeliversCallbacks) {
  ASSERT_EQ(RegisterPowerCallback(), 0);
  ASSERT_EQ(RegisterUmdCallback(), 0);
  ASSERT_EQ(RegisterExitCallback(), 0);
  platform::kernel::advanceManualClock(33366);
  platform::power::raisePowerEvent(PSP_POWER_CB_SUSPENDING);
  EXPECT_FALSE(IsSuspending());  // not before the tick serves it
  SystemTick();
  EXPECT_TRUE(IsSuspending());
  // No time passes between the raised event and the tick, so the mark is the start value plus the
  // advance, 34366.
  EXPECT_EQ(GetTickMark(), 1000 + 33366);
  platform::power::raisePowerEvent(PSP_POWER_CB_RESUME_COMPLETE);
  SystemTick();
  EXPECT_FALSE(IsSuspending());
}

TEST_F(SystemCallbacksTest, PowerFlagsBracketASuspensionAndCancelTheAlarm) {
  struct Step {
    uint32_t flags;
    bool suspending;
    bool alarmKept;
  } const steps[] = {
      {PSP_POWER_CB_SUSPENDING, true, true},
      {PSP_POWER_CB_SUSPENDING, true, true},
      {PSP_POWER_CB_STANDBY, true, false},
      {PSP_POWER_CB_RESUME_COMPLETE, false, false},
      {PSP_POWER_CB_RESUME_COMPLETE | PSP_POWER_CB_STANDBY, false, false},
      {PSP_POWER_CB_SUSPENDING | PSP_POWER_CB_RESUME_COMPLETE, true, true},  // suspending wins
  };
  for (const Step& step : steps) {
    // The alarm is set anew for each step, so alarmKept shows that step's flags alone. The
    // suspended state carries over instead, which is why the standby step still reads true.
    // Standby cancels the alarm, while suspending or resuming alone keeps it.
    const SceUInt64 alarm = 1000;
    sceRtcSetAlarmTick(&alarm);
    EXPECT_EQ(PowerCallback(step.flags), 0);
    EXPECT_EQ(IsSuspending(), step.suspending) << std::hex << step.flags;
    EXPECT_EQ(platform::rtc::alarmTick(), step.alarmKept ? alarm : 0u) << std::hex << step.flags;
  }
}

TEST_F(SystemCallbacksTest, SuspensionBooksThePlayTimeBeforeItAndNotTheTimeSuspended) {
  CGameData& data = GetGameData();
  data.Reset();
  data.GetSaveData().SetPlayTime(0);
  data.MarkPlayTime();
  platform::kernel::advanceManualClock(2000000);
  PowerCallback(PSP_POWER_CB_SUSPENDING);
  EXPECT_TRUE(data.IsSuspended());
  EXPECT_EQ(data.GetSaveData().GetPlayTime(), 2000000u);
  // Booking moves the mark up to the present, so the same two seconds can't be counted a second
  // time.
  EXPECT_EQ(data.GetPlayTimeMark(), sceRtcGetAccumulativeTime());
  platform::kernel::advanceManualClock(1000000);
  PowerCallback(PSP_POWER_CB_SUSPENDING);  // a repeated notice books nothing
  EXPECT_EQ(data.GetSaveData().GetPlayTime(), 2000000u);
  platform::kernel::advanceManualClock(5000000);
  PowerCallback(PSP_POWER_CB_RESUME_COMPLETE);
  EXPECT_FALSE(data.IsSuspended());
  // Resuming sets the mark to the present without booking, so the 1 + 5 seconds spent suspended
  // are dropped and the play time stays at 2000000.
  EXPECT_EQ(data.GetPlayTimeMark(), sceRtcGetAccumulativeTime());
  EXPECT_EQ(data.GetSaveData().GetPlayTime(), 2000000u);
}

TEST_F(SystemCallbacksTest, MemoryStickCountsAsReadyDuringASuspension) {
  platform::io::pullMemoryStick();
  EXPECT_FALSE(IsMemoryStickReady());
  PowerCallback(PSP_POWER_CB_SUSPENDING);
  // The stick is still out here; the suspension alone makes it count as ready, and the answer
  // turns back to false on resuming.
  EXPECT_TRUE(IsMemoryStickReady());
  PowerCallback(PSP_POWER_CB_RESUME_COMPLETE);
  EXPECT_FALSE(IsMemoryStickReady());
  EXPECT_EQ(MemoryStickCallback(1, nullptr), static_cast<int32_t>(0x80000103));
}

// The bus runs at half the CPU speed, rounded down, so 333 gives 166. Other values, negative ones
// included, answer -1 and change nothing.
TEST_F(SystemCallbacksTest, ClockSettingTakesOnlyTheFourSpeeds) {
  const struct {
    int32_t megahertz;
    int32_t result;
    int cpu;
    int bus;
  } cases[] = {{190, 0, 190, 95},   {222, 0, 222, 111}, {266, 0, 266, 133},  {333, 0, 333, 166},
               {300, -1, 222, 111}, {0, -1, 222, 111},  {-333, -1, 222, 111}};
  for (const auto& c : cases) {
    // Each case starts from the reset speeds, 222 and 111, which is what the refused values must
    // leave in place.
    platform::power::resetClockFrequencies();
    EXPECT_EQ(SetClockFrequency(c.megahertz), c.result) << c.megahertz;
    EXPECT_EQ(scePowerGetCpuClockFrequencyInt(), c.cpu);
    EXPECT_EQ(scePowerGetPllClockFrequencyInt(), c.cpu);
    EXPECT_EQ(scePowerGetBusClockFrequencyInt(), c.bus);
  }
}

}  // namespace
