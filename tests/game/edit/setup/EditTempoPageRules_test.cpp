// The tempo page's values, tap tempo, timer and metronome: limits and the
// edges of the measurement.
#include "game/edit/setup/EditTempoPageRules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(EditTempoPageRules, ValuesStopAtTheirLimitsAndTheArrowsShowIt) {
  const struct {
    int32_t value, direction, low, high, expected;
  } steps[] = {
      {120, 1, 60, 300, 121}, {120, -1, 60, 300, 119}, {60, -1, 60, 300, 60},
      {300, 1, 60, 300, 300}, {299, 1, 60, 300, 300},  {1, -1, 1, 3, 1},
      {3, 1, 1, 3, 3},        {2, -1, 1, 3, 1},        {120, 0, 60, 300, 120},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(StepTempoValue(s.value, s.direction, s.low, s.high), s.expected) << s.value << " " << s.direction;
  }
  EXPECT_EQ(TempoArrowFrame(60, kEditTempoMin), 47);
  EXPECT_EQ(TempoArrowFrame(61, kEditTempoMin), 46);
  EXPECT_EQ(TempoArrowFrame(300, kEditTempoMax), 47);
  EXPECT_EQ(TempoArrowFrame(1, kEditSignatureMin), 47);
  EXPECT_EQ(TempoArrowFrame(3, kEditSignatureMin), 46);
}

TEST(EditTempoPageRules, TapTempoTruncatesClampsAndWaitsForTime) {
  const struct {
    int32_t count;
    float seconds;
    int32_t bpm;
  } cases[] = {
      {1, 1.0f, 60}, {1, 0.5f, 120}, {1, 0.1f, 300}, {4, 2.0f, 120}, {1, 0.49f, 122}, {1, 0.0f, -1},
      {3, 0.0f, -1}, {1, -0.1f, -1}, {1, 2.0f, 60},  {1, 0.2f, 300}, {2, 0.59f, 203}, {1, 1e-30f, 300},
  };
  for (const auto& c : cases) EXPECT_EQ(TapTempoOf(c.count, c.seconds), c.bpm) << c.count << " " << c.seconds;
}

// Taps as a page drives them: a tap, then the frame's time.
struct TapRun {
  // Frames of `frameTime`, tapping on the frames listed; the value shown
  // after each tap.
  std::vector<int32_t> Run(float frameTime, const std::vector<int32_t>& tapFrames, int32_t frames) {
    std::vector<int32_t> shown;
    size_t next = 0;
    for (int32_t f = 0; f < frames; ++f) {
      while (next < tapFrames.size() && tapFrames[next] == f) {
        tap.Tap();
        shown.push_back(tap.Shown());
        ++next;
      }
      if (tap.Advance(frameTime)) ended.push_back(f);
    }
    return shown;
  }
  TapTempo tap;
  std::vector<int32_t> ended;
};

TEST(EditTempoPageRules, TapsHalfASecondApartShow120AndTapsInOneFrameShowNothing) {
  TapRun half;
  EXPECT_EQ(half.Run(0.125f, {0, 4, 8, 12}, 20), (std::vector<int32_t>{-1, 120, 120, 120}));
  TapRun second;
  EXPECT_EQ(second.Run(0.25f, {0, 4}, 6), (std::vector<int32_t>{-1, 60}));
  TapRun fast;
  EXPECT_EQ(fast.Run(0.05f, {0, 2, 4, 6}, 8), (std::vector<int32_t>{-1, 300, 300, 300}));
  // Two taps in the first frame, or frames without time: no value, no
  // division by zero.
  TapRun same;
  EXPECT_EQ(same.Run(0.125f, {0, 0}, 2), (std::vector<int32_t>{-1, -1}));
  TapRun still;
  EXPECT_EQ(still.Run(0.0f, {0, 1, 2}, 3), (std::vector<int32_t>{-1, -1, -1}));
  std::vector<int32_t> frames(3);
  TapDigitFrames(-1, frames.data());
  EXPECT_EQ(frames, (std::vector<int32_t>{41, 41, 41})) << "no value: blank digits";
  TapDigitFrames(120, frames.data());
  EXPECT_EQ(frames, (std::vector<int32_t>{32, 33, 31}));
  TapDigitFrames(60, frames.data());
  EXPECT_EQ(frames, (std::vector<int32_t>{31, 37, 31}));
}

TEST(EditTempoPageRules, AMeasurementEndsByItselfAfterThirtySecondsKeepingItsValue) {
  TapRun run;
  // One tap a second from frame 0, frames of half a second.
  std::vector<int32_t> taps;
  for (int32_t f = 0; f < 70; f += 2) taps.push_back(f);
  run.Run(0.5f, taps, 70);
  ASSERT_EQ(run.ended.size(), 1u);
  EXPECT_EQ(run.ended[0], 60) << "the frame after 30 s have run";
  EXPECT_EQ(run.tap.result, 60);
  // The taps after the end start a new measurement; a cancelled one keeps
  // the old result.
  EXPECT_EQ(run.tap.started, 1);
  run.tap.End(false);
  EXPECT_EQ(run.tap.Shown(), 60);
  EXPECT_EQ(run.tap.count, 0);
  EXPECT_EQ(run.tap.milliseconds, 0.0f);
}

TEST(EditTempoPageRules, TheTimerSplitsMinutesSecondsAndMilliseconds) {
  const struct {
    float ms;
    TapTimer timer;
  } cases[] = {{0.0f, {0, 0, 0}},     {999.9f, {0, 0, 999}},    {1000.0f, {0, 1, 0}}, {59999.0f, {0, 59, 999}},
               {60000.0f, {1, 0, 0}}, {125432.0f, {2, 5, 432}}, {-5.0f, {0, 0, 0}}};
  for (const auto& c : cases) {
    const TapTimer t = SplitTapTimer(c.ms);
    EXPECT_EQ(t.minutes, c.timer.minutes) << c.ms;
    EXPECT_EQ(t.seconds, c.timer.seconds) << c.ms;
    EXPECT_EQ(t.milliseconds, c.timer.milliseconds) << c.ms;
  }
}

TEST(EditTempoPageRules, TheMetronomeAt120TicksEveryHalfSecond) {
  const struct {
    int32_t tempo;
    float frameTime;
    std::vector<int32_t> ticks;  // frames with a tick after the switch
  } cases[] = {
      {120, 0.125f, {3, 7, 11, 15}},
      {60, 0.25f, {3, 7, 11, 15}},
      {240, 0.125f, {1, 3, 5, 7, 9, 11, 13, 15}},
  };
  for (const auto& c : cases) {
    Metronome metronome;
    ASSERT_TRUE(metronome.Toggle(c.tempo)) << "switching on ticks at once";
    std::vector<int32_t> ticks;
    for (int32_t f = 0; f < 16; ++f) {
      if (metronome.Advance(c.frameTime)) ticks.push_back(f);
    }
    EXPECT_EQ(ticks, c.ticks) << c.tempo;
    EXPECT_FALSE(metronome.Toggle(c.tempo));
    EXPECT_EQ(metronome.on, 0);
    EXPECT_EQ(metronome.period, 0.0f);
    EXPECT_FALSE(metronome.Advance(1.0f)) << "off: no tick";
  }
}

}  // namespace
