/*
 * Exercises the animation combiner and the records it works with: field defaults, resetting, the
 * class-wide pools, release, and a write and read back through igSgRoundTrip. Objects are made by
 * class name and counted by hand, so a reference stored in a field is either the creation
 * reference handed over or one paid for with addRef. The pools, their lock and the settings belong
 * to the class rather than to one combiner, which is why each test calls startSgCore before it
 * touches them.
 */
#include "engine/sg/igAnimationCombiner.h"

#include <gtest/gtest.h>

#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/sg/igAnimationCombinerBoneInfo.h"
#include "engine/sg/igAnimationState.h"
#include "engine/sg/igAnimationTransition.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igTransformSource.h"
#include "tests/engine/sg/igSgBlocks.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

// Registry section used both to look the two combiner settings up and to write them. It has to be
// the section that class set-up reads, or the rows that set a key would still see false.
constexpr int kSgSection = 7;

TEST(igAnimationCombinerTest, NewStatesBoneInfosTransitionsAndCombinersStartFromTheirDefaults) {
  startSgCore();
  EXPECT_EQ(createByName("igAnimationSystem"), nullptr);

  auto* state = createByName<igAnimationState>("igAnimationState");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->_timeScale, 1.0f);
  EXPECT_TRUE(state->_new);
  EXPECT_EQ(state->_combineMode, igAnimationState::kOverride);
  EXPECT_EQ(state->_transitionMode, igAnimationState::kEaseIn);
  EXPECT_EQ(state->_status, igAnimationState::kPlaying);
  for (int64_t time :
       {state->_localTime, state->_baseTransitionTime, state->_timeBias, state->_blendStartTime, state->_blendDuration,
        state->_animationStartTime, state->_cachedCycleTime, state->_cycleMatchBaseDuration,
        state->_cycleMatchDurationRange, state->_cycleMatchTargetDuration, state->_timeRequested})
    EXPECT_EQ(time, 0);
  state->release();

  auto* info = createByName<igAnimationCombinerBoneInfo>("igAnimationCombinerBoneInfo");
  ASSERT_NE(info, nullptr);
  // The two neighbouring defaults differ from zero: -1 for _reflect and 1 for _lastKeyframe, so a
  // zero-filled record would not pass.
  EXPECT_EQ(info->_reflect, -1);
  EXPECT_EQ(info->_lastKeyframe, 1);
  EXPECT_EQ(info->_priority, 0);
  info->release();

  auto* definition = createByName<igAnimationTransitionDefinition>("igAnimationTransitionDefinition");
  ASSERT_NE(definition, nullptr);
  // The definition builds its point list itself, so a caller can append at once, while _params
  // stays null until somebody sets it.
  ASSERT_NE(definition->_transitionPointList, nullptr);
  EXPECT_EQ(definition->_transitionPointList->getCount(), 0);
  EXPECT_EQ(definition->_params, nullptr);
  definition->release();

  auto* combiner = createByName<igAnimationCombiner>("igAnimationCombiner");
  ASSERT_NE(combiner, nullptr);
  // The combiner's own state time starts at -1, unlike the times of a state, which start at 0.
  EXPECT_EQ(combiner->_animationStateTime, -1);
  EXPECT_EQ(combiner->_cleanStatesTimeThreshold, 100000000);
  EXPECT_EQ(combiner->_cleanStatesTransitionMargin, 16700000);
  ASSERT_NE(combiner->_boneInfoListList, nullptr);
  ASSERT_NE(combiner->_boneInfoListBase, nullptr);
  ASSERT_NE(combiner->_animationStateList, nullptr);
  EXPECT_EQ(combiner->_boneInfoListList->getCount(), 0);
  EXPECT_EQ(combiner->_boneInfoListBase->getCount(), 0);
  EXPECT_EQ(combiner->_animationStateList->getCount(), 0);
  EXPECT_EQ(combiner->_boneMatrixArray, nullptr);
  EXPECT_EQ(combiner->_blendMatrixArray, nullptr);
  // Without a matrix array even index 0 gives null instead of an address computed from a null
  // base.
  EXPECT_EQ(combiner->getBoneMatrix(0), nullptr);
  // Configured once the animation cache exists, whatever the skeleton.
  combiner->_skeleton = createByName<igSkeleton>("igSkeleton");
  // A skeleton alone is not enough. The field has taken over its creation reference, so the test
  // has no release for it.
  EXPECT_FALSE(combiner->isConfigured());
  allocateBlock<Math::igMatrix44f>(combiner, "_animationCacheMatrixArray", 1);
  EXPECT_TRUE(combiner->isConfigured());
  combiner->release();
}

