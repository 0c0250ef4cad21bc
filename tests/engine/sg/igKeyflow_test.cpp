#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igRegistry.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igKeyflowAnimationSource.h"
#include "engine/sg/igKeyflowAnimationState.h"
#include "engine/sg/igKeyflowContextPool.h"
#include "engine/sg/igKeyflowTransformSource.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace {

using namespace Gap;
using namespace Gap::Sg;
namespace sgt = Gap::Sg::testing;

TEST(igKeyflowTest, NewKeyflowObjectsStartFromTheirDefaults) {
  sgt::startSgCore();
  auto* source = sgt::createByName<igKeyflowAnimationSource>("igKeyflowAnimationSource");
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(std::vector<int>(source->_interpolationMethod, source->_interpolationMethod + 3),
            (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(source->_drivenChannels, 3);
  EXPECT_EQ(source->_playMode, Utils::IG_UTILS_PLAY_MODE_REPEAT);
  EXPECT_EQ(source->_lastUpdateTimef, -1.0f);
  EXPECT_EQ(source->_lastUpdateTime, -1);
  EXPECT_EQ(source->_keyflowAnimationStream, nullptr);

  auto* track = sgt::createByName<igKeyflowTransformSource>("igKeyflowTransformSource");
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->_trackId, -1);
  EXPECT_EQ(track->getDrivenChannels(), 3u);
  Math::igMatrix44f matrix{};
  EXPECT_EQ(track->getMatrix(matrix, 0), 0) << "no stream to ask";
  track->_keyflowAnimationSource = source;
  source->addRef();
  EXPECT_EQ(track->getMatrix(matrix, 0), 1);
  EXPECT_EQ(track->getMatrixAt(matrix, 0), 1);
  track->release();
  source->release();

  auto* pool = sgt::createByName<igKeyflowContextPool>("igKeyflowContextPool");
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->_poolGranularity, 1);
  EXPECT_NE(pool->_poolList, nullptr);
  EXPECT_EQ(pool->_boneCountList->getCount(), 0);
  pool->release();
}

// Keyflow decoding is on once the class is registered: the combiner's state
// pool, creating igAnimationState through its meta object, gets Keyflow states,
// which are written as igAnimationState records.
TEST(igKeyflowTest, KeyflowOnSwapsTheStateProxiesAndOffRestoresThem) {
  sgt::startSgCore();
  ASSERT_TRUE(igKeyflowAnimationState::isKeyflowEnabled());
  EXPECT_NE(igKeyflowAnimationState::getContextPool(), nullptr);
  EXPECT_EQ(igKeyflowAnimationState::getPoolLock(), nullptr) << "lockKeyflowPool is off";
  auto created = [] {
    Core::igObject* state = sgt::createByName("igAnimationState");
    const std::string name = state ? state->getMeta()->getName() : "";
    Core::igObject::releaseIfSet(state);
    return name;
  };
  EXPECT_EQ(created(), "igKeyflowAnimationState");
  EXPECT_EQ(igKeyflowAnimationState::_Meta->_writeProxy, &igAnimationState::getClassMeta);

  auto* state = sgt::createByName<igKeyflowAnimationState>("igKeyflowAnimationState");
  ASSERT_NE(state, nullptr);
  EXPECT_TRUE(state->_fastCacheDecodingState);
  EXPECT_EQ(state->_context, nullptr);
  for (bool swap : {false, true}) {
    sgt::igSgRoundTrip trip(state, swap);
    EXPECT_NE(trip.get<igKeyflowAnimationState>(), nullptr) << "an igAnimationState record, read as a Keyflow state";
  }
  state->release();

  igKeyflowAnimationState::setKeyflowEnabled(false);
  EXPECT_FALSE(igKeyflowAnimationState::isKeyflowEnabled());
  EXPECT_EQ(created(), "igAnimationState");
  EXPECT_EQ(igAnimationState::_Meta->_abstractProxy, nullptr);
  EXPECT_EQ(igKeyflowAnimationState::_Meta->_writeProxy, nullptr);
  EXPECT_EQ(igKeyflowAnimationState::getContextPool(), nullptr);
  igKeyflowAnimationState::setKeyflowEnabled(false);  // already off: nothing

  igKeyflowAnimationState::setKeyflowEnabled(true);
  EXPECT_EQ(created(), "igKeyflowAnimationState");
  EXPECT_NE(igKeyflowAnimationState::getContextPool(), nullptr);
}

TEST(igKeyflowTest, TheSettingLockKeyflowPoolMakesThePoolLock) {
  sgt::startSgCore("[SG]\nlockKeyflowPool = true\n");
  EXPECT_NE(igKeyflowAnimationState::getPoolLock(), nullptr);
}

// The granularity is a power of two; one below 1 would divide by zero (or
// give no size classes) and counts as 1.
TEST(igKeyflowTest, TheGranularityRoundsUpToAPowerOfTwoAndBelowOneCountsAsOne) {
  const struct {
    int setting;
    int granularity;
    int bones;
    unsigned int sizeClass;
  } kCases[] = {
      {1, 1, 21, 21}, {3, 4, 21, 24}, {4, 4, 5, 8}, {8, 8, 8, 8}, {5, 8, 1, 8}, {0, 1, 7, 7}, {-6, 1, 7, 7},
  };
  sgt::startSgCore();
  Core::igRegistry* registry = Core::igCoreState::getInstance()->_registry;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.setting);
    registry->setIntValue(7, "keyflowPoolGranularity", c.setting);
    // A new pool reads the settings in force.
    auto* pool = sgt::createByName<igKeyflowContextPool>("igKeyflowContextPool");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->_poolGranularity, c.granularity);
    EXPECT_EQ(pool->getSizeClass(c.bones), c.sizeClass);
    ASSERT_NE(pool->acquireContext(c.bones), nullptr);
    ASSERT_EQ(pool->_boneCountList->getCount(), 1);
    EXPECT_EQ(static_cast<unsigned int*>(pool->_boneCountList->getData())[0], c.sizeClass);
    pool->release();
  }
}

