/*
 * Checks the free camera's idle countdown and the two free functions behind the room clock, one
 * for the states that show it and one for its text. The countdown runs from 3 seconds to 0,
 * reports a refill together with a turning direction, and must be refilled through SetIdleTime
 * before it can run again.
 */
#include "game/room/support/CVRFreeCamera.h"

#include <gtest/gtest.h>

#include <string>

namespace LumisongRoom {
namespace {

TEST(CVRFreeCameraTest, EveryThreeIdleSecondsTheAutoRotationTurnsTheOtherWay) {
  CVRFreeCamera camera;
  camera.ResetOverlay(128);
  EXPECT_EQ(camera.alpha, 128);
  // One camera serves all three rounds, since the direction is remembered from one to the next.
  // Each round takes 3.0 / 0.5 = 6 frames.
  const int32_t directions[] = {1, -1, 1};
  for (int32_t direction : directions) {
    FreeCameraIdle idle{};
    int32_t frames = 0;
    // 0.5 s frames: the sixth reaches 0.
    while (!idle.refill && frames < 100) {
      idle = camera.StepIdle(0.5f);
      ++frames;
    }
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(idle.rotate, direction);
    EXPECT_EQ(camera.idleTimer, 0.0f);
    camera.SetIdleTime(-1.0f);  // the player moved the view
  }
}

TEST(CVRFreeCameraTest, IdleTimeAndClockBannerStates) {
  CVRFreeCamera camera;
  // A negative time stands for the full 3 seconds; other values are taken as they are.
  camera.SetIdleTime(-1.0f);
  EXPECT_EQ(camera.idleTimer, 3.0f);
  camera.SetIdleTime(1.5f);
  EXPECT_EQ(camera.idleTimer, 1.5f);
  const bool shows[] = {false, false, true, true, true, false};
  for (int32_t state = 0; state < 6; ++state) EXPECT_EQ(IsClockBannerState(state), shows[state]) << state;
}

TEST(CVRFreeCameraTest, TheClockReadsDateWithMarksThenTwoBlanksAndTheTime) {
  const ScePspDateTime time{2026, 12, 8, 3, 4, 5, 0};
  char text[kClockTextSize];
  FormatRoomClock(time, text, sizeof text);
  const std::string clock(text);
  // Year, mark, month, mark, day, mark, blanks and time make 24 bytes. A mark takes two bytes,
  // which puts the month at 6, the day at 10 and the blanks at 14.
  ASSERT_EQ(clock.size(), 4u + 2u + 2u + 2u + 2u + 2u + 2u + 8u);
  EXPECT_EQ(clock.substr(0, 4), "2026");
  EXPECT_EQ(clock.substr(6, 2), "12");
  EXPECT_EQ(clock.substr(10, 2), "08");
  EXPECT_EQ(clock.substr(14), "  03:04:05");
  // An 8-byte buffer leaves 7 bytes of text and the terminator, so the cut falls inside the month.
  char cut[8];
  FormatRoomClock(time, cut, sizeof cut);
  EXPECT_EQ(std::string(cut).size(), 7u) << "cut to the buffer";
}

}  // namespace
}  // namespace LumisongRoom