TEST(igAnimationCombinerTest, ResettingABoneInfoOrAStateNullsItsReferencesAndLeavesTheirTargets) {
  startSgCore();
  auto* base = createByName<igAnimationState>("igAnimationState");
  // Any value other than the default 1.0 would do; it shows later whether the reset reached
  // through the pointer into the base state.
  base->_timeScale = 3.0f;
  auto* state = createByName<igAnimationState>("igAnimationState");
  state->_baseState = base;
  state->_cycleMatchTargetState = base;
  // Assigning these fields does not count a reference, so each one is paid for by hand: 1 from
  // creation plus 2 makes 3. resetFields has to give both back, which leaves the 1 checked below.
  base->addRef();
  base->addRef();
  state->_timeScale = 2.0f;
  state->_new = false;
  state->resetFields();
  EXPECT_EQ(state->_baseState, nullptr);
  EXPECT_EQ(state->_cycleMatchTargetState, nullptr);
  EXPECT_EQ(state->_timeScale, 1.0f);
  EXPECT_TRUE(state->_new);
  EXPECT_EQ(base->_timeScale, 3.0f);
  EXPECT_EQ(base->getRefCount(), 1);

  auto* info = createByName<igAnimationCombinerBoneInfo>("igAnimationCombinerBoneInfo");
  info->_animationState = base;
  // Same arithmetic with one holder: the count goes from 1 to 2 here and back to 1 in the reset.
  base->addRef();
  info->_reflect = 4;
  info->resetFields();
  EXPECT_EQ(info->_animationState, nullptr);
  EXPECT_EQ(info->_reflect, -1);
  EXPECT_EQ(base->_timeScale, 3.0f);
  EXPECT_EQ(base->getRefCount(), 1);
  info->release();
  state->release();
  base->release();
}

