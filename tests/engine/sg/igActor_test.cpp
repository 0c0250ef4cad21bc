// Actors and actor infos: what a new one holds, what a file keeps of an
// actor, and the class-wide switch of actor caches.
#include "engine/sg/igActor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/memory/igMemory.h"
#include "engine/core/services/igRegistry.h"
#include "engine/math/igMathConstants.h"
#include "engine/sg/igActorInfo.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationModifier.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igFieldBlock.h"
#include "engine/sg/igSgSettings.h"
#include "engine/sg/igSkeleton.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

// The comparison is of bytes, not of floats, so a single differing bit, even -0.0 against 0.0,
// makes the answer false.
bool isIdentity(const Math::igMatrix44f& matrix) {
  return std::memcmp(&matrix, &Math::kIGIdentityMatrix, sizeof matrix) == 0;
}

// A null block counts as 0. Otherwise the count is the block's size in bytes over the size of one
// matrix: 3 matrices of 64 bytes give 192 / 64 = 3.
int fieldBlockCount(const Math::igMatrix44f* block) {
  return block ? static_cast<int>(Core::igGetSize(const_cast<Math::igMatrix44f*>(block)) / sizeof(Math::igMatrix44f))
               : 0;
}

TEST(igActorTest, NewActorUpdatesAndDrawsWithIdentityMatricesAndEmptyCaches) {
  startSgCore();
  auto* actor = createByName<igActor>("igActor");
  ASSERT_NE(actor, nullptr);
  EXPECT_TRUE(actor->_update);
  EXPECT_TRUE(actor->_render);
  EXPECT_FALSE(actor->_forceActorCacheUse);
  EXPECT_FALSE(actor->_actorCacheUsed);
  EXPECT_TRUE(isIdentity(actor->_transform));
  EXPECT_TRUE(isIdentity(actor->_mvmWhenTraversed));
  EXPECT_TRUE(isIdentity(actor->_inverseViewWhenTraversed));
  ASSERT_NE(actor->_modifierList, nullptr);
  EXPECT_EQ(actor->_modifierList->getCount(), 0);
  EXPECT_EQ(actor->_boneMatrixCacheArray, nullptr);
  EXPECT_EQ(actor->_blendMatrixCacheArray, nullptr);
  EXPECT_EQ(actor->_animationSystem, nullptr);
  EXPECT_EQ(actor->_appearance, nullptr);
  EXPECT_EQ(actor->_animationDatabase, nullptr);

  // Whatever its children, an actor takes no transform.
  EXPECT_FALSE(actor->canApplyTransform());
  // The new node's pointer is not kept, so the reference from its creation is dropped through
  // getChild(0), which leaves the actor holding the child.
  actor->appendChild(createByName<igNode>("igNode"));
  actor->getChild(0)->release();
  EXPECT_FALSE(actor->canApplyTransform());
  actor->release();
}

TEST(igActorTest, NewActorInfoHoldsThreeEmptyListsAndNothingElse) {
  startSgCore();
  auto* info = createByName<igActorInfo>("igActorInfo");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->_actor, nullptr);
  EXPECT_EQ(info->_animationDatabase, nullptr);
  ASSERT_NE(info->_actorList, nullptr);
  ASSERT_NE(info->_combinerList, nullptr);
  ASSERT_NE(info->_appearanceList, nullptr);
  EXPECT_EQ(info->_actorList->getCount(), 0);
  EXPECT_EQ(info->_combinerList->getCount(), 0);
  EXPECT_EQ(info->_appearanceList->getCount(), 0);
  info->release();
}

