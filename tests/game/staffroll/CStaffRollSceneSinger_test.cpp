// The staff-roll singer's control: jumps, the wrap and turn, walking speeds.
#include <gtest/gtest.h>

#include "tests/game/staffroll/StaffRollSceneFixture.h"

namespace staffroll::test {
namespace {

using StaffRollSingerTest = StaffRollSceneTest;

TEST_F(StaffRollSingerTest, FourJumpsBeforeLandingAndNoFifth) {
  const int16_t cross = Mask(kPadCross);
  Control(0, cross);
  EXPECT_EQ(scene.jumpCount, 1);
  EXPECT_EQ(scene.jumpState, kStaffFirstJump);
  for (int32_t jump = 2; jump <= 4; ++jump) {
    Control(0);
    Control(0, cross);
    EXPECT_EQ(scene.jumpCount, jump);
    EXPECT_EQ(scene.jumpState, kStaffFurtherJump);
    EXPECT_FLOAT_EQ(scene.jumpPhase, -1.0f + 4.0f * kDt);
  }
  Control(0);
  const float height = scene.height;
  const float phase = scene.jumpPhase;
  Control(0, cross);
  EXPECT_EQ(scene.jumpCount, 4);
  EXPECT_FLOAT_EQ(scene.jumpPhase, phase + 4.0f * kDt);
  EXPECT_GT(height, 0.0f);
  // A jump lasts until its parabola comes back to the ground.
  for (int i = 0; i < 200 && scene.jumpCount != 0; ++i) Control(0);
  EXPECT_EQ(scene.jumpCount, 0);
  EXPECT_FLOAT_EQ(scene.height, 0.0f);
  Control(0);
  EXPECT_EQ(scene.jumpState, kStaffOnGround);
}

TEST_F(StaffRollSingerTest, AFurtherJumpRisesFromTheCurrentHeight) {
  Control(0, Mask(kPadCross));
  for (int i = 0; i < 3; ++i) Control(0);
  const float before = scene.height;
  Control(0, Mask(kPadCross));
  EXPECT_FLOAT_EQ(scene.jumpBase, before);
  EXPECT_GT(scene.height, before);
}

TEST_F(StaffRollSingerTest, WalkingRightPastTheEdgeWrapsAndTurnsAtOnce) {
  scene.singerX = 2.4f;
  scene.velocity = 0.13f;
  Control(Mask(kPadRight));
  EXPECT_NEAR(scene.singerX, 2.53f, 1e-5f);
  // The next frame wraps to 2.53 - 18.5 = -15.97 before moving on by 0.13,
  // and faces the right-hand target there at once.
  Control(Mask(kPadRight));
  EXPECT_NEAR(scene.singerX, -15.97f + 0.13f, 1e-4f);
  EXPECT_NEAR(scene.facing, 40.0f - 3.0f * (-15.97f + 6.75f), 1e-3f);
}

TEST_F(StaffRollSingerTest, TurningMovesTwentyDegreesAFrame) {
  scene.singerX = -6.75f;  // the right-hand target is 40
  Control(Mask(kPadRight));
  EXPECT_FLOAT_EQ(scene.facing, 20.0f);
  scene.velocity = 0.0f;
  scene.singerX = -6.75f;
  Control(Mask(kPadRight));
  EXPECT_FLOAT_EQ(scene.facing, 40.0f);
  // No turning while spinning in the air (the ground ends a spin).
  scene.spinning = 1;
  scene.jumpCount = 2;
  scene.jumpPhase = -1.0f;
  scene.jumpBase = 1.0f;
  scene.singerX = -6.75f;
  Control(Mask(kPadLeft));
  EXPECT_FLOAT_EQ(scene.facing, 40.0f);
}

TEST_F(StaffRollSingerTest, WalkingAndRunningSpeeds) {
  struct Case {
    const char* what;
    int16_t held;
    float start;
    float speeds[4];
  };
  const Case cases[] = {
      {"walk right", Mask(kPadRight), 0.0f, {0.04f, 0.08f, 0.12f, 0.13f}},
      {"walk left", Mask(kPadLeft), 0.0f, {-0.04f, -0.08f, -0.12f, -0.13f}},
      {"run right", static_cast<int16_t>(Mask(kPadRight) | Mask(kPadL)), 0.0f, {0.08f, 0.16f, 0.24f, 0.32f}},
      // Turning from a run to the left: LEFT is not held, so the leftward
      // speed is also halved on the ground in the same frame.
      {"turn while running left",
       static_cast<int16_t>(Mask(kPadRight) | Mask(kPadL)),
       -0.4f,
       {-0.12f, 0.04f, 0.12f, 0.2f}},
      {"walk after a run", Mask(kPadRight), 0.4f, {0.2f, 0.13f, 0.13f, 0.13f}},
      {"stop", 0, 0.13f, {0.065f, 0.0325f, 0.01625f, 0.0f}},
  };
  for (const Case& c : cases) {
    scene.velocity = c.start;
    scene.singerX = -6.0f;
    for (float speed : c.speeds) {
      Control(c.held);
      EXPECT_NEAR(scene.velocity, speed, 1e-5f) << c.what;
    }
  }
  EXPECT_EQ(scene.movementState, kStaffIdle);
}

TEST_F(StaffRollSingerTest, InTheAirTheSpeedIsKept) {
  scene.velocity = 0.3f;
  Control(0, Mask(kPadCross));
  Control(Mask(kPadRight));
  EXPECT_FLOAT_EQ(scene.velocity, 0.3f);
  Control(0);
  EXPECT_FLOAT_EQ(scene.velocity, 0.3f);
}

}  // namespace
}  // namespace staffroll::test
