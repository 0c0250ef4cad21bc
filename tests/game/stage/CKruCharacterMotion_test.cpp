// The character's motion changes (the four blend records), set changes,
// transitions, playback rates and the loop time.
#include <gtest/gtest.h>

#include <limits>

#include "engine/sg/igAnimationTransition.h"
#include "game/stage/CKruCharacter.h"
#include "tests/game/stage/CKruCharacterFixture.h"

namespace stage {
namespace {

using namespace testing::character;
using Gap::Sg::igAnimationState;
using testing::kSecond;

// Blend frames of 1/60 s as the character converts them.
int64_t Frames(float frames) { return static_cast<int64_t>(1000000000.0f * (0.016666668f * frames)); }

// The pointer is borrowed from the combiner's list. It needs a non-empty list, since a count of 0
// would ask for index -1, and it must be fetched again after a motion change, because a hard
// change empties the list.
igAnimationState* LastState(const CKruCharacter& character) {
  Gap::Core::igObjectList* states = character.GetCombiner()->_animationStateList;
  return static_cast<igAnimationState*>(states->get(states->getCount() - 1));
}
int StateCount(const CKruCharacter& character) { return character.GetCombiner()->_animationStateList->getCount(); }

// One ChangeMotion call.
struct Call {
  int32_t index;
  int64_t start;
  bool force;
  bool cut;
  float blend;
};

// Which record the call handed to the combiner.
enum Record { kNoChange, kHard, kBlendIn, kCut };

// One table row: the setup, the call and what the combiner must hold afterwards. stateCount is
// compared in every row. blendDuration and startTime are compared for kHard and kBlendIn; the loop
// leaves the row before reaching them for kNoChange and kCut.
struct ChangeCase {
  const char* name;
  bool primeWithMotion0;  // a hard change to motion 0 first
  Call call;
  Record record;
  int stateCount;
  int64_t blendDuration;  // checked for the records with a blend ramp
  int64_t startTime;
};

// Runs the table with a fresh character per row, so that no state, current motion or pending
// change leaks from one case into the next. The probe character serves just to read motion 1's
// length, on which the expected cuts depend.
TEST_F(CharacterTest, ChangeMotionPicksItsRecord) {
  CKruCharacter probe;
  LoadActor(probe);
  // The last nanosecond inside motion 1. It is the upper limit for both the start time and the
  // blend length of a blend-in: the row with 600 frames (about 10 s) and a 5 s start expects this
  // value twice.
  const int64_t last = probe.GetMotion(1, 0)->_duration - 1;
  // Ten blend frames are about 0.167 s. Motion 1 has to be longer than that, or the plain blend
  // rows would be cut as well and would no longer show an unchanged duration. The 0.1 s start is
  // covered by the same check.
  ASSERT_GT(last, Frames(10.0f));
  const int64_t tenth = kSecond / 10;
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float kEndless = std::numeric_limits<float>::infinity();
  const ChangeCase kCases[] = {
      {"hard cut empties the combiner", false, {1, tenth, false, false, -1.0f}, kHard, 1, 0, tenth},
      {"blend 0 is a hard cut", true, {1, 0, false, false, 0.0f}, kHard, 1, 0, 0},
      {"hard start past the end is kept", false, {1, 5 * kSecond, false, false, -1.0f}, kHard, 1, 0, 5 * kSecond},
      {"blend adds beside the playing state", true, {1, tenth, false, false, 10.0f}, kBlendIn, 2, Frames(10.0f), tenth},
      {"blend and start cut to D", true, {1, 5 * kSecond, false, false, 600.0f}, kBlendIn, 2, last, last},
      {"cut ignores blend and start", true, {1, tenth, false, true, 10.0f}, kCut, 2, 0, 0},
      {"the current motion again does nothing", true, {0, tenth, false, false, 10.0f}, kNoChange, 1, 0, 0},
      {"forced, the same motion again", true, {0, tenth, true, false, 10.0f}, kBlendIn, 2, Frames(10.0f), tenth},
      {"a missing motion keeps the current one", true, {5, 0, true, false, -1.0f}, kNoChange, 1, 0, 0},
      {"index -1 keeps the current one", true, {-1, 0, true, false, -1.0f}, kNoChange, 1, 0, 0},
      // Room scripts bring any float (found by fuzzing: the nanoseconds of these were undefined).
      {"a blend that is not a number is a hard cut", true, {1, 0, false, false, kNaN}, kHard, 1, 0, 0},
      {"an endless blend and start cut to D", true, {1, 5 * kSecond, false, false, kEndless}, kBlendIn, 2, last, last},
  };
  for (const ChangeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    CKruCharacter character;
    LoadActor(character);
    // The negative blend makes this a hard change, so a primed row begins with exactly one state.
    // A blend-in or a cut then gives two, a hard change one again.
    if (c.primeWithMotion0) character.ChangeMotion(0, 0, false, false, -1.0f);
    // Read after the priming, so that a refused call is compared with the motion that was current
    // directly before it.
    const int32_t previous = character.GetCurrentMotion();
    igAnimationState* before = LastState(character);
    character.ChangeMotion(c.call.index, c.call.start, c.call.force, c.call.cut, c.call.blend);
    EXPECT_EQ(StateCount(character), c.stateCount);
    igAnimationState* state = LastState(character);
    // A refused call must leave the same state object in place, not an equal new one. The row ends
    // here because its index may be -1 or 5, for which the checks below would find no motion.
    if (c.record == kNoChange) {
      EXPECT_EQ(state, before);
      EXPECT_EQ(character.GetCurrentMotion(), previous);
      continue;
    }
    EXPECT_EQ(character.GetCurrentMotion(), c.call.index);
    EXPECT_EQ(state->_animation, character.GetMotion(c.call.index, 0));
    // Blend-in and cut share their combine mode, transition mode and waiting status; a hard change
    // differs in all three. The blend start time then tells the cut (0) from the other two (1).
    const bool hard = c.record == kHard;
    EXPECT_EQ(state->_combineMode, hard ? igAnimationState::kOverride : igAnimationState::kBlend);
    EXPECT_EQ(state->_transitionMode, hard ? igAnimationState::kNone : igAnimationState::kEaseInReplaceAll);
    EXPECT_EQ(state->_status, hard ? igAnimationState::kPlaying : igAnimationState::kAwaitingTransitionPoint);
    // The cut record has no blend ramp of its own (start ratio -1).
    EXPECT_EQ(state->_blendStartTime, c.record == kCut ? 0 : 1);
    if (c.record == kCut) continue;
    EXPECT_EQ(state->_blendDuration, c.blendDuration);
    // A hard change keeps a start past the end, so 5 s stays 5 s, while a blend-in is cut to the
    // last nanosecond of the motion.
    EXPECT_EQ(state->_animationStartTime, c.startTime);
    EXPECT_EQ(state->_blendStartRatio, 0.0f);
    EXPECT_EQ(state->_blendRatioRange, 1.0f);
  }
}

// Asking for the current index again is normally no change. A pending set change overrides that,
// and it also turns the requested 10-frame blend into a hard change.
TEST_F(CharacterTest, ASetChangeStartsTheSameIndexAgainWithoutBlending) {
  CKruCharacter character;
  LoadActor(character);
  // Set 1 is filled from the same kind of motion file, so index 1 exists in both sets and just the
  // set tells the two animations apart.
  ASSERT_TRUE(LoadSet(character, 1, kMotionFile));
  character.ChangeMotion(0, 0, false, false, -1.0f);
  character.ChangeMotion(1, 0, false, false, 10.0f);
  // Two states are needed here, so that the single state after the set change shows that the old
  // ones were removed.
  ASSERT_EQ(StateCount(character), 2);

  // The set number changes at once, but the motion does not start yet: the call leaves a pending
  // flag, and the next ChangeMotion uses it up.
  character.SetMotionSet(1);
  EXPECT_TRUE(character.IsSetChangePending());
  EXPECT_EQ(character.GetCurrentMotionSet(), 1);
  character.ChangeMotion(1, 0, false, false, 10.0f);
  EXPECT_FALSE(character.IsSetChangePending());
  ASSERT_EQ(StateCount(character), 1) << "a hard change empties the combiner";
  // GetMotion takes the index first and the set second, so this is motion 1 of set 1.
  EXPECT_EQ(LastState(character)->_animation, character.GetMotion(1, 1));
  EXPECT_EQ(LastState(character)->_transitionMode, igAnimationState::kNone);

  // The same set again is no change; ChangeMotionInSet sets and changes.
  character.SetMotionSet(1);
  EXPECT_FALSE(character.IsSetChangePending());
  // Here the set comes first and the index second, the reverse of GetMotion: set 0, motion 1. The
  // call goes through the same set change, so its blend of 10 frames is dropped too.
  character.ChangeMotionInSet(0, 1, 0, false, false, 10.0f);
  EXPECT_EQ(character.GetCurrentMotionSet(), 0);
  EXPECT_FALSE(character.IsSetChangePending());
  ASSERT_EQ(StateCount(character), 1);
  EXPECT_EQ(LastState(character)->_animation, character.GetMotion(1, 0));

  // The current motion state is looked up in set 0.
  EXPECT_EQ(character.GetCurrentMotionState(), LastState(character));
}

// A transition is stored with the motion it leads to and names the motion it comes from. Going
// from 0 to 1 therefore fills the list of b and leaves that of a empty.
TEST_F(CharacterTest, TransitionWaitsForTheEndOfTheBaseMotion) {
  CKruCharacter character;
  LoadActor(character);
  Gap::Sg::igAnimation* a = character.GetMotion(0, 0);
  Gap::Sg::igAnimation* b = character.GetMotion(1, 0);
  // A refused pair must not leave half a definition behind, which is why both lists are checked
  // after the two calls.
  EXPECT_FALSE(character.SetMotionTransition(0, 2, 10.0f));
  EXPECT_FALSE(character.SetMotionTransition(-1, 1, 10.0f));
  EXPECT_EQ(b->_transitionList->getCount(), 0);
  EXPECT_EQ(a->_transitionList->getCount(), 0);

  ASSERT_TRUE(character.SetMotionTransition(0, 1, 12.0f));
  ASSERT_EQ(b->_transitionList->getCount(), 1);
  EXPECT_EQ(a->_transitionList->getCount(), 0);
  auto* definition = static_cast<Gap::Sg::igAnimationTransitionDefinition*>(b->_transitionList->get(0));
  EXPECT_EQ(definition->_baseAnimation, a);
  ASSERT_EQ(definition->_transitionPointList->getCount(), 1);
  auto* point = static_cast<Gap::Sg::igAnimationTransitionPoint*>(definition->_transitionPointList->get(0));
  // The transition point lies at the full duration of a, so a plays to its end before b takes over
  // from its own time 0.
  EXPECT_EQ(point->_transitionTime, a->_duration);
  ASSERT_NE(point->_transitionParams, nullptr);
  EXPECT_EQ(point->_transitionParams->_startRatio, 0.0f);
  EXPECT_EQ(point->_transitionParams->_endRatio, 1.0f);
  // Twelve frames are about 0.2 s. Frames repeats the float arithmetic of the character, so the
  // comparison can be exact.
  EXPECT_EQ(point->_transitionParams->_duration, Frames(12.0f));
  EXPECT_EQ(point->_transitionParams->_targetStartTime, 0);
}

// Changing the rate must not make a motion jump. The test notes the local time of both states at
// t, then checks that it is the same after a slowdown and after a pause.
TEST_F(CharacterTest, PlaybackRateKeepsLocalTimeAndHoldPauses) {
  CKruCharacter character;
  LoadActor(character);
  character.ChangeMotion(0, 0, false, false, -1.0f);
  character.ChangeMotion(1, 0, false, false, 10.0f);
  ASSERT_EQ(StateCount(character), 2);
  const int64_t t = 3 * kSecond;
  int64_t before[2];
  for (int i = 0; i < 2; ++i) {
    auto* state = static_cast<igAnimationState*>(character.GetCombiner()->_animationStateList->get(i));
    // _localTime is a stored result, so computeLocalTime has to run for the wanted time before the
    // field is read.
    state->computeLocalTime(t);
    before[i] = state->_localTime;
  }

  character.SetPlaybackRate(t, 0.5f);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* state = static_cast<igAnimationState*>(character.GetCombiner()->_animationStateList->get(i));
    EXPECT_EQ(state->_timeScale, 0.5f);
    state->computeLocalTime(t);
    // The tolerance of 1 << 18 is 262144 ns, about a quarter of a millisecond. It is doubled
    // further down.
    EXPECT_NEAR(static_cast<double>(state->_localTime), static_cast<double>(before[i]), 1 << 18);
    state->computeLocalTime(t + 2 * kSecond);
    // Two seconds at rate 0.5 must advance the local time by one second.
    EXPECT_NEAR(static_cast<double>(state->_localTime - before[i]), static_cast<double>(kSecond), 2 << 18);
  }

