// Playing animations through a combiner: adding and removing states,
// posing, blend ramps, cross-fades, speed changes, mirroring, transitions,
// cleaning and cycle matching.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/math/igQuaternionf.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationBlendParameters.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationCombinerBoneInfo.h"
#include "engine/sg/igAnimationState.h"
#include "engine/sg/igAnimationTransition.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSkeleton.h"
#include "tests/engine/sg/igSgBlocks.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// A source whose transform the test sets: the translation's x is the time
// asked for in milliseconds, its y a tag.
class igPlayTestSource : public igTransformSource {
  IG_DECLARE_META(igPlayTestSource)

 public:
  // Each output is written only when its pointer is set. A sample at 5000000 gives x = 5, so a
  // test can read from a bone's translation which local time was asked for. The call count tells a
  // recomputed pose from a kept one.
  int sampleTransform(Math::igQuaternionf* rotation, Math::igVec3f* translation, Math::igVec3f* scale, int64_t time,
                      int*) override {
    if (rotation) *rotation = _rotation;
    if (translation) *translation = Math::igVec3f(static_cast<float>(time) / 1.0e6f, _tag, 0.0f);
    if (scale) *scale = _scale;
    ++_samples;
    return 1;
  }
  unsigned int getDrivenChannels() override { return _channels; }

  Math::igQuaternionf _rotation{0.0f, 0.0f, 0.0f, 1.0f};
  float _tag = 0.0f;
  Math::igVec3f _scale{1.0f, 1.0f, 1.0f};
  unsigned int _channels = kTranslationChannel | kRotationChannel;
  int _samples = 0;
};
IG_DEFINE_META(igPlayTestSource, igTransformSource, .libraryGuard = &igSgLibraryGuard)

namespace {

using State = igAnimationState;

// The registry section under which the cleaning test sets "cleanCombinerStates".
constexpr int kSgSection = 7;
// One step of a state's clock.
constexpr int64_t kUnit = int64_t{1} << 18;
// A sixtieth of a second in nanoseconds, rounded up. It is about 63.6 clock steps, not a whole
// number, so tests that need exact local times count in kUnit instead.
constexpr int64_t kFrame = 16666667;

// The components run x, y, z, w.
const Math::igVec4f kIdentity(0.0f, 0.0f, 0.0f, 1.0f);
// A quarter turn about z.
const Math::igVec4f kQuarterZ(0.0f, 0.0f, 0.70710678f, 0.70710678f);

// Registers the class on each call, so no test has to do it before its first source. The caller
// owns the source and releases it, even after a clip has taken its own reference.
igPlayTestSource* makeSource(float tag, unsigned int channels = 3) {
  igPlayTestSource::registerClass();
  auto* source = igPlayTestSource::instantiateFromPool(nullptr);
  source->_tag = tag;
  source->_channels = channels;
  return source;
}

struct TrackSpec {
  const char* bone;
  igTransformSource* source;  // null: constant
  Math::igVec4f rotation;
  Math::igVec3f translation;
  // True places the bone by the track's translation, false leaves it at the skeleton's rest
  // translation.
  bool ownTranslation;
};

// A clip of the tracks, in order; the clip holds its own reference to each source.
igAnimation* makeClip(const char* name, const std::vector<TrackSpec>& tracks, int64_t duration, int priority = 1) {
  auto* animation = createByName<igAnimation>("igAnimation");
  animation->setName(name);
  animation->_duration = duration;
  animation->_priority = priority;
  animation->_useAnimationTransBoolArray = createByName<Core::igBitMask>("igBitMask");
  // The mask gets one bit per track and must have its size before bits are set. Bit i belongs to
  // track i, the same index a binding stores for a bone.
  animation->_useAnimationTransBoolArray->setBitCount(static_cast<unsigned int>(tracks.size()));
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    auto* track = createByName<igAnimationTrack>("igAnimationTrack");
    track->setName(tracks[i].bone);
    track->_source = tracks[i].source;
    // The assignment above takes no reference, so one is added by hand. A constant track has a
    // null source and adds none.
    Core::igObject::addRefIfSet(tracks[i].source);
    track->_constantQuaternion = tracks[i].rotation;
    track->_constantTranslation = tracks[i].translation;
    if (tracks[i].ownTranslation) animation->_useAnimationTransBoolArray->setBit(static_cast<unsigned int>(i));
    animation->_trackList->append(track);
    // The list keeps the track from here on.
    track->release();
  }
  // The caller owns the clip and has to release it.
  return animation;
}