TEST(igKeyflowTest, ReserveKeysPrepareContextsBeforeAnyStateAsks) {
  sgt::startSgCore(
      "[SG]\nkeyflowContextPool32 = 2\nkeyflowContextPool16 = -1\nkeyflowContextPoolX = 3\n"
      "keyflowContextPool8x = 1\nkeyflowContextPool4 = 0\n");
  igKeyflowContextPool* pool = igKeyflowAnimationState::getContextPool();
  ASSERT_NE(pool, nullptr);
  std::vector<unsigned int> classes(
      static_cast<unsigned int*>(pool->_boneCountList->getData()),
      static_cast<unsigned int*>(pool->_boneCountList->getData()) + pool->_boneCountList->getCount());
  ASSERT_EQ(classes, (std::vector<unsigned int>{32, 4}));
  EXPECT_EQ(static_cast<Core::igDataList*>(pool->_poolList->get(0))->getCount(), 2);
  EXPECT_EQ(static_cast<Core::igDataList*>(pool->_poolList->get(1))->getCount(), 0);
  EXPECT_EQ(static_cast<unsigned int*>(pool->_freeIndexList->getData())[0], 0u);
}

TEST(igKeyflowTest, ReturningTheFirstOfTwoLentContextsKeepsTheLentOnesInFrontAndUnknownReturnsAreIgnored) {
  sgt::startSgCore();
  auto* pool = sgt::createByName<igKeyflowContextPool>("igKeyflowContextPool");
  void* first = pool->acquireContext(10);
  void* second = pool->acquireContext(10);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % 16, 0u);
  auto lent = [&] { return static_cast<unsigned int*>(pool->_freeIndexList->getData())[0]; };
  auto contexts = [&] {
    return static_cast<void**>(static_cast<Core::igDataList*>(pool->_poolList->get(0))->getData());
  };
  EXPECT_EQ(lent(), 2u);
  pool->releaseContext(first, 10);
  EXPECT_EQ(lent(), 1u);
  EXPECT_EQ(contexts()[0], second);
  EXPECT_EQ(contexts()[1], first);

  // Never lent, lent for another count, or already back: ignored.
  int stranger = 0;
  pool->releaseContext(&stranger, 10);
  pool->releaseContext(second, 11);
  pool->releaseContext(first, 10);
  pool->releaseContext(nullptr, 10);
  EXPECT_EQ(lent(), 1u);
  pool->releaseContext(second, 10);
  EXPECT_EQ(lent(), 0u);
  pool->releaseContext(second, 10);
  EXPECT_EQ(lent(), 0u) << "the free index never goes below zero";
  EXPECT_EQ(pool->acquireContext(10), second) << "the front context is lent first";
  pool->release();
}

TEST(igKeyflowTest, KeyflowOffDropsTheSharedPoolWithItsContextsAndLists) {
  sgt::startSgCore("[SG]\nkeyflowContextPool16 = 2\n");
  igKeyflowAnimationState::setKeyflowEnabled(false);
  const auto alive = Core::igCoreState::_objectsAlive;
  igKeyflowAnimationState::setKeyflowEnabled(true);
  igKeyflowContextPool* pool = igKeyflowAnimationState::getContextPool();
  ASSERT_NE(pool, nullptr);
  ASSERT_NE(pool->acquireContext(40), nullptr);
  EXPECT_GT(Core::igCoreState::_objectsAlive, alive);
  igKeyflowAnimationState::setKeyflowEnabled(false);
  EXPECT_EQ(Core::igCoreState::_objectsAlive, alive);
}

igAnimation* clipWithKeyflowTracks(int tracks) {
  auto* animation = sgt::createByName<igAnimation>("igAnimation");
  for (int i = 0; i < tracks; ++i) {
    auto* track = sgt::createByName<igAnimationTrack>("igAnimationTrack");
    track->_source = sgt::createByName<igKeyflowTransformSource>("igKeyflowTransformSource");
    animation->_trackList->append(track);
    track->release();
  }
  return animation;
}

TEST(igKeyflowTest, AStateBorrowsAContextForItsClipAndMakesItCurrentWhileSampling) {
  sgt::startSgCore();
  igKeyflowContextPool* pool = igKeyflowAnimationState::getContextPool();
  auto* state = sgt::createByName<igKeyflowAnimationState>("igAnimationState");
  ASSERT_NE(state, nullptr);
  state->prepare();
  EXPECT_EQ(state->_context, nullptr) << "no clip, no context";

  state->_animation = clipWithKeyflowTracks(5);
  state->prepare();
  ASSERT_NE(state->_context, nullptr);
  EXPECT_EQ(static_cast<unsigned int*>(pool->_boneCountList->getData())[0], 5u);
  EXPECT_EQ(igKeyflowAnimationState::getCurrentContext(), nullptr);
  state->beginEvaluation();
  EXPECT_EQ(igKeyflowAnimationState::getCurrentContext(), state->_context);
  state->endEvaluation();
  EXPECT_EQ(igKeyflowAnimationState::getCurrentContext(), nullptr);
  state->unprepare();
  EXPECT_EQ(state->_context, nullptr);
  EXPECT_EQ(static_cast<unsigned int*>(pool->_freeIndexList->getData())[0], 0u);
  state->release();
}

}  // namespace
