// The left/right choice counter: moves by a fresh press or a repeat, held
// at both ends (a held button stops there, a clamped move is no move), its
// answers at the ends and between, and the direction flags.
#include "game/room/support/CVRChoiceCounter.h"

#include <gtest/gtest.h>

#include "game/app/CPadState.h"

namespace LumisongRoom {
namespace {

constexpr int32_t kBack = CVRChoiceCounter::kBackButton;
constexpr int32_t kForward = CVRChoiceCounter::kForwardButton;

// This frame's pad: `bit` repeated, and freshly pressed when `fresh`.
CPadState Pad(int32_t bit, bool fresh) {
  CPadState pad{};
  if (bit >= 0) {
    pad.repeat = static_cast<int16_t>(1 << bit);
    if (fresh) pad.pressed = pad.repeat;
  }
  return pad;
}

TEST(ChoiceCounter, StepsMoveWithinTheEntriesAndAnswerAtTheEnds) {
  const struct {
    int32_t count, start, bit;
    bool fresh;
    int32_t index, result;
    bool forward, back;
  } cases[] = {
      {3, 0, -1, false, 0, -1, false, false},       // idle at the first entry
      {3, 1, -1, false, 1, 0, false, false},        // idle between
      {3, 2, -1, false, 2, 1, false, false},        // idle at the last
      {3, 0, kForward, true, 1, 0, true, false},    // a move answers 0
      {3, 1, kForward, false, 2, 0, true, false},   // a repeat moves too
      {3, 2, kForward, false, 2, 1, false, false},  // a held button stops at the end
      {3, 2, kForward, true, 2, 1, true, false},    // a fresh press there is clamped: no move
      {3, 1, kBack, false, 0, 0, false, true},
      {3, 0, kBack, true, 0, -1, false, true},  // back at index 0 stays, -1
      {3, 0, kBack, false, 0, -1, false, false},
      {1, 0, kForward, true, 0, -1, true, false},  // one entry: both ends at once
  };
  for (const auto& c : cases) {
    CVRChoiceCounter counter;
    counter.SetUp(nullptr, c.count);
    for (int32_t i = 0; i < c.start; ++i) counter.Step(Pad(kForward, true));
    ASSERT_EQ(counter.GetIndex(), c.start);
    const int32_t result = counter.Step(Pad(c.bit, c.fresh));
    const auto where = ::testing::Message() << "count " << c.count << " from " << c.start << " bit " << c.bit;
    EXPECT_EQ(counter.GetIndex(), c.index) << where;
    EXPECT_EQ(result, c.result) << where;
    EXPECT_EQ(counter.MovedForward() != 0, c.forward) << where;
    EXPECT_EQ(counter.MovedBack() != 0, c.back) << where;
  }
}

TEST(ChoiceCounter, SetUpKeepsTheCallersEntriesAndStartsAtTheFirst) {
  const int32_t minutes[] = {10, 20, 30};
  CVRChoiceCounter counter;
  counter.SetUp(minutes, 3);
  counter.Step(Pad(kForward, true));
  counter.SetUp(minutes, 3);
  EXPECT_EQ(counter.GetIndex(), 0);
  EXPECT_EQ(counter.GetData(), minutes);
  EXPECT_EQ(counter.GetCount(), 3);
}

}  // namespace
}  // namespace LumisongRoom