// A chain of bones "root", "arm", "hand", "tip" (as many as asked) with
// rest translations (100 + i, 0, 0), a combiner set to it and a pass whose
// time the test gives.
struct Rig {
  // The count may run from 0 to 4, since there are four names to take from.
  explicit Rig(int bones = 3) {
    static const char* const kNames[] = {"root", "arm", "hand", "tip"};
    skeleton = createByName<igSkeleton>("igSkeleton");
    for (int i = 0; i < bones; ++i) {
      auto* bone = createByName<igSkeletonBoneInfo>("igSkeletonBoneInfo");
      bone->setName(kNames[i]);
      // The root gets parent -1, and each later bone hangs from the one before it.
      bone->_parentIdx = i - 1;
      bone->_bmIdx = -1;
      skeleton->_boneInfoList->append(bone);
      bone->release();
    }
    auto* rest = allocateBlock<Math::igVec3f>(skeleton, "_boneTranslationArray", bones);
    // Each bone has its own x, so a pose that falls back to the rest translation can be told
    // apart: 101 can only be the arm.
    for (int i = 0; i < bones; ++i) rest[i] = Math::igVec3f(100.0f + i, 0.0f, 0.0f);
    combiner = createByName<igAnimationCombiner>("igAnimationCombiner");
    // The skeleton must have its bones by now, because the combiner sizes its per-bone lists and
    // matrices from it in this call.
    combiner->setSkeleton(skeleton);
    pass = createByName<igCommonTraversal>("igCommonTraversal");
    pass->setVisualContext(nullptr);
    pass->_userTimeState = true;
  }
  ~Rig() {
    // The combiner goes before the skeleton it was set to.
    combiner->release();
    pass->release();
    skeleton->release();
  }
  // A copy would release the same three objects a second time.
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // Plays one frame at the given time in nanoseconds. A new state starts its clock at the first
  // call after it was added, so tests often pose once just to fix that start.
  void poseAt(int64_t time) {
    pass->setTime(time);
    pass->reset();
    combiner->update(pass, nullptr);
  }
  const Math::igMatrix44f& local(int bone) const { return combiner->getLocalMatrixArray()[bone]; }
  // The translation is the fourth row of the matrix, elements 12 to 14.
  Math::igVec3f translation(int bone) const {
    const float* m = local(bone).m;
    return Math::igVec3f(m[12], m[13], m[14]);
  }
  int states() const { return combiner->_animationStateList->getCount(); }
  State* state(int index) const { return static_cast<State*>(combiner->_animationStateList->get(index)); }
  // A bone's entries are sorted by rising priority, so index 0 lies at the bottom. An entry's
  // index may differ from the index of its state.
  igAnimationCombinerBoneInfoList* entries(int bone) const { return combiner->getBoneInfoList(bone); }
  igAnimationCombinerBoneInfo* entry(int bone, int index) const {
    return static_cast<igAnimationCombinerBoneInfo*>(entries(bone)->get(index));
  }
  // Adds the clip as the request says and answers addAnimation's result.
  int play(igAnimation* animation, State::CombineMode combine = State::kBlend,
           State::TransitionMode mode = State::kEaseInReplaceAll) {
    // Binding, priority and ramp stay at the request's defaults: the clip supplies the binding and
    // the priority, and the ramp comes from a transition definition or is a third of the clip's
    // duration. The answer is 1 when the state was added and 0 when it was refused.
    igAnimationBlendParameters request;
    request.setAnimation(animation);
    request._combineMode = combine;
    request._transitionMode = mode;
    return combiner->addAnimation(request);
  }

  igSkeleton* skeleton;
  igAnimationCombiner* combiner;
  igCommonTraversal* pass;
};

// The rotation part of a local matrix is the quaternion's, each row scaled.
void expectRotation(const Math::igMatrix44f& local, const Math::igQuaternionf& q,
                    const Math::igVec3f& scale = Math::igVec3f(1.0f, 1.0f, 1.0f)) {
  // Only the upper three rows and columns are compared; the translation is left to the caller. A
  // scale of (2, 3, 4) multiplies the first row by 2, the second by 3 and the third by 4.
  Math::igMatrix44f expected{};
  Math::igQuaternionf::getRotation(q, expected);
  const float factors[3] = {scale.x, scale.y, scale.z};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_NEAR(local.m[4 * row + column], expected.m[4 * row + column] * factors[row], 1e-5f)
          << row << "," << column;
}

Math::igQuaternionf quaternion(const Math::igVec4f& v) { return {v.x, v.y, v.z, v.w}; }

