// The pad: the button map, edges and repeats frame by frame, the stick
// filter, HOLD, the fade gate and the stepping choice.
#include "game/app/CPadState.h"

#include <gtest/gtest.h>

#include <iterator>

#include "engine/core/io/igPSPController.h"

namespace {

using namespace Gap::Core;

class PadStateTest : public ::testing::Test {
 protected:
  void SetUp() override { *GetPadState() = CPadState{}; }
  void TearDown() override {
    *GetPadState() = CPadState{};
    SetPadInputGate(nullptr);
  }
  static void down(int32_t button) { PadButtonDownCallback(nullptr, nullptr, button); }
  static void up(int32_t button) { PadButtonUpCallback(nullptr, nullptr, button); }
  CPadState& pad = *GetPadState();
};

TEST_F(PadStateTest, EngineButtonsMapToGameButtons) {
  const struct {
    PSPButtons button;
    int16_t mask;
  } cases[] = {{PSP_BUTTON_SELECT, 0x0002},
               {PSP_BUTTON_L3, 0},
               {PSP_BUTTON_R3, 0},
               {PSP_BUTTON_START, 0x0001},
               {PSP_BUTTON_UP, 0x0004},
               {PSP_BUTTON_RIGHT, 0x0008},
               {PSP_BUTTON_DOWN, 0x0010},
               {PSP_BUTTON_LEFT, 0x0020},
               {PSP_BUTTON_L1, 0},
               {PSP_BUTTON_R1, 0},
               {PSP_BUTTON_L2, 0x0400},
               {PSP_BUTTON_R2, 0x0800},
               {PSP_BUTTON_TRIANGLE, 0x0040},
               {PSP_BUTTON_CIRCLE, 0x0080},
               {PSP_BUTTON_CROSS, 0x0100},
               {PSP_BUTTON_SQUARE, 0x0200},
               {PSP_BUTTON_INTERCEPTED, 0},
               {PSP_BUTTON_HOLD, 0x1000}};
  static_assert(std::size(cases) == 18);
  for (const auto& entry : cases) {
    pad.held = 0x2000;  // a bit no button owns stays
    down(entry.button);
    EXPECT_EQ(pad.held, static_cast<int16_t>(0x2000 | entry.mask)) << entry.button;
    up(entry.button);
    EXPECT_EQ(pad.held, 0x2000) << entry.button;
  }
  down(18);  // no engine button: ignored
  down(-1);
  EXPECT_EQ(pad.held, 0x2000);
}

// One frame of a table: the buttons held when it starts, and what Update
// then reports.
struct PadFrame {
  int16_t held, pressed, released, repeat;
};

void runFrames(CPadState& pad, float dt, const PadFrame* frames, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    pad.held = frames[i].held;
    pad.Update(dt);
    EXPECT_EQ(pad.GetHeldMask(), frames[i].held) << "frame " << i;
    EXPECT_EQ(pad.GetPressedMask(), frames[i].pressed) << "frame " << i;
    EXPECT_EQ(pad.GetReleasedMask(), frames[i].released) << "frame " << i;
    EXPECT_EQ(pad.repeat, frames[i].repeat) << "frame " << i;
  }
}

TEST_F(PadStateTest, EdgesAndRepeatsFollowTheHeldButtons) {
  // Times in quarters of a second (exact in binary): interval 0.5 s.
  pad.SetRepeatInterval(0.5f);
  constexpr int16_t kC = 1 << kPadCircle, kX = 1 << kPadCross;
  const PadFrame frames[] = {
      {0, 0, 0, 0},
      {kC, kC, 0, kC},           // the press repeats at once
      {kC, 0, 0, kC},            // and in the next frame (no first delay)
      {kC, 0, 0, kC},            // 0.5 s after the press's frame
      {kC | kX, kX, 0, kX},      // cross comes in; circle between repeats
      {kC | kX, 0, 0, kC | kX},  // one repeat each
      {kX, 0, kC, kX},           // circle let go
      {kX | kC, kC, 0, kC},      // circle again: a fresh start
      {0, 0, kX | kC, 0},
      {0, 0, 0, 0},
  };
  runFrames(pad, 0.25f, frames, std::size(frames));
}

TEST_F(PadStateTest, WithoutAnIntervalAHeldButtonRepeatsEveryFrame) {
  constexpr int16_t kU = 1 << kPadUp;
  const PadFrame frames[] = {{kU, kU, 0, kU}, {kU, 0, 0, kU}, {kU, 0, 0, kU}, {0, 0, kU, 0}};
  runFrames(pad, 1.0f / 30.0f, frames, std::size(frames));
}

TEST_F(PadStateTest, RepeatIntervalAndDirectionRestart) {
  const struct { float seconds, interval; } intervals[] = {{0.1f, 0.1f}, {0.0f, 0.05f}, {-1.0f, 0.05f}, {0.05f, 0.05f}};
  for (const auto& entry : intervals) {
    pad.SetRepeatInterval(entry.seconds);
    EXPECT_EQ(pad.repeatInterval, entry.interval) << entry.seconds;
  }
  pad.SetRepeatInterval(1.0f);
  constexpr int16_t kU = 1 << kPadUp, kT = 1 << kPadTriangle;
  pad.held = kU | kT;
  for (int i = 0; i < 3; ++i) pad.Update(0.25f);  // press, first repeat, waiting
  EXPECT_EQ(pad.repeat, 0);
  pad.RestartDirectionRepeat();
  pad.Update(0.25f);
  EXPECT_EQ(pad.repeat, kU);  // up starts over; triangle keeps waiting
  EXPECT_EQ(pad.repeatStates[kPadUp], 2);
  EXPECT_EQ(pad.repeatStates[kPadRight], 0);  // not held: idle again
}

