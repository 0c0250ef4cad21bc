#include "engine/core/services/igLongTimer.h"

#include <gtest/gtest.h>

namespace Gap::Core {
namespace {

// The timer arithmetic on a clock that the test sets.
class igManualTimer : public igLongTimer {
 public:
  int64_t getResolution() override { return 1; }
  int64_t getSystemTime() override { return now; }
  int64_t now = 0;
};

TEST(LongTimerTest, ANewTimerIsStoppedAtZero) {
  igManualTimer timer;
  timer.now = 500;
  EXPECT_TRUE(timer.isStopped());
  EXPECT_EQ(timer.getElapsedTime(), 0);
  EXPECT_EQ(timer.getResetTime(), 0);
}

TEST(LongTimerTest, AccumulatesOnlyWhileRunning) {
  igManualTimer timer;
  timer.now = 100;
  timer.start();
  EXPECT_FALSE(timer.isStopped());
  timer.now = 350;
  EXPECT_EQ(timer.getElapsedTime(), 250);
  timer.start();  // already running: nothing restarts
  timer.now = 400;
  EXPECT_EQ(timer.getElapsedTime(), 300);
  timer.stop();
  timer.now = 900;
  EXPECT_EQ(timer.getElapsedTime(), 300);
  timer.stop();  // already stopped: nothing changes
  EXPECT_EQ(timer.getElapsedTime(), 300);
  timer.start();
  timer.now = 1000;
  EXPECT_EQ(timer.getElapsedTime(), 400);
}

TEST(LongTimerTest, ResetsToTheResetTime) {
  igManualTimer timer;
  timer.setResetTime(10);
  timer.now = 1000;
  timer.start();
  timer.now = 1200;
  timer.reset();  // running: goes on from the reset time
  EXPECT_FALSE(timer.isStopped());
  timer.now = 1250;
  EXPECT_EQ(timer.getElapsedTime(), 60);

  timer.resetAndStop();
  timer.now = 5000;
  EXPECT_TRUE(timer.isStopped());
  EXPECT_EQ(timer.getElapsedTime(), 10);
  timer.reset();  // stopped: stays stopped
  EXPECT_TRUE(timer.isStopped());

  timer.resetAndStart();
  timer.now = 5007;
  EXPECT_EQ(timer.getElapsedTime(), 17);

  timer.setResetTimeSeconds(1.5);
  timer.resetAndStop();
  EXPECT_EQ(timer.getElapsedTime(), 1500000000);
  EXPECT_DOUBLE_EQ(timer.getElapsedTimeSeconds(), 1.5);
  EXPECT_DOUBLE_EQ(timer.getResetTimeSeconds(), 1.5);
  EXPECT_DOUBLE_EQ(timer.getResolutionSeconds(), 1e-9);
}

TEST(LongTimerTest, ConvertsNanosecondsToSeconds) {
  struct Case {
    int64_t nanoseconds;
    double seconds;
  };
  const Case cases[] = {
      {0, 0.0},
      {1000, 0.000001},
      {1500000000, 1.5},
      {-1500000000, -1.5},
      // Whole seconds and the remainder apart: the nanoseconds survive a
      // count that a double cannot hold exactly.
      {9007199254740993LL, 9007199.0 + 0.254740993},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(igTimer::nanosecondsToSeconds(c.nanoseconds), c.seconds);
}

}  // namespace
}  // namespace Gap::Core