TEST(igAnimationCombinerPlayTest, AddingRefusesForeignBindingsAndSortsEntriesByPriority) {
  startSgCore();
  Rig rig;
  igAnimationStatePool* pool = igAnimationCombiner::getStatePool();
  // The pool is shared by all combiners, so the test compares with the index found here and not
  // with 0. The index rises by one for each state in use and must come back once the states are
  // gone.
  const int pooled = pool->_freeIndex;
  igAnimation* a =
      makeClip("a", {{"root", nullptr, kIdentity, {}, false}, {"arm", nullptr, kIdentity, {}, false}}, 30 * kFrame, 5);
  igAnimation* b =
      makeClip("b", {{"root", nullptr, kIdentity, {}, false}, {"arm", nullptr, kIdentity, {}, false}}, 30 * kFrame, 2);
  igAnimation* c = makeClip("c", {{"root", nullptr, kIdentity, {}, false}}, 30 * kFrame, 7);
  igAnimation* stranger = makeClip("stranger", {{"wing", nullptr, kIdentity, {}, false}}, 30 * kFrame);

  // Requests that give no binding fit for the combiner's skeleton.
  Rig other;
  igAnimationBinding* foreign = nullptr;
  // The other rig has the same bone names, so this binding matches the clip's tracks and is unfit
  // only because of its skeleton.
  a->getBinding(other.skeleton, foreign);
  auto* shortBinding = createByName<igAnimationBinding>("igAnimationBinding");
  shortBinding->_skeleton = rig.skeleton;
  // The skeleton was assigned by hand, so the binding's reference to it is added by hand as well.
  rig.skeleton->addRef();
  // Two entries for three bones: the skeleton is right but the last bone has none.
  allocateBlock<int>(shortBinding, "_boneTrackIdxArray", 2);
  const struct {
    const char* what;
    igAnimation* animation;
    igAnimationBinding* binding;
    bool mirrored;
  } kRefused[] = {
      {"no bone name matches a track", stranger, nullptr, false},
      {"a binding made for another skeleton", a, foreign, false},
      {"a binding shorter than the bones", a, shortBinding, false},
      {"a mirrored request without a mirrored binding", a, nullptr, true},
      {"no animation", nullptr, nullptr, false},
  };
  // A refused request must leave no trace: no state in the list, no entry on a bone and no state
  // taken from the pool.
  for (const auto& row : kRefused) {
    SCOPED_TRACE(row.what);
    igAnimationBlendParameters request;
    request.setAnimation(row.animation);
    request.setBinding(row.binding);
    request._mirrored = row.mirrored;
    EXPECT_EQ(rig.combiner->addAnimation(request), 0);
    EXPECT_EQ(rig.states(), 0);
    EXPECT_EQ(pool->_freeIndex, pooled);
    for (int bone = 0; bone < 3; ++bone) EXPECT_EQ(rig.entries(bone)->getCount(), 0);
  }
  shortBinding->release();

  // The first state is an override whatever the request says; a request
  // priority below 1 takes the animation's.
  ASSERT_EQ(rig.play(a), 1);
  EXPECT_EQ(rig.state(0)->_combineMode, State::kOverride);
  EXPECT_EQ(rig.entry(0, 0)->_priority, 5);
  EXPECT_EQ(pool->_freeIndex, pooled + 1);

  // A per-bone list shorter than the bones: bones past it take the
  // request's priority.
  igAnimationBlendParameters request;
  request.setAnimation(b);
  request._priority = 3;
  auto* priorities = createByName<Core::igIntList>("igIntList");
  const int kListed[] = {9};
  priorities->appendArray(1, kListed);
  request.setBonePriorities(priorities);
  // The request still uses the list in the call below, held by its own reference.
  priorities->release();
  ASSERT_EQ(rig.combiner->addAnimation(request), 1);
  // Root: a (5) then b (9) over it; arm: b (3) below a (5), whose override
  // entry stays the base.
  EXPECT_EQ(rig.entry(0, 1)->_animationState, rig.state(1));
  EXPECT_EQ(rig.entry(0, 1)->_priority, 9);
  EXPECT_EQ(rig.combiner->getBaseIndex(0), 0);
  EXPECT_EQ(rig.entry(1, 0)->_animationState, rig.state(1));
  EXPECT_EQ(rig.entry(1, 0)->_priority, 3);
  // The base index counts within the bone's entries, not within the states. Entry b went in below
  // a, so a moved from 0 to 1 and the base index moved with it.
  EXPECT_EQ(rig.combiner->getBaseIndex(1), 1);

  // Equal priorities: the later entry goes above; an override above the base
  // becomes the base.
  igAnimationBlendParameters overriding;
  overriding.setAnimation(c);
  overriding._combineMode = State::kOverride;
  overriding._priority = 9;
  ASSERT_EQ(rig.combiner->addAnimation(overriding), 1);
  EXPECT_EQ(rig.entry(0, 2)->_animationState, rig.state(2));
  EXPECT_EQ(rig.combiner->getBaseIndex(0), 2);

  // Removing: the base follows the highest override; the last state left
  // becomes the override.
  State* middle = rig.state(1);
  // The root is left with a at 0 and c at 1, so its base goes from 2 to 1. The arm is left with a
  // alone, so its base goes from 1 to 0. Removing the same state again finds nothing and answers
  // 0.
  EXPECT_EQ(rig.combiner->removeAnimationState(middle), 1);
  EXPECT_EQ(rig.combiner->removeAnimationState(middle), 0);
  EXPECT_EQ(rig.entries(0)->getCount(), 2);
  EXPECT_EQ(rig.combiner->getBaseIndex(0), 1);
  EXPECT_EQ(rig.combiner->getBaseIndex(1), 0);
  // State a is made a blend by hand; otherwise it would still be the override it started as, and
  // the change made by the next removal could not be seen.
  rig.state(0)->_combineMode = State::kBlend;
  EXPECT_EQ(rig.combiner->removeAnimationState(rig.state(1)), 1);
  EXPECT_EQ(rig.state(0)->_combineMode, State::kOverride);
  EXPECT_EQ(rig.combiner->removeAllAnimations(), 1);
  EXPECT_EQ(rig.combiner->removeAllAnimations(), 0);
  // All states have gone back to the pool.
  EXPECT_EQ(pool->_freeIndex, pooled);
  for (igAnimation* clip : {a, b, c, stranger}) clip->release();
}

TEST(igAnimationCombinerPlayTest, SettingTheSkeletonSizesEveryPerBoneBlockAndDropsWhatPlays) {
  startSgCore();
  Rig rig;
  igAnimation* clip = makeClip("a", {{"root", nullptr, kIdentity, {}, true}}, 30 * kFrame);
  ASSERT_EQ(rig.play(clip), 1);
  // Starting from three bones, the rounds grow the blocks, shrink them, drop the joints and
  // finally drop the bones too.
  const struct {
    int bones;
    int joints;
  } kCases[] = {{4, 2}, {2, 1}, {3, 0}, {0, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.bones << " bones, " << c.joints << " joints");
    Rig other(c.bones);
    other.skeleton->_jointCount = c.joints;
    rig.combiner->setSkeleton(other.skeleton);
    // A clip plays only in the first round, so that is where the dropping of states is put to the
    // test.
    EXPECT_EQ(rig.states(), 0);
    EXPECT_EQ(rig.combiner->_skeleton, other.skeleton);
    EXPECT_EQ(rig.combiner->_boneInfoListList->getCount(), c.bones);
    EXPECT_EQ(rig.combiner->_boneInfoListBase->getCount(), c.bones);
    EXPECT_EQ(rig.combiner->getBoneSlotCount(), c.bones);
    EXPECT_EQ(rig.combiner->isConfigured(), c.bones > 0);
    // An index equal to the count is already out of range and gives null, for bones as for joints.
    EXPECT_EQ(rig.combiner->getBoneMatrix(c.bones), nullptr);
    EXPECT_EQ(rig.combiner->getBlendMatrix(c.joints), nullptr);
    EXPECT_EQ(rig.combiner->_blendMatrixArray != nullptr, c.joints > 0);
    if (c.bones > 0) {
      EXPECT_NE(rig.combiner->getBoneMatrix(c.bones - 1), nullptr);
      // A fresh local matrix is not the identity: its rotation part is zero and only the last
      // element is 1.
      EXPECT_EQ(rig.local(c.bones - 1).m[15], 1.0f);
      EXPECT_EQ(rig.local(c.bones - 1).m[0], 0.0f);
    }
    // With no joints this asks for index -1, which must give null as well.
    EXPECT_EQ(rig.combiner->getBlendMatrix(c.joints - 1) != nullptr, c.joints > 0);
    // The combiner lets go of the skeleton before the rig does.
    rig.combiner->setSkeleton(rig.skeleton);
  }
  clip->release();
}