  character.SetPlaybackRateHold(t, 0.0f);
  for (int i = 0; i < 2; ++i) {
    auto* state = static_cast<igAnimationState*>(character.GetCombiner()->_animationStateList->get(i));
    EXPECT_EQ(state->_status, igAnimationState::kPaused) << i;
    EXPECT_EQ(state->_timeScale, 0.0f);
  }
  // The four seconds of the pause must not count: at this time the states have to stand where they
  // stood at t.
  const int64_t resume = t + 4 * kSecond;
  character.SetPlaybackRateHold(resume, 1.0f);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    auto* state = static_cast<igAnimationState*>(character.GetCombiner()->_animationStateList->get(i));
    EXPECT_EQ(state->_status, igAnimationState::kPlaying);
    state->computeLocalTime(resume);
    EXPECT_NEAR(static_cast<double>(state->_localTime), static_cast<double>(before[i]), 2 << 18)
        << "resumes at the local time it paused at";
  }
}

// The loop time takes offset and start from the local time, divides by the duration and adds the
// start to the remainder. For 26100: 26100 - 100 - 1000 = 25000, which is 2 cycles and 5000, so
// the result is 6000.
TEST_F(CharacterTest, LoopTimeSplitsLocalTimeIntoCyclesAndPosition) {
  CKruCharacter character;
  LoadActor(character);
  igAnimationState* state = LastState(character);
  Gap::Sg::igAnimation* animation = state->_animation;
  // Small round values replace those of the loaded motion so that the expected results can be
  // worked out by hand.
  animation->_keyFrameTimeOffset = 100;
  animation->_startTime = 1000;
  animation->_duration = 10000;
  const struct {
    int64_t local;
    uint64_t cycles;
    int64_t result;
  } kCases[] = {
      {1100, 0, 1000},          // at the start
      {1100 + 9999, 0, 10999},  // the last nanosecond of the first cycle
      {1100 + 25000, 2, 6000},  // two and a half cycles
      {1099, UINT64_MAX / 10000, 1000 + static_cast<int64_t>(UINT64_MAX % 10000)},  // before the start: unsigned
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.local);
    state->_localTime = c.local;
    // 77 is no expected count, so a call that failed to write the cycles would show.
    uint64_t cycles = 77;
    int64_t duration = 0;
    // For 1099 the difference is -1, which wraps to 18446744073709551615 as an unsigned number.
    // Its remainder by 10000 is 1615, so the result is 2615. A change to signed arithmetic would
    // break this row.
    EXPECT_EQ(GetAnimationLoopTime(state, &cycles, &duration), c.result);
    EXPECT_EQ(cycles, c.cycles);
    EXPECT_EQ(duration, 10000);
  }
  // A duration of 0 cannot be divided by. The function then returns 0 and reports the duration,
  // but leaves the cycle count as the caller set it; -1 and 77 make both visible.
  animation->_duration = 0;
  uint64_t cycles = 77;
  int64_t duration = -1;
  EXPECT_EQ(GetAnimationLoopTime(state, &cycles, &duration), 0);
  EXPECT_EQ(duration, 0);
  EXPECT_EQ(cycles, 77u) << "no cycle count without a duration";
}

}  // namespace
}  // namespace stage
