// The application clock on the kernel's manual clock: the timers the
// program makes, the frame-time rule and pausing.
#include "game/app/AppClock.h"

#include <gtest/gtest.h>

#include "engine/core/io/igPSPLongTimer.h"
#include "game/app/EngineStart.h"
#include "platform/kernel/time.h"

namespace {

class AppClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(startEngineCore());
    platform::kernel::setManualClock(1000000);
  }
  void TearDown() override { platform::kernel::useRealClock(); }
  static void Advance(int64_t microseconds) { platform::kernel::advanceManualClock(microseconds); }
};

TEST_F(AppClockTest, AnAppTimerIsTheConsoleTimerStoppedAtZero) {
  Gap::Core::igSmartPointer<Gap::Core::igLongTimer> timer = CreateAppTimer();
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->getMeta(), Gap::Core::igPSPLongTimer::getClassMeta());
  EXPECT_TRUE(timer->isStopped());
  Advance(5000);
  EXPECT_EQ(timer->getElapsedTime(), 0);
}

TEST_F(AppClockTest, BeforeTheClockStartsEveryReadingIsZero) {
  Advance(5000);
  EXPECT_EQ(GetAppTime(), 0);
  EXPECT_EQ(TakeAppFrameTime(), 0.0f);
  PauseAppClock();
  ResumeAppClock();
  EXPECT_EQ(GetAppTime(), 0);
}

TEST_F(AppClockTest, TheFrameTimeIsTheMeasuredTimeSinceTheLastFrame) {
  Gap::Core::igSmartPointer<Gap::Core::igLongTimer> timer = CreateAppTimer();
  ASSERT_TRUE(timer);
  struct Case {
    // What happens to the timer before the frame: start it, stop it, or
    // leave it; then the clock moves.
    enum Action { kLeave, kStart, kStop } action;
    int64_t microseconds;
    float expected;
    bool stoppedAfter;
  };
  const Case cases[] = {
      {Case::kLeave, 40000, 0.0f, true},        // new: stopped, stays so
      {Case::kStart, 33333, 0.033333f, false},  // measured, restarted
      {Case::kLeave, 16000, 0.016f, false},     // only since the last frame
      {Case::kLeave, 0, 0.0f, false},           // no time passed
      {Case::kStop, 0, 0.0f, true},             // stopped after 10 ms: dropped
      {Case::kLeave, 50000, 0.0f, true},        // stopped time never counts
      {Case::kStart, 2500000, 2.5f, false},     // a long frame is not clamped
  };
  int row = 0;
  for (const Case& c : cases) {
    if (c.action == Case::kStart) timer->start();
    if (c.action == Case::kStop) {
      Advance(10000);
      timer->stop();
    }
    Advance(c.microseconds);
    EXPECT_FLOAT_EQ(TakeFrameTime(*timer), c.expected) << "row " << row;
    EXPECT_EQ(timer->isStopped(), c.stoppedAfter) << "row " << row;
    ++row;
  }
}

TEST_F(AppClockTest, UntilTheClockResumesTheFrameTimeIsZeroWhileTheAbsoluteTimeRuns) {
  StartAppClock();
  Advance(100000);
  EXPECT_EQ(GetAppTime(), 100000000);
  EXPECT_EQ(TakeAppFrameTime(), 0.0f);
  Advance(100000);
  EXPECT_EQ(TakeAppFrameTime(), 0.0f);
  EXPECT_EQ(GetAppTime(), 200000000);

  ResumeAppClock();
  Advance(33000);
  EXPECT_FLOAT_EQ(TakeAppFrameTime(), 0.033f);
  EXPECT_EQ(GetAppTime(), 233000000);
}

TEST_F(AppClockTest, WhilePausedNeitherTimeAdvances) {
  StartAppClock();
  ResumeAppClock();
  Advance(20000);
  PauseAppClock();
  const int64_t paused = GetAppTime();
  EXPECT_EQ(paused, 20000000);
  for (int frame = 0; frame < 3; ++frame) {
    Advance(500000);
    EXPECT_EQ(TakeAppFrameTime(), 0.0f) << "frame " << frame;
    EXPECT_EQ(GetAppTime(), paused) << "frame " << frame;
  }
  ResumeAppClock();
  Advance(10000);
  EXPECT_EQ(GetAppTime(), paused + 10000000);
  EXPECT_FLOAT_EQ(TakeAppFrameTime(), 0.01f) << "the load's time is not part of the frame";
}

}  // namespace