TEST(igAnimationCombinerPlayTest, ALoneStatePosesItsBonesOncePerTimeAndADrivenlessOneNothing) {
  startSgCore();
  Rig rig(4);
  igPlayTestSource* hand = makeSource(4.0f, igTransformSource::kTranslationChannel |
                                                igTransformSource::kRotationChannel | igTransformSource::kScaleChannel);
  hand->_rotation = quaternion(kQuarterZ);
  hand->_scale = Math::igVec3f(2.0f, 3.0f, 4.0f);
  // One bone for each way to be posed: the root by a constant track with its own translation, the
  // arm by a constant track at rest, the hand by a source, and the tip by nothing.
  igAnimation* clip = makeClip("pose",
                               {{"root", nullptr, kQuarterZ, {5.0f, 6.0f, 7.0f}, true},
                                {"arm", nullptr, kIdentity, {5.0f, 6.0f, 7.0f}, false},
                                {"hand", hand, kIdentity, {}, true}},
                               30 * kFrame);
  ASSERT_EQ(rig.play(clip), 1);
  const int64_t start = 1000 * kUnit;
  // The state's clock starts at the first of these poses, so the source is asked for the elapsed
  // time and not for the pass time. Ten steps are 2621440 ns, which puts the hand at x = 2.62144.
  for (const int64_t elapsed : {int64_t{0}, 10 * kUnit}) {
    rig.poseAt(start + elapsed);
    expectRotation(rig.local(0), quaternion(kQuarterZ));
    EXPECT_FLOAT_EQ(rig.translation(0).y, 6.0f) << "the track's own translation";
    EXPECT_FLOAT_EQ(rig.translation(1).x, 101.0f) << "the rest translation";
    EXPECT_FLOAT_EQ(rig.translation(2).x, static_cast<float>(elapsed) / 1.0e6f) << "sampled at the local time";
    EXPECT_FLOAT_EQ(rig.translation(2).y, 4.0f);
    // The hand's rows carry the scale.
    expectRotation(rig.local(2), quaternion(kQuarterZ), Math::igVec3f(2.0f, 3.0f, 4.0f));
    // The tip has no track: its zero pose stays.
    EXPECT_EQ(rig.local(3).m[0], 0.0f);
    EXPECT_EQ(rig.local(3).m[15], 1.0f);
  }
  // From here on the sample count must stand still, first because the time is the same and then
  // because the state is paused although the time moves on.
  const int samples = hand->_samples;
  rig.poseAt(start + 10 * kUnit);
  EXPECT_EQ(hand->_samples, samples) << "nothing recomputed at the same time";
  rig.state(0)->_status = State::kPaused;
  rig.poseAt(start + 20 * kUnit);
  EXPECT_EQ(hand->_samples, samples) << "a paused lone state keeps its pose";
  EXPECT_EQ(rig.combiner->removeAllAnimations(), 1);

  // A binding that gives no bone a track: the state plays and poses nothing.
  auto* empty = createByName<igAnimationBinding>("igAnimationBinding");
  // Setting the skeleton gives the binding its array of one track index per bone, which the next
  // line fills with -1 for no track.
  empty->setSkeleton(rig.skeleton);
  for (int bone = 0; bone < 4; ++bone) empty->_boneTrackIdxArray[bone] = -1;
  igAnimationBlendParameters request;
  request.setAnimation(clip);
  request.setBinding(empty);
  empty->release();
  // Unlike a clip whose track names match no bone, an explicit binding without tracks is accepted.
  ASSERT_EQ(rig.combiner->addAnimation(request), 1);
  // This has to be a copy, since a reference would follow the matrix through the update.
  const Math::igMatrix44f before = rig.local(2);
  rig.poseAt(start + 30 * kUnit);
  EXPECT_EQ(rig.local(2).m[12], before.m[12]);
  // The update has dealt with the state even though there was nothing to pose.
  EXPECT_FALSE(rig.state(0)->_new);
  clip->release();
  hand->release();
}

