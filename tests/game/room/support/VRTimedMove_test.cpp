#include "game/room/support/VRTimedMove.h"

#include <gtest/gtest.h>

namespace LumisongRoom {
namespace {

constexpr float kFrom[3] = {0.0f, 2.0f, -4.0f};
constexpr float kTo[3] = {3.0f, 2.0f, 8.0f};

struct MoveCase {
  float duration;
  float frameTime;
  int32_t steps;   // steps before the one checked
  int32_t answer;  // of the checked step
  float fraction;  // of the way the checked step writes
};

TEST(VRTimedMoveTest, StepsWalkFromStartToTargetAndEndExactlyOnIt) {
  const MoveCase cases[] = {
      {1.0f, 0.25f, 0, 1, 0.0f},   // the first step writes the start
      {1.0f, 0.25f, 2, 1, 0.5f},   // halfway
      {1.0f, 0.25f, 4, 0, 1.0f},   // elapsed reached the duration: the target, the end
      {1.0f, 0.3f, 4, 0, 1.0f},    // elapsed past the duration
      {0.0f, 0.25f, 0, 0, 1.0f},   // no duration: jumps to the target at once
      {-1.0f, 0.25f, 0, 0, 1.0f},  // nor a negative one
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "duration " << c.duration << " step " << c.steps);
    VRTimedMove move;
    StartTimedMove(move, kFrom, kTo, c.duration);
    float out[3] = {};
    for (int32_t i = 0; i < c.steps; ++i) ASSERT_EQ(StepTimedMove(move, c.frameTime, out), 1);
    EXPECT_EQ(StepTimedMove(move, c.frameTime, out), c.answer);
    for (int i = 0; i < 3; ++i) {
      if (c.fraction == 1.0f)
        EXPECT_EQ(out[i], kTo[i]);  // exactly, not nearly
      else
        EXPECT_FLOAT_EQ(out[i], kFrom[i] + c.fraction * (kTo[i] - kFrom[i]));
    }
    EXPECT_EQ(move.active, c.answer);
  }
}

TEST(VRTimedMoveTest, AnEndedOrResetMoveLeavesTheVectorAlone) {
  VRTimedMove move;
  StartTimedMove(move, kFrom, kTo, 0.0f);
  float out[3] = {7.0f, 7.0f, 7.0f};
  EXPECT_EQ(StepTimedMove(move, 0.1f, out), 0);
  out[0] = out[1] = out[2] = 7.0f;
  EXPECT_EQ(StepTimedMove(move, 0.1f, out), 0);
  EXPECT_EQ(out[0], 7.0f);
  ResetTimedMove(move);
  EXPECT_EQ(StepTimedMove(move, 0.1f, out), 0);
  EXPECT_EQ(out[2], 7.0f);
}

}  // namespace
}  // namespace LumisongRoom
