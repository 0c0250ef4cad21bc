// The sleep timer and the navigate timer over the whole room: the minutes
// list and its arrows, the quit questions, the save before the sleep timer
// arms, and what their countdowns do at their end.
#include "game/room/activities/VRTimerSetting.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/app/EngineStart.h"
#include "game/room/activities/CKruVRAlarmClock.h"
#include "game/room/activities/CKruVRNavigateTimer.h"
#include "game/room/activities/CKruVRNtSleepTimer.h"
#include "game/room/activities/CKruVRSleepTimer.h"
#include "game/room/activities/RoomTimers.h"
#include "game/room/core/RoomTexts.h"
#include "game/room/core/VRTaskFactory.h"
#include "platform/power/suspend.h"
#include "tests/game/room/activities/RoomActivityFixture.h"

namespace {

using namespace LumisongRoom;

constexpr int32_t kUpArrow = 4;
constexpr int32_t kDownArrow = 5;
// Frames enough for an arrow's 0.15 s bounce.
constexpr int32_t kBounceFrames = 8;

class TimerSetting : public room_test::RoomActivityFixture {
 protected:
  // Resuming comes first because the suspended state belongs to the platform, not to the fixture:
  // a test that stops at a failed assertion while suspended would otherwise hand that state on to
  // the next one.
  void TearDown() override {
    platform::power::resumeFromSuspend();
    RoomActivityFixture::TearDown();
  }
  // Valid only once the room is entered, since the menu tasks hang from its root task. The task is
  // looked up on each call because the looping tests set the room up anew.
  static CKruVRSleepTimer& Sleep() {
    return *dynamic_cast<CKruVRSleepTimer*>(Room()->rootTask->menuTasks[kMenuSleepTimer]);
  }
  static CKruVRNavigateTimer& Navigate() {
    return *dynamic_cast<CKruVRNavigateTimer*>(Room()->rootTask->menuTasks[kMenuNavigateTimer]);
  }
  static CKruVRNtSleepTimer& Countdown() { return *dynamic_cast<CKruVRNtSleepTimer*>(GetNtSleepTimer()); }
  // The chosen minutes and the state of the timer of `menu`.
  static int32_t Minutes(int32_t menu) {
    return ChosenMinutes(menu == kMenuSleepTimer ? Sleep().setting.minutes : Navigate().setting.minutes);
  }
  // The numbers are each class's own, so compare them only with constants of the same timer, as
  // TimerCase pairs them.
  static int32_t State(int32_t menu) { return menu == kMenuSleepTimer ? Sleep().state : Navigate().state; }
  // Frames until the timer of `menu` is in `state` with a window of `lines`
  // lines shown and still.
  bool UntilWindow(int32_t menu, int32_t state, int32_t lines) {
    // Both the setting and the quit question use window 0, so the line count tells which one is
    // up: 5 or 3 for the setting, 1 for the question. Without a list Lines gives -1, which matches
    // none of them.
    return RunUntil([&] { return State(menu) == state && Lines(0) == lines && !ui::CUiContext::IsWindowAnimating(0); });
  }
  // Eight frames at about 30 a second are some 0.27 s, well past the 0.15 s bounce, so the arrows
  // are looked at only when they are at rest.
  void Settle() {
    for (int32_t i = 0; i < kBounceFrames; ++i) Frame();
  }
};

// What differs between the two timers, so that one test body can run over both.
struct TimerCase {
  int32_t menu;
  int32_t setting;
  int32_t quitQuestion;
  int32_t lines;
};
constexpr TimerCase kTimers[] = {
    {kMenuSleepTimer, CKruVRSleepTimer::kSetting, CKruVRSleepTimer::kQuitQuestion, 5},
    {kMenuNavigateTimer, CKruVRNavigateTimer::kSetting, CKruVRNavigateTimer::kQuitQuestion, 3},
};

TEST(TimerMenuTasks, TheFactoryMakesTheTimersAndTheAlarmClockWithTheirKinds) {
  struct Case {
    int32_t menu;
    int32_t id;
  };
  const Case cases[] = {
      {kMenuSleepTimer, kTaskSleepTimer}, {kMenuNavigateTimer, kTaskNavigateTimer}, {kMenuAlarmClock, kTaskAlarmClock}};
  // These are plain tests without the room fixture, so the engine has to be started here before a
  // task is made.
  ASSERT_TRUE(startEngineCore());
  for (const Case& c : cases) {
    IVRTask* task = CreateMenuTask(c.menu);
    ASSERT_NE(task, nullptr) << c.menu;
    EXPECT_EQ(task->id, c.id);
    EXPECT_EQ(task->priority, 8);
    EXPECT_EQ(task->deleteFlag, 0);
    // Each cast is compared with the menu number, so a task must be of its own class and of
    // neither of the other two.
    EXPECT_EQ(dynamic_cast<CKruVRSleepTimer*>(task) != nullptr, c.menu == kMenuSleepTimer);
    EXPECT_EQ(dynamic_cast<CKruVRNavigateTimer*>(task) != nullptr, c.menu == kMenuNavigateTimer);
    EXPECT_EQ(dynamic_cast<CKruVRAlarmClock*>(task) != nullptr, c.menu == kMenuAlarmClock);
    // The task was made outside a room and is in no task tree, so the test has to destroy it
    // itself.
    DestroyVRTask(task);
  }
}

TEST_F(TimerSetting, TheMinutesStepBetweenFiveAndSixtyAndTheArrowsShowOnlyWhereTheListGoesOn) {
  for (const TimerCase& c : kTimers) {
    SCOPED_TRACE(c.menu);
    // The fixture has already run SetUp once before the body, and TearDown runs once more after
    // it. Both must therefore bear being called twice in a row. The fresh room is what puts the
    // second timer back at 5 minutes.
    SetUp();
    Open(c.menu);
    EXPECT_EQ(State(c.menu), c.setting);
    EXPECT_EQ(Lines(0), c.lines);
    Settle();
    EXPECT_EQ(Minutes(c.menu), 5);
    EXPECT_TRUE(Visible(kUpArrow));
    EXPECT_FALSE(Visible(kDownArrow));
    // DOWN at the first entry changes nothing.
    Press(kPadDown);
    Settle();
    EXPECT_EQ(Minutes(c.menu), 5);
    EXPECT_FALSE(Visible(kDownArrow));
    for (const int32_t expected : {10, 15, 30, 60}) {
      Press(kPadUp);
      EXPECT_EQ(Minutes(c.menu), expected);
      Settle();
    }
    EXPECT_FALSE(Visible(kUpArrow)) << "no way up from 60";
    EXPECT_TRUE(Visible(kDownArrow));
    Press(kPadUp);
    // Neither a fresh press nor a held repeat may go past 60 or wrap round to 5.
    Held(kPadUp);
    Settle();
    EXPECT_EQ(Minutes(c.menu), 60);
    EXPECT_FALSE(Visible(kUpArrow));
    Press(kPadDown);
    // A single DOWN gives 30 at once, which shows that the two extra UPs were dropped and not
    // counted beyond the end.
    EXPECT_EQ(Minutes(c.menu), 30);
    TearDown();
  }
}

TEST_F(TimerSetting, CrossAsksWhetherToStopAndOnlyYesGoesBackWithNothingArmed) {
  for (const TimerCase& c : kTimers) {
    SCOPED_TRACE(c.menu);
    SetUp();
    Open(c.menu);
    Press(kPadCross);
    ASSERT_TRUE(UntilWindow(c.menu, c.quitQuestion, 1));
    // At 5 minutes the up arrow would be showing, so its absence means that the question hides it.
    EXPECT_FALSE(Visible(kUpArrow));
    // CROSS answers no here: the setting returns with its arrow. Only CIRCLE, pressed on the
    // second question, leaves for the main menu.
    Press(kPadCross);
    ASSERT_TRUE(UntilWindow(c.menu, c.setting, c.lines));
    Settle();
    EXPECT_TRUE(Visible(kUpArrow));
    Press(kPadCross);
    ASSERT_TRUE(UntilWindow(c.menu, c.quitQuestion, 1));
    Press(kPadCircle);
    ASSERT_TRUE(BackOnMainMenu());
    EXPECT_FALSE(IsTimerArmed());
    EXPECT_EQ(GetNtSleepTimer()->state, kTaskInactive);
    TearDown();
  }
}

TEST_F(TimerSetting, TheNavigateTimerArmsOnCircleAndItsReminderSoundsForTenSeconds) {
  Open(kMenuNavigateTimer);
  Settle();
  // One step up from 5, which is where the 10 stage minutes below come from.
  Press(kPadUp);
  Settle();
  Press(kPadCircle);
  ASSERT_TRUE(BackOnMainMenu());
  ASSERT_TRUE(IsTimerArmed());
  EXPECT_EQ(GetArmedTimerKind(), kArmedNavigateTimer);
  EXPECT_EQ(Countdown().state, kTaskActive);
  EXPECT_EQ(Countdown().GetStageMinutes(), 10);
  EXPECT_EQ(Countdown().firstCallback, &NavigateTimerExpired);

  // Cuts the ten minutes to less than one frame of about 0.033 s, so the next frame ends the first
  // stage and runs NavigateTimerExpired, which sets the 10 s second stage.
  Countdown().remaining = 0.01f;
  Frame();
  EXPECT_EQ(Countdown().secondCallback, &TimerFinished);
  EXPECT_EQ(Countdown().secondLength, 10.0f);
  EXPECT_TRUE(IsTimerArmed()) << "the reminder sounds";
  int32_t frames = 0;
  // The limit ends the loop if the timer is never disarmed; the upper bound below then fails.
  while (IsTimerArmed() && frames < 400) {
    Frame();
    ++frames;
  }
  // Ten seconds at 30 frames a second are 300 frames; the five either way allow for the frames
  // spent changing stage and for rounding in the summed frame times.
  EXPECT_GE(frames, 295);
  EXPECT_LE(frames, 305);
  EXPECT_FALSE(IsTimerArmed());
  EXPECT_FALSE(Visible(3)) << "the timer's status icon";
}

TEST_F(TimerSetting, TheSleepTimerSavesThenArmsAndItsEndAsksTheConsoleToSuspend) {
  Open(kMenuSleepTimer);
  Settle();
  Press(kPadUp);
  Settle();
  // Changes the points just before the save, so a record written earlier or left unwritten could
  // not match them.
  GetGameData().GetSaveData().AddPoints(4321);
  Press(kPadCircle);
  EXPECT_NE(Sleep().save, nullptr);
  EXPECT_FALSE(IsTimerArmed()) << "not before the save";
  ASSERT_TRUE(BackOnMainMenu());
  CKruSaveData saved;
  ASSERT_TRUE(ReadStickSave(saved));
  EXPECT_EQ(saved.GetPoints(), GetGameData().GetSaveData().GetPoints());
  ASSERT_TRUE(IsTimerArmed());
  EXPECT_EQ(GetArmedTimerKind(), kArmedSleepTimer);
  EXPECT_EQ(Countdown().GetStageMinutes(), 10);
  EXPECT_EQ(Countdown().firstCallback, &SleepTimerExpired);

  Countdown().remaining = 0.01f;
  EXPECT_FALSE(platform::power::isSuspended());
  Frame();
  EXPECT_TRUE(platform::power::isSuspended());
  EXPECT_TRUE(platform::power::resumeFromSuspend());
  // The second stage ends at once, and the countdown ends itself.
  Frame();
  Frame();
  EXPECT_FALSE(IsTimerArmed());
  // The armed flag is already off, but the task itself may need one more frame to leave the active
  // state.
  Frame();
  EXPECT_EQ(Countdown().state, kTaskInactive);
}

TEST_F(TimerSetting, AFailedSaveArmsNothingAndTriangleSavesArmsAndStays) {
  struct Case {
    bool fail;
    int32_t button;
  };
  // CIRCLE with a save that succeeds is left out, as the test before this one covers it.
  const Case cases[] = {{true, kPadCircle}, {true, kPadTriangle}, {false, kPadTriangle}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fail " << c.fail << " button " << c.button);
    SetUp();
    Open(kMenuSleepTimer);
    Settle();
    // Set after the menu is open and just before the press, so the failure meets the save that the
    // button starts.
    if (c.fail)
      platform::utility::injectSavedataResult(static_cast<int>(SCE_SAVEDATA_KIND_SAVE | SCE_SAVEDATA_ACCESS_ERROR));
    Press(c.button);
    ASSERT_TRUE(RunUntil([&] { return Sleep().save == nullptr; }));
    // Arming depends on the save's result alone, whichever button was pressed. The button decides
    // only where the player ends up: CIRCLE goes back to the main menu even after a failure,
    // TRIANGLE returns to the five-line setting.
    EXPECT_EQ(IsTimerArmed(), !c.fail);
    if (c.button == kPadCircle) {
      EXPECT_TRUE(BackOnMainMenu());
    } else {
      ASSERT_TRUE(RunUntil([&] { return Sleep().window.IsShown() != 0 && Lines(0) == 5; }));
      EXPECT_EQ(Sleep().state, CKruVRSleepTimer::kSetting);
      EXPECT_EQ(GetCurrentMenu(), kMenuSleepTimer);
    }
    TearDown();
  }
}

}  // namespace