TEST(igActorTest, AFileKeepsNoneOfTheTraversalState) {
  startSgCore();
  auto* actor = createByName<igActor>("igActor");
  // Each field is set to something a new actor does not hold, so a value carried over by the file
  // would show after reading.
  actor->_transform.m[12] = 4.0f;
  actor->_forceActorCacheUse = true;
  actor->_actorCacheUsed = true;
  actor->_mvmWhenTraversed.m[13] = 2.0f;
  actor->_inverseViewWhenTraversed.m[14] = 3.0f;
  actor->_update = false;
  actor->_render = false;
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    igSgRoundTrip trip(actor, swap);
    ASSERT_GT(trip.read, 0);
    auto* read = trip.get<igActor>();
    ASSERT_NE(read, nullptr);
    // This is the control: it proves that the actor was really read from the file, since a merely
    // new one would have 0 here and still pass the checks below.
    EXPECT_EQ(read->_transform.m[12], 4.0f) << "the transform is kept";
    EXPECT_FALSE(read->_forceActorCacheUse);
    EXPECT_FALSE(read->_actorCacheUsed);
    EXPECT_TRUE(isIdentity(read->_mvmWhenTraversed));
    EXPECT_TRUE(isIdentity(read->_inverseViewWhenTraversed));
    EXPECT_TRUE(read->_update);
    EXPECT_TRUE(read->_render);
  }
  actor->release();
}

struct CacheCase {
  const char* settings;
  bool allowed;
};

class igActorCacheSetting : public ::testing::TestWithParam<CacheCase> {};

TEST_P(igActorCacheSetting, DecidesWhetherSettingASystemSizesTheCaches) {
  const CacheCase& row = GetParam();
  startSgCore(row.settings);
  EXPECT_EQ(igActor::isActorCacheAllowed(), row.allowed);
  // Both the variable and the default passed to getBoolValue are the opposite of what is expected.
  // With empty settings they are false, so only a key that was really stored as true can make the
  // comparison below hold.
  bool stored = !row.allowed;
  EXPECT_TRUE(igSgRegistry()->getBoolValue(kSgRegistrySection, "allowActorCacheUsage", stored, !row.allowed, false))
      << "the key is there, added when missing";
  EXPECT_EQ(stored, row.allowed);

  auto* skeleton = createByName<igSkeleton>("igSkeleton");
  // Three bones against two joints: the bone cache follows the first count and the blend cache the
  // second, so mixing them up would show.
  for (int i = 0; i < 3; ++i) {
    skeleton->_boneInfoList->append(createByName<igSkeletonBoneInfo>("igSkeletonBoneInfo"));
    skeleton->_boneInfoList->get(i)->release();
  }
  skeleton->_jointCount = 2;
  auto* combiner = createByName<igAnimationCombiner>("igAnimationCombiner");
  // A plain assignment hands the reference from creation to the combiner, which is why the test
  // does not release the skeleton itself.
  combiner->_skeleton = skeleton;
  auto* actor = createByName<igActor>("igActor");
  actor->setAnimationSystem(combiner);
  EXPECT_EQ(actor->_animationSystem, combiner);
  EXPECT_EQ(fieldBlockCount(actor->_boneMatrixCacheArray), row.allowed ? 3 : 0);
  EXPECT_EQ(fieldBlockCount(actor->_blendMatrixCacheArray), row.allowed ? 2 : 0);
  // Taking the system away drops both blocks. Where caches are not allowed they were null already.
  actor->setAnimationSystem(nullptr);
  EXPECT_EQ(actor->_boneMatrixCacheArray, nullptr);
  EXPECT_EQ(actor->_blendMatrixCacheArray, nullptr);
  combiner->release();
  actor->release();
}

// Without the key the caches are allowed. The values 0, F and false all turn them off, and T keeps
// them on.
const CacheCase kCacheCases[] = {
    {"", true},
    {"[SG]\nallowActorCacheUsage = 0\n", false},
    {"[SG]\nallowActorCacheUsage = F\n", false},
    {"[SG]\nallowActorCacheUsage = false\n", false},
    {"[SG]\nallowActorCacheUsage = T\n", true},
};

INSTANTIATE_TEST_SUITE_P(Settings, igActorCacheSetting, ::testing::ValuesIn(kCacheCases));

}  // namespace
}  // namespace Gap::Sg::testing