// A plays alone; B comes in over 10 frames at 1/60 s and takes over as its
// transition mode says. Its ramp is either asked for or, without blend
// parameters and transition definitions, a third of its duration.
TEST(igAnimationCombinerPlayTest, ACrossFadeRampsTheRatioThenTheNewStateTakesOverAsItsModeSays) {
  startSgCore();
  const struct {
    const char* what;
    State::TransitionMode mode;
    // False leaves the ramp to its default. A third of 30 frames is the same 10 frames as the
    // explicit ramp, so one set of expectations serves both.
    bool explicitRamp;
    bool easesOut;
    int statesAtEnd;  // A first when it stays
  } kCases[] = {
      {"ease in, replacing all", State::kEaseInReplaceAll, true, false, 1},
      {"the default ramp", State::kEaseInReplaceAll, false, false, 1},
      {"ease in, replacing without a base", State::kEaseInReplace, true, false, 1},
      {"ease in, keeping what lies below", State::kEaseIn, true, false, 2},
      {"ease out", State::kEaseOut, true, true, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    igAnimation* a = makeClip("a", {{"root", nullptr, kIdentity, {0.0f, 0.0f, 0.0f}, true}}, 30 * kFrame);
    igAnimation* b = makeClip("b", {{"root", nullptr, kQuarterZ, {10.0f, 0.0f, 0.0f}, true}}, 30 * kFrame);
    ASSERT_EQ(rig.play(a), 1);
    const int64_t start = 100 * kFrame;
    // A is posed before B is added, so its clock already runs when B's ramp starts at the next
    // pose.
    rig.poseAt(start - kFrame);
    igAnimationBlendParameters request;
    request.setAnimation(b);
    request._transitionMode = c.mode;
    if (c.explicitRamp) {
      request._blendStartRatio = 0.0f;
      request._blendEndRatio = 1.0f;
      request._blendDuration = 10 * kFrame;
    }
    ASSERT_EQ(rig.combiner->addAnimation(request), 1);
    State* fading = rig.state(1);
    // Frame 0 starts the ramp. At frame 3 the weight is 0.3, which gives x = 3 and a turn of 27
    // degrees; easing out it is 0.7, with x = 7 and 63 degrees.
    for (int frame = 0; frame <= 10; ++frame) {
      SCOPED_TRACE(frame);
      rig.poseAt(start + frame * kFrame);
      const float ramp = static_cast<float>(frame) / 10.0f;
      const float w = c.easesOut ? 1.0f - ramp : ramp;
      // At frame 10 the ramp is over and a state may have been removed. When easing out that is
      // the fading state itself, so its pointer must not be read any more.
      if (frame < 10) {
        ASSERT_EQ(rig.states(), 2);
        EXPECT_NEAR(fading->_currentBlendRatio, w, 1e-6f);
      }
      if (frame < 10) {
        Math::igQuaternionf expected{};
        Math::igQuaternionf::slerp(expected, quaternion(kIdentity), quaternion(kQuarterZ), w);
        expectRotation(rig.local(0), expected);
        EXPECT_NEAR(rig.translation(0).x, 10.0f * w, 1e-5f);
      }
    }
    ASSERT_EQ(rig.states(), c.statesAtEnd);
    // The topmost state is what remains in charge: B in the ease-in cases and A after easing out.
    State* left = rig.state(rig.states() - 1);
    EXPECT_EQ(left->_animation, c.easesOut ? a : b);
    EXPECT_EQ(left->_combineMode, State::kOverride);
    // When A stays below, B's entry is at 1 and is the base; with one state left the base is at 0.
    EXPECT_EQ(rig.combiner->getBaseIndex(0), c.statesAtEnd - 1);
    EXPECT_NEAR(rig.translation(0).x, c.easesOut ? 0.0f : 10.0f, 1e-5f);
    expectRotation(rig.local(0), quaternion(c.easesOut ? kIdentity : kQuarterZ));
    a->release();
    b->release();
  }
}

TEST(igAnimationCombinerPlayTest, ScaledTimeTruncatesTheScaledUnsignedStepCount) {
  startSgCore();
  // The time is cut to whole steps, scaled, cut toward zero and turned back into time: 3 steps and
  // a bit at 0.5 give 1.5, so 1, and at -0.5 they give -1. The step count is an unsigned 32-bit
  // number, so -1 step becomes 4294967295, which as a float rounds to 4294967296.
  const struct {
    int64_t time;
    float scale;
    int64_t scaled;
  } kCases[] = {
      {10 * kUnit, 1.0f, 10 * kUnit},
      {3 * kUnit + 5, 0.5f, 1 * kUnit},
      {3 * kUnit, -0.5f, -1 * kUnit},
      {-kUnit, 1.0f, int64_t{4294967296} * kUnit},
  };
  for (const auto& c : kCases) {
    // The same call is made twice because a repeated pair of arguments must give the same answer
    // as the first.
    EXPECT_EQ(State::scaleTime(c.time, c.scale), c.scaled) << c.time << " x " << c.scale;
    EXPECT_EQ(State::scaleTime(c.time, c.scale), c.scaled) << "cached";
  }
}

TEST(igAnimationCombinerPlayTest, ChangingTheSpeedByReanchoringKeepsTheLocalTimeAndChangesItsRate) {
  startSgCore();
  // The local time adds up over the rounds to 400 * (0.5 + 2 + 1 + 3) = 2600 steps. That is past
  // the clip's length of about 1907 steps, and it is expected to run on without wrapping.
  const float kScales[] = {0.5f, 2.0f, 1.0f, 3.0f};
  Rig rig;
  igPlayTestSource* root = makeSource(0.0f);
  igAnimation* clip = makeClip("walk", {{"root", root, kIdentity, {}, true}}, 30 * kFrame);
  ASSERT_EQ(rig.play(clip), 1);
  int64_t now = 4000 * kUnit;
  rig.poseAt(now);
  State* state = rig.state(0);
  for (const float scale : kScales) {
    SCOPED_TRACE(scale);
    const int64_t before = state->_localTime;
    state->changeTimeScale(scale, now);
    // Recomputed for the very moment of the change, the local time may move by one step at most,
    // which is what rounding to whole steps can cost.
    state->computeLocalTime(now);
    EXPECT_LE(std::abs(state->_localTime - before), kUnit) << "no jump";
    now += 400 * kUnit;
    rig.poseAt(now);
    // At scale 0.5 the 400 steps of pass time become 200 of local time, at 3 they become 1200. The
    // slack of two steps leaves room for the one allowed above and for one more lost by
    // truncation.
    EXPECT_NEAR(static_cast<double>(state->_localTime - before), 400.0 * scale * kUnit, 2.0 * kUnit);
    EXPECT_FLOAT_EQ(rig.translation(0).x, static_cast<float>(state->_localTime) / 1.0e6f) << "sampled there";
  }
  clip->release();
  root->release();
}

// Two bits per bone choose the axis a mirrored binding reflects across:
// constant tracks are mirrored when added, sampled ones at every sample.
TEST(igAnimationCombinerPlayTest, AMirroredBindingReflectsConstantAndSampledTracks) {
  startSgCore();
  // The squares add up to 1, so this is a unit quaternion. Its x, y and z all differ, so a
  // reflection across the wrong axis cannot pass unnoticed.
  const Math::igVec4f kTilt(0.1f, 0.2f, 0.3f, 0.92736185f);
  const struct {
    int code;  // 0 none, 1 x, 2 y, 3 z
    // Reflecting across an axis keeps that axis's component and w and negates the other two, while
    // the translation changes sign on that axis alone.
    Math::igVec4f rotation;
    float translationSign[3];
  } kCases[] = {
      {0, {0.1f, 0.2f, 0.3f, 0.92736185f}, {1.0f, 1.0f, 1.0f}},
      {1, {0.1f, -0.2f, -0.3f, 0.92736185f}, {-1.0f, 1.0f, 1.0f}},
      {2, {-0.1f, 0.2f, -0.3f, 0.92736185f}, {1.0f, -1.0f, 1.0f}},
      {3, {-0.1f, -0.2f, 0.3f, 0.92736185f}, {1.0f, 1.0f, -1.0f}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.code);
    Rig rig;
    igPlayTestSource* arm = makeSource(2.0f);
    arm->_rotation = quaternion(kTilt);
    igAnimation* clip = makeClip(
        "wave", {{"root", nullptr, kTilt, {1.0f, 2.0f, 3.0f}, true}, {"arm", arm, kIdentity, {}, true}}, 30 * kFrame);
    auto* mirrored = createByName<igAnimationBinding>("igAnimationBinding");
    mirrored->setSkeleton(rig.skeleton);
    mirrored->_boneTrackIdxArray[0] = 0;
    mirrored->_boneTrackIdxArray[1] = 1;
    mirrored->_boneTrackIdxArray[2] = -1;
    mirrored->_bindCount = 2;
    mirrored->_reflectTrack = createByName<Core::igBitMask>("igBitMask");
    // Two bits for each of the three bones; the hand has no track and its bits stay clear.
    mirrored->_reflectTrack->setBitCount(6);
    // Bone 0 has bits 0 and 1, bone 1 has bits 2 and 3. Code 2 sets bits 1 and 3, and code 3 sets
    // all four.
    for (unsigned int bone = 0; bone < 2; ++bone)
      for (unsigned int bit = 0; bit < 2; ++bit)
        if (c.code & (1 << bit)) mirrored->_reflectTrack->setBit(2 * bone + bit);
    // The request carries no binding, so the combiner has to find this one through the clip's
    // list. Without it a mirrored request is refused.
    clip->_bindingList->append(mirrored);
    mirrored->release();
    igAnimationBlendParameters request;
    request.setAnimation(clip);
    request._mirrored = true;
    ASSERT_EQ(rig.combiner->addAnimation(request), 1);
    igAnimationBinding* plain = nullptr;
    EXPECT_EQ(clip->findBinding(rig.skeleton, plain), -1) << "no plain binding made";
    const int64_t start = 100 * kUnit;
    // The first pose starts the clock and the second samples the arm 8 steps later, at 2097152 ns.
    rig.poseAt(start);
    rig.poseAt(start + 8 * kUnit);
    const float root[3] = {1.0f, 2.0f, 3.0f};
    // The sampled z is 0, where a change of sign does not show, so for the z axis the arm's
    // reflection is proved by its rotation.
    const float sampled[3] = {static_cast<float>(8 * kUnit) / 1.0e6f, 2.0f, 0.0f};
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_FLOAT_EQ(rig.local(0).m[12 + axis], root[axis] * c.translationSign[axis]) << axis;
      EXPECT_FLOAT_EQ(rig.local(1).m[12 + axis], sampled[axis] * c.translationSign[axis]) << axis;
    }
    expectRotation(rig.local(0), quaternion(c.rotation));
    expectRotation(rig.local(1), quaternion(c.rotation));
    clip->release();
    arm->release();
  }
}

