// The boot mode's steps frame by frame: the loading steps, each logo's
// hold, circle presses that skip it, and what differs after the first run.
#include "game/app/BootMode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/app/CPadState.h"

namespace {

// The boot record's phase and step after a frame.
struct BootFrame {
  int phase, step;
  bool operator==(const BootFrame&) const = default;
};

std::ostream& operator<<(std::ostream& out, const BootFrame& frame) {
  return out << "(" << frame.phase << ", " << frame.step << ")";
}

void append(std::vector<BootFrame>& frames, int phase, int step, int count = 1) {
  for (int i = 0; i < count; ++i) frames.push_back({phase, step});
}

class BootModeTest : public ::testing::Test {
 protected:
  void SetUp() override { resetAll(); }
  void TearDown() override { resetAll(); }
  static void resetAll() {
    std::memset(GetModeSlots(), 0, sizeof(ModeRecord) * kModeSlotCount);
    *GetBootState() = {0.0f, 0, 0, 0, 1};
    *GetPadState() = CPadState{};
  }

  // One frame as the frame loop runs it: the pad (circle held or not),
  // then the modes. Answers the phase and step of the record that holds the
  // boot mode, (-1, -1) when none does.
  BootFrame frame(float dt, bool circle = false) {
    CPadState& pad = *GetPadState();
    pad.held = circle ? static_cast<int16_t>(1 << kPadCircle) : int16_t{0};
    pad.Update(dt);
    time += static_cast<uint64_t>(dt * 1e9f);
    RunModeSlots(GetModeSlots(), time, dt);
    for (int32_t i = 0; i < kModeSlotCount; ++i) {
      const ModeRecord& record = GetModeSlots()[i];
      if (record.active && record.function == &BootMode) return {record.phase, record.step};
    }
    return {-1, -1};
  }
  std::vector<BootFrame> frames(int count, float dt) {
    std::vector<BootFrame> trace;
    for (int i = 0; i < count; ++i) trace.push_back(frame(dt));
    return trace;
  }

  uint64_t time = 0;
};

TEST_F(BootModeTest, TheFirstRunLoadsShowsEachLogoForTwoSecondsAndEnds) {
  StartRootTask();
  std::vector<BootFrame> expected;
  for (int step : {1, 2, 3, 5, 6}) append(expected, kModeEnter, step);
  append(expected, kModeRun, kBootLogo0In);  // loaded: the logos start
  append(expected, kModeRun, kBootLogo0Shown);
  append(expected, kModeRun, kBootLogo0Hold, 4);  // 2.0 s in frames of 0.5 s
  append(expected, kModeRun, kBootLogo0Out);
  append(expected, kModeRun, kBootLogo1Shown);  // logo 1 came in with the fade-out's end
  append(expected, kModeRun, kBootLogo1Hold, 4);
  append(expected, kModeRun, kBootLogo1Out);
  append(expected, kModeRun, kBootLogo2Shown);
  append(expected, kModeRun, kBootLogo2Hold, 4);
  append(expected, kModeRun, kBootLogo2Out);
  append(expected, kModeRun, kBootNoticeDone);
  append(expected, kModeLeave, kBootNoticeDone);
  append(expected, -1, -1, 2);  // the record is free
  EXPECT_EQ(frames(static_cast<int>(expected.size()), 0.5f), expected);
  EXPECT_EQ(GetBootState()->firstRun, 0);
  EXPECT_EQ(GetBootState()->loadDone, 1);
  EXPECT_EQ(GetBootState()->loadedBank, 0);  // the first run's sound is 36
  EXPECT_EQ(GetModeSlots()[0].active, 1);    // the root task stays
}

TEST_F(BootModeTest, ALaterRunSkipsTheStartupPictureAndTheNotice) {
  GetBootState()->firstRun = 0;
  ASSERT_EQ(AddModeTask(GetModeSlots(), &BootMode), 0);
  const std::vector<BootFrame> loading = {{0, 1}, {0, 2}, {0, 3}, {0, 6}, {1, 0}};
  EXPECT_EQ(frames(5, 0.0f), loading);
  GetModeSlots()[0].step = kBootLogo2Out;
  frame(0.0f);
  EXPECT_EQ(GetModeSlots()[0].phase, kModeLeave);
  EXPECT_EQ(GetBootState()->firstRun, 0);
  frame(0.0f);
  EXPECT_EQ(GetModeSlots()[0].active, 0);
}

TEST_F(BootModeTest, TheHoldEndsWhenItsTimeReachesZero) {
  // Frames in the hold of logo 0, including the one that ends it.
  const struct {
    float dt;
    int frames;
  } cases[] = {{0.5f, 4}, {0.7f, 3}, {2.0f, 1}, {3.0f, 1}, {0.25f, 8}};
  for (const auto& entry : cases) {
    resetAll();
    ModeRecord* slots = GetModeSlots();
    AddModeTask(slots, &BootMode);
    slots[0].phase = kModeRun;
    slots[0].step = kBootLogo0Shown;
    frame(entry.dt);
    int held = 0;
    while (slots[0].step == kBootLogo0Hold && held < 100) {
      frame(entry.dt);
      ++held;
    }
    EXPECT_EQ(held, entry.frames) << entry.dt;
    EXPECT_EQ(slots[0].step, kBootLogo0Out) << entry.dt;
  }
}

TEST_F(BootModeTest, ACirclePressDuringAHoldSkipsThatLogosFadeOut) {
  const struct {
    int32_t hold, next;
  } cases[] = {{kBootLogo0Hold, kBootLogo1In}, {kBootLogo1Hold, kBootLogo2In}, {kBootLogo2Hold, kBootLogo2Out}};
  for (const auto& entry : cases) {
    resetAll();
    ModeRecord* slots = GetModeSlots();
    AddModeTask(slots, &BootMode);
    slots[0].phase = kModeRun;
    slots[0].step = entry.hold - 1;  // shown: the hold starts
    frame(0.0f);
    EXPECT_EQ(frame(0.0f, true), (BootFrame{kModeRun, entry.next})) << entry.hold;
  }
}

TEST_F(BootModeTest, OnlyAFreshPressCountsAndAPausedClockHoldsTheLogo) {
  ModeRecord* slots = GetModeSlots();
  AddModeTask(slots, &BootMode);
  slots[0].phase = kModeRun;
  slots[0].step = kBootLogo0In;
  frame(0.0f, true);  // circle goes down while the logo fades in
  frame(0.0f, true);  // shown
  for (int i = 0; i < 10; ++i) EXPECT_EQ(frame(0.0f, true), (BootFrame{kModeRun, kBootLogo0Hold})) << i;
  frame(0.0f);                                                        // let go
  EXPECT_EQ(frame(0.0f, true), (BootFrame{kModeRun, kBootLogo1In}));  // a new press
  EXPECT_EQ(GetBootState()->holdTimer, kBootLogoHold);                // time never ran
}

TEST_F(BootModeTest, AShutPadDoesNotSkip) {
  SetPadInputGate([] { return false; });
  ModeRecord* slots = GetModeSlots();
  AddModeTask(slots, &BootMode);
  slots[0].phase = kModeRun;
  slots[0].step = kBootLogo0Shown;
  frame(0.0f);
  EXPECT_EQ(frame(0.0f, true), (BootFrame{kModeRun, kBootLogo0Hold}));
  SetPadInputGate(nullptr);
}

}  // namespace