TEST(igAnimationCombinerTest, RegistrationMakesTheSharedPoolsAndReadsTheSettingsWithoutAddingThem) {
  startSgCore();
  Core::igRegistry* registry = Core::igCoreState::getInstance()->_registry;
  bool value = false;
  // A false return stands for an absent key. startSgCore has already set the class up, so reading
  // the settings must not have stored them.
  EXPECT_FALSE(registry->getBoolValue(kSgSection, "cleanCombinerStates", value, false, false));
  EXPECT_FALSE(registry->getBoolValue(kSgSection, "lockCombinerPool", value, false, false));
  // The rows depend on their order, because a key once set stays set. The third row therefore
  // still expects clean to be true although it only adds the lock key.
  const struct {
    const char* key;  // set before the class set-up runs again
    bool clean;
    bool lock;
  } kCases[] = {
      {nullptr, false, false},
      {"cleanCombinerStates", true, false},
      {"lockCombinerPool", true, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.key ? c.key : "no key");
    // The row without a key checks the set-up that startSgCore made, so it skips the teardown.
    if (c.key) {
      igAnimationCombiner::releaseClass();
      EXPECT_EQ(igAnimationCombiner::getBoneInfoPool(), nullptr);
      EXPECT_EQ(igAnimationCombiner::getStatePool(), nullptr);
      EXPECT_EQ(igAnimationCombiner::getPoolLock(), nullptr);
      EXPECT_EQ(igAnimationCombiner::getClassAnimation(), nullptr);
      // The key has to be written before initializeClass, which is where the settings take effect;
      // the running class would not pick it up.
      registry->setBoolValue(kSgSection, c.key, true);
      igAnimationCombiner::initializeClass();
    }
    ASSERT_NE(igAnimationCombiner::getBoneInfoPool(), nullptr);
    ASSERT_NE(igAnimationCombiner::getStatePool(), nullptr);
    EXPECT_NE(igAnimationCombiner::getClassAnimation(), nullptr);
    // The two pools are set up differently: reset mode is off for bone infos and on for states.
    EXPECT_FALSE(igAnimationCombiner::getBoneInfoPool()->_resetMode);
    EXPECT_TRUE(igAnimationCombiner::getStatePool()->_resetMode);
    EXPECT_EQ(igAnimationCombiner::getCleanCombinerStates(), c.clean);
    // The lock exists only when its setting is on, so a null lock is the normal unlocked case.
    EXPECT_EQ(igAnimationCombiner::getPoolLock() != nullptr, c.lock);
  }
  // With the lock, the shared pools are still used and dropped under it.
  igAnimationStatePool* states = igAnimationCombiner::getStatePool();
  // The returned state is not kept, since the pool itself holds it; the call only makes the pool
  // non-empty.
  states->acquire(igAnimationState::_Meta);
  ASSERT_GT(states->getCount(), 0);
  igAnimationCombiner::releasePooledStates();
  // Here both numbers fall to 0: the pool forgets what was handed out and also drops the objects.
  // Releasing a combiner, tested next, is checked on _freeIndex alone.
  EXPECT_EQ(states->_freeIndex, 0);
  EXPECT_EQ(states->getCount(), 0);
  // Leaves the class without pools, so a test that runs afterwards gets them from its own
  // startSgCore call.
  igAnimationCombiner::releaseClass();
  EXPECT_EQ(igAnimationCombiner::getPoolLock(), nullptr);
}

TEST(igAnimationCombinerTest, ReleasingAConfiguredCombinerGivesItsStatesAndBoneInfosBackToTheSharedPools) {
  startSgCore();
  igAnimationStatePool* states = igAnimationCombiner::getStatePool();
  igAnimationCombinerBoneInfoPool* infos = igAnimationCombiner::getBoneInfoPool();
  auto* combiner = createByName<igAnimationCombiner>("igAnimationCombiner");
  // The cache array is what makes isConfigured true, and this test is about the release of a
  // configured combiner.
  allocateBlock<Math::igMatrix44f>(combiner, "_animationCacheMatrixArray", 1);
  for (int bone = 0; bone < 2; ++bone) {
    auto* list = createByName<igAnimationCombinerBoneInfoList>("igAnimationCombinerBoneInfoList");
    // An acquired info is appended without a release, unlike the list made by name, whose creation
    // reference is dropped below.
    list->append(infos->acquire(igAnimationCombinerBoneInfo::_Meta));
    combiner->_boneInfoListList->append(list);
    list->release();
  }
  combiner->_animationStateList->append(states->acquire(igAnimationState::_Meta));
  // _freeIndex counts what is handed out: one state, and one info for each of two bones.
  EXPECT_EQ(states->_freeIndex, 1);
  EXPECT_EQ(infos->_freeIndex, 2);
  combiner->release();
  // Nothing else in the test hands anything back, so the drop to 0 comes from the combiner's
  // release.
  EXPECT_EQ(states->_freeIndex, 0);
  EXPECT_EQ(infos->_freeIndex, 0);
}