// A plays from local time 0 at time 0 over 4000 steps; B has a definition
// from A with transition points and is added when A is at 400 steps: it
// waits for the point the scan chooses, then ramps over 100 steps.
TEST(igAnimationCombinerPlayTest, ATransitionWaitsForTheChosenPointOfTheBaseAnimation) {
  startSgCore();
  const struct {
    const char* what;
    // The order of the points matters. In the second case the first point, 200, is already behind,
    // so it is taken in the next cycle at 4000 + 200 steps, although 700 still lies ahead in this
    // one.
    std::vector<int64_t> points;
    int64_t baseDuration;
    int64_t startsAt;  // A's local time (= time) at which B starts
  } kCases[] = {
      {"the nearest point ahead", {700 * kUnit, 500 * kUnit, 900 * kUnit}, 4000 * kUnit, 500 * kUnit},
      {"a first point behind: that point in the next cycle", {200 * kUnit, 700 * kUnit}, 4000 * kUnit, 4200 * kUnit},
      {"a base without duration: cycle 0 at 0", {100 * kUnit}, 0, 400 * kUnit},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    igPlayTestSource* walking = makeSource(1.0f);
    igAnimation* a = makeClip("a", {{"root", walking, kIdentity, {}, true}}, c.baseDuration);
    igAnimation* b = makeClip("b", {{"root", nullptr, kQuarterZ, {10.0f, 0.0f, 0.0f}, true}}, 4000 * kUnit);
    auto* definition = createByName<igAnimationTransitionDefinition>("igAnimationTransitionDefinition");
    definition->_baseAnimation = a;
    for (const int64_t time : c.points) {
      auto* point = createByName<igAnimationTransitionPoint>("igAnimationTransitionPoint");
      point->_transitionTime = time;
      // The new parameters are handed to the point without a release, unlike the point itself,
      // which the list below takes its own reference to.
      point->_transitionParams = createByName<igAnimationTransitionParams>("igAnimationTransitionParams");
      point->_transitionParams->_startRatio = 0.0f;
      point->_transitionParams->_endRatio = 1.0f;
      point->_transitionParams->_duration = 100 * kUnit;
      // The local time at which B begins, in place of 0.
      point->_transitionParams->_targetStartTime = 50 * kUnit;
      definition->_transitionPointList->append(point);
      point->release();
    }
    b->_transitionList->append(definition);
    definition->release();

    ASSERT_EQ(rig.play(a), 1);
    // Starting A at pass time 0 makes its local time equal to the pass time, so the points can be
    // compared with it directly.
    rig.poseAt(0);
    ASSERT_EQ(rig.play(b), 1);
    State* waiting = rig.state(1);
    const int64_t added = 400 * kUnit;
    // B has its first update here, with A at 400 steps, and this is when its transition point is
    // chosen.
    rig.poseAt(added);
    EXPECT_EQ(waiting->_baseState, rig.state(0));
    // Without a duration there is no next cycle: the transition time stays at 100 steps, which has
    // already passed, so B starts at once.
    EXPECT_EQ(waiting->_baseTransitionTime, c.baseDuration == 0 ? 100 * kUnit : c.startsAt);
    if (c.startsAt > added) {
      EXPECT_EQ(waiting->_status, State::kAwaitingTransitionPoint);
      EXPECT_FLOAT_EQ(rig.translation(0).x, static_cast<float>(added) / 1.0e6f) << "A alone";
      // One step short of the point B must still be waiting, which shows that the start is neither
      // early nor rounded.
      rig.poseAt(c.startsAt - kUnit);
      EXPECT_EQ(waiting->_status, State::kAwaitingTransitionPoint);
      rig.poseAt(c.startsAt);
    }
    EXPECT_EQ(waiting->_status, State::kPlaying);
    EXPECT_EQ(waiting->_localTime, 50 * kUnit) << "the point's start time";
    EXPECT_FLOAT_EQ(waiting->_currentBlendRatio, 0.0f);
    // The ramp counts from the moment B started and not from when it was added. Its default
    // transition mode replaces all, so A goes at the end.
    rig.poseAt(c.startsAt + 100 * kUnit);
    ASSERT_EQ(rig.states(), 1) << "A replaced at the end of the ramp";
    // The state is the same object, moved to index 0 by A's removal.
    EXPECT_EQ(rig.state(0), waiting);
    a->release();
    b->release();
    walking->release();
  }
}