TEST_F(PadStateTest, TheStickFilterPassesBigValuesAndQuickMoves) {
  // Raw samples in order and the filtered value after each.
  const struct {
    float raw, filtered;
  } samples[] = {
      {0.0f, 0.0f},     {0.3f, 0.3f},   {0.35f, 0.0f},    // a quarter move counts, a small one not
      {0.1f, 0.0f},     {0.55f, 0.55f}, {0.54f, 0.0f},    // the outer band always counts
      {-0.55f, -0.55f}, {-0.2f, -0.2f}, {-0.149f, 0.0f},  // the inner band never
      {0.15f, 0.15f},   {0.45f, 0.45f}, {0.21f, 0.0f},    // 0.24 apart: too little
      {-1.0f, -1.0f},
  };
  for (const auto& sample : samples) {
    PadStickCallback(nullptr, nullptr, 0, sample.raw, -sample.raw);
    EXPECT_EQ(pad.filteredX, sample.filtered) << sample.raw;
    EXPECT_EQ(pad.filteredY, -sample.filtered) << sample.raw;
    EXPECT_EQ(pad.lastRawX, sample.raw);
  }
}

TEST_F(PadStateTest, HoldZeroesTheStickButNotTheButtons) {
  PadStickCallback(nullptr, nullptr, 0, 0.8f, -0.6f);
  pad.Update(0.0f);
  EXPECT_EQ(pad.GetStickX(), 0.8f);
  EXPECT_EQ(pad.GetStickY(), -0.6f);
  down(PSP_BUTTON_HOLD);
  down(PSP_BUTTON_CIRCLE);
  pad.Update(0.0f);
  EXPECT_EQ(pad.GetStickX(), 0.0f);
  EXPECT_EQ(pad.GetStickY(), 0.0f);
  EXPECT_TRUE(pad.IsPressed(kPadCircle));
  EXPECT_TRUE(pad.IsHeld(kPadHold));
  up(PSP_BUTTON_HOLD);
  pad.Update(0.0f);
  EXPECT_EQ(pad.GetStickX(), 0.8f);  // the last filtered sample holds
}

TEST_F(PadStateTest, InputOpensBelowAFadeAlphaOfOneOrWithAMovie) {
  const struct {
    float alpha;
    bool movie, open;
  } cases[] = {{0.0f, false, true},  {0.99f, false, true}, {1.0f, false, false}, {255.0f, false, false},
               {-2.0f, false, true}, {255.0f, true, true}, {1.0f, true, true}};
  for (const auto& entry : cases) EXPECT_EQ(IsPadInputOpen(entry.alpha, entry.movie), entry.open) << entry.alpha;
}

bool gGateOpen = true;

TEST_F(PadStateTest, AShutGateHidesEverythingWhileTheMasksGoOn) {
  SetPadInputGate([] { return gGateOpen; });
  gGateOpen = false;
  PadStickCallback(nullptr, nullptr, 0, 1.0f, 1.0f);
  down(PSP_BUTTON_CIRCLE);
  pad.Update(0.0f);
  EXPECT_FALSE(pad.IsHeld(kPadCircle));
  EXPECT_FALSE(pad.IsPressed(kPadCircle));
  EXPECT_FALSE(pad.IsRepeated(kPadCircle));
  EXPECT_EQ(pad.GetHeldMask(), 0);
  EXPECT_EQ(pad.GetPressedMask(), 0);
  EXPECT_EQ(pad.GetStickX(), 0.0f);
  EXPECT_EQ(pad.GetPressedChoice(kPadCircle, kPadCross, 3, 0, 9), 0);
  EXPECT_EQ(pad.current, 1 << kPadCircle);  // kept up to date
  up(PSP_BUTTON_CIRCLE);
  pad.Update(0.0f);
  gGateOpen = true;
  EXPECT_TRUE(pad.IsReleased(kPadCircle));
  EXPECT_EQ(pad.GetStickX(), 1.0f);
}

TEST_F(PadStateTest, BitNumbersOutsideTheButtonsReadFalse) {
  pad.held = -1;
  pad.Update(0.0f);
  for (int32_t bit : {-1, 13, 15, 32}) {
    EXPECT_FALSE(pad.IsHeld(bit)) << bit;
    EXPECT_FALSE(pad.IsPressed(bit)) << bit;
    EXPECT_FALSE(pad.IsRepeated(bit)) << bit;
  }
  EXPECT_TRUE(pad.IsHeld(12));
}

TEST_F(PadStateTest, AHeldButtonStepsToItsLimitAndAPressPassesIt) {
  pad.SetRepeatInterval(0.5f);
  // GetPressedChoice(up, down, value, 0, 9) over frames of 0.25 s.
  const struct {
    int16_t held;
    int32_t value, choice;
  } frames[] = {
      {1 << kPadUp, 0, -1},  // at the lower limit: the press passes
      {1 << kPadUp, 0, 0},   // the held repeat stops there
      {1 << kPadUp, 5, -1},  // away from the limit a repeat steps
      {1 << kPadUp, 5, 0},   // no repeat this frame
      {0, 5, 0},
      {1 << kPadDown, 9, 1},  // at the upper limit: the press passes
      {1 << kPadDown, 9, 0},
      {1 << kPadDown, 8, 1},
      {1 << kPadDown, 8, 0},
      {(1 << kPadDown) | (1 << kPadUp), 9, -1},  // both repeat: a comes first
  };
  for (size_t i = 0; i < std::size(frames); ++i) {
    pad.held = frames[i].held;
    pad.Update(0.25f);
    EXPECT_EQ(pad.GetPressedChoice(kPadUp, kPadDown, frames[i].value, 0, 9), frames[i].choice) << "frame " << i;
  }
}

}  // namespace