TEST(igAnimationCombinerTest, AReadCombinerTakesRestTranslationsAndSizesItsMatricesForTheSkeleton) {
  startSgCore();
  auto* skeleton = createByName<igSkeleton>("igSkeleton");
  for (int i = 0; i < 3; ++i) {
    auto* bone = createByName<igSkeletonBoneInfo>("igSkeletonBoneInfo");
    bone->_parentIdx = i - 1;
    // Bones form a chain with parents -1, 0 and 1. Bone 0 has no blend matrix, and bones 1 and 2
    // use 0 and 1, so three bones need only two joints.
    bone->_bmIdx = i == 0 ? -1 : i - 1;
    skeleton->_boneInfoList->append(bone);
    bone->release();
  }
  auto* rest = allocateBlock<Math::igVec3f>(skeleton, "_boneTranslationArray", 3);
  // The x values are 1, 2 and 3, so a translation taken from the wrong bone would show.
  for (int i = 0; i < 3; ++i) rest[i] = Math::igVec3f(1.0f + i, 2.0f, 3.0f);
  allocateBlock<Math::igMatrix44f>(skeleton, "_invJointArray", 2);
  skeleton->_jointCount = 2;

  auto* combiner = createByName<igAnimationCombiner>("igAnimationCombiner");
  combiner->_skeleton = skeleton;
  // Bone 1: one info driven by a source that leaves translation alone, one
  // whose source drives it, one without a source.
  auto* source = createByName<igTransformSource>("igTransformSequence1_5");
  ASSERT_NE(source, nullptr);
  // Only the middle value, 3, has the lowest bit set, the one that goes with driven translation.
  // The third info repeats 2 so that it differs from the first in nothing but its missing source.
  const unsigned char kChannels[] = {2, 3, 2};
  for (int bone = 0; bone < 3; ++bone) {
    auto* list = createByName<igAnimationCombinerBoneInfoList>("igAnimationCombinerBoneInfoList");
    for (int k = 0; k < 3; ++k) {
      auto* info = createByName<igAnimationCombinerBoneInfo>("igAnimationCombinerBoneInfo");
      info->_animationDrivenChannels = kChannels[k];
      if (k < 2) {
        info->_transformSource = source;
        // Six infos share the source, two on each bone, and each needs its own reference; the
        // creation reference is released at the end.
        source->addRef();
      }
      list->append(info);
      info->release();
    }
    combiner->_boneInfoListList->append(list);
    list->release();
  }
  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    igSgRoundTrip trip(combiner, swap);
    ASSERT_GT(trip.read, 0);
    auto* read = trip.get<igAnimationCombiner>();
    ASSERT_NE(read, nullptr);
    // The test never allocates these arrays, so they must have been made while reading.
    ASSERT_NE(read->_boneMatrixArray, nullptr);
    ASSERT_NE(read->_blendMatrixArray, nullptr);
    // The limits come from the skeleton: three bones allow indices 0 to 2, two joints allow 0 and
    // 1, and the next index gives null.
    EXPECT_NE(read->getBoneMatrix(2), nullptr);
    EXPECT_EQ(read->getBoneMatrix(3), nullptr);
    EXPECT_NE(read->getBlendMatrix(1), nullptr);
    EXPECT_EQ(read->getBlendMatrix(2), nullptr);
    for (int bone = 0; bone < 3; ++bone) {
      auto* list = static_cast<igAnimationCombinerBoneInfoList*>(read->_boneInfoListList->get(bone));
      auto info = [&](int k) { return static_cast<igAnimationCombinerBoneInfo*>(list->get(k)); };
      // For bone 2 the expected x is 1 + 2 = 3, its rest value. The other two infos keep 0, one
      // because its source drives translation, the other because it has no source.
      EXPECT_EQ(info(0)->_constantTranslation.x, 1.0f + bone) << bone;
      EXPECT_EQ(info(1)->_constantTranslation.x, 0.0f) << bone;
      EXPECT_EQ(info(2)->_constantTranslation.x, 0.0f) << bone;
    }
  }
  source->release();
  combiner->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