// A tween with its own ramp pauses the state its definition takes over from;
// without a definition it pauses everything before it when it replaces all,
// and otherwise plays as a plain blend.
TEST(igAnimationCombinerPlayTest, ATweenPausesTheStateItComesFrom) {
  startSgCore();
  const struct {
    const char* what;
    bool defined;
    State::TransitionMode mode;
    bool basePaused;
    State::CombineMode combine;
  } kCases[] = {
      {"a definition from the playing clip", true, State::kEaseIn, true, State::kTween},
      {"no definition, replacing all", false, State::kEaseInReplaceAll, true, State::kTween},
      {"no definition, easing in", false, State::kEaseIn, false, State::kBlend},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Rig rig;
    igAnimation* a = makeClip("a", {{"root", nullptr, kIdentity, {}, true}}, 30 * kFrame);
    igAnimation* b = makeClip("b", {{"root", nullptr, kQuarterZ, {}, true}}, 30 * kFrame);
    if (c.defined) {
      auto* definition = createByName<igAnimationTransitionDefinition>("igAnimationTransitionDefinition");
      definition->_baseAnimation = a;
      // The definition has no transition points, so the tween does not wait and starts its ramp at
      // its first pose.
      b->_transitionList->append(definition);
      definition->release();
    }
    ASSERT_EQ(rig.play(a), 1);
    rig.poseAt(0);
    igAnimationBlendParameters request;
    request.setAnimation(b);
    request._combineMode = State::kTween;
    request._transitionMode = c.mode;
    request._blendStartRatio = 0.0f;
    request._blendEndRatio = 0.5f;
    request._blendDuration = 10 * kFrame;
    ASSERT_EQ(rig.combiner->addAnimation(request), 1);
    rig.poseAt(kFrame);
    State* base = rig.state(0);
    State* tween = rig.state(1);
    EXPECT_EQ(base->_status == State::kPaused, c.basePaused);
    // A base state is recorded only when a definition names the clip that is playing; replacing
    // all pauses A without one.
    EXPECT_EQ(tween->_baseState, c.defined ? base : nullptr);
    EXPECT_EQ(tween->_combineMode, c.combine);
    const int64_t before = base->_localTime;
    rig.poseAt(5 * kFrame);
    EXPECT_EQ(base->_localTime == before, c.basePaused) << "a paused clock stands";
    // The ramp began at frame 1, so frame 5 is 4 of its 10 frames in: 0.4 of the way from 0 to 0.5
    // is 0.2.
    EXPECT_NEAR(tween->_currentBlendRatio, 0.2f, 1e-6f);
    a->release();
    b->release();
  }
}

// With "cleanCombinerStates", a state whose ramp ended more than the margin
// ago by the combiner's state time finishes what it replaces, even while the
// pass time has not reached the end of its ramp.
TEST(igAnimationCombinerPlayTest, CleaningFinishesWhatAStateReplacesOnceItsRampIsLongOver) {
  startSgCore();
  Core::igRegistry* registry = Core::igCoreState::getInstance()->_registry;
  const int64_t kSecond = 1000000000;
  // The ramp ends at 10 s of state time. At 16 ms past that the old state is still kept and at 17
  // ms it is gone, so the margin lies between the two.
  const struct {
    const char* what;
    bool clean;
    int64_t stateTime;
    int statesLeft;
  } kCases[] = {
      {"cleaning off", false, 11 * kSecond, 2},
      {"within the margin", true, 10 * kSecond + 16000000, 2},
      {"past the margin", true, 10 * kSecond + 17000000, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The class takes the setting up when it is initialized, so it is released, the value changed
    // and the class initialized again. Each rig ends with its round, so none of this test's
    // combiners lives through the change.
    igAnimationCombiner::releaseClass();
    registry->setBoolValue(kSgSection, "cleanCombinerStates", c.clean);
    igAnimationCombiner::initializeClass();
    Rig rig;
    // B is added while the state time is 0, which puts the end of its 10 s ramp at 10 s on that
    // clock.
    rig.combiner->_animationStateTime = 0;
    igAnimation* a = makeClip("a", {{"root", nullptr, kIdentity, {}, true}}, 30 * kFrame);
    igAnimation* b = makeClip("b", {{"root", nullptr, kQuarterZ, {}, true}}, 30 * kFrame);
    ASSERT_EQ(rig.play(a), 1);
    rig.poseAt(0);
    igAnimationBlendParameters request;
    request.setAnimation(b);
    request._blendStartRatio = 0.0f;
    request._blendEndRatio = 1.0f;
    request._blendDuration = 10 * kSecond;
    ASSERT_EQ(rig.combiner->addAnimation(request), 1);
    rig.poseAt(kSecond);
    ASSERT_EQ(rig.states(), 2);
    // The state time is moved ahead by hand, apart from the pass time.
    rig.combiner->_animationStateTime = c.stateTime;
    // By the pass time B is only 1 s into its ramp, so if A is gone here, only the cleaning can
    // have removed it.
    rig.poseAt(2 * kSecond);
    EXPECT_EQ(rig.states(), c.statesLeft);
    EXPECT_EQ(rig.state(rig.states() - 1)->_animation, b);
    a->release();
    b->release();
  }
  // The class is set up once more with cleaning off, so the last case's setting does not reach
  // later tests.
  igAnimationCombiner::releaseClass();
  registry->setBoolValue(kSgSection, "cleanCombinerStates", false);
  igAnimationCombiner::initializeClass();
}

// A cycle-match target follows its target duration: the ratio's share of
// the range over the base, or the value set by hand; a duration of 0
// leaves the time scale alone.
TEST(igAnimationCombinerPlayTest, ACycleMatchTargetScalesItsTimeToItsTargetDuration) {
  startSgCore();
  // The scale is the clip's 4000 steps over the target duration: 4000 / 8000 = 0.5 and 4000 / 2000
  // = 2.
  const struct {
    bool manual;
    int64_t targetDuration;  // set by hand, or the base (range 1000 steps)
    float scale;
  } kCases[] = {
      {true, 8000 * kUnit, 0.5f},
      {true, 0, 1.0f},
      {false, 2000 * kUnit, 2.0f},
      {false, 0, 1.0f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.manual << " " << c.targetDuration);
    Rig rig;
    igAnimation* clip = makeClip("loop", {{"root", nullptr, kIdentity, {}, true}}, 4000 * kUnit);
    ASSERT_EQ(rig.play(clip), 1);
    State* state = rig.state(0);
    state->_isCycleMatchTarget = true;
    state->_manualCycleMatch = c.manual;
    if (c.manual) {
      state->_cycleMatchTargetDuration = c.targetDuration;
    } else {
      state->_cycleMatchBaseDuration = c.targetDuration;
      // The expected scale of 2 means that the lone state adds none of this range to the base; the
      // whole of it would give 4000 / 3000.
      state->_cycleMatchDurationRange = 1000 * kUnit;
    }
    rig.poseAt(100 * kUnit);
    EXPECT_FLOAT_EQ(state->_timeScale, c.scale);
    // This is the state's first pose, so its local time is still 0 and the new scale must not move
    // it.
    EXPECT_EQ(state->_localTime, 0) << "no jump";
    clip->release();
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
