// The generated singer's motions play on its actors as the game sets them
// up: the actor file's skeleton in a combiner, each motion of the motion
// files (which carry their own copy of the skeleton) bound to it by bone
// name. Every bone's drawn matrix is worked out here from the swings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/igMathConstants.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igQuaternionf.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimation.h"
#include "engine/sg/igAnimationBlendParameters.h"
#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igAnimationDatabase.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igSkeleton.h"
#include "tests/engine/sg/igSgTestSupport.h"
#include "tests/tools/discgen/igDiscSingerLoad.h"
#include "tools/discgen/igDiscMotion.h"
#include "tools/discgen/igDiscSinger.h"
#include "tools/discgen/igDiscSingerMotions.h"
#include "tools/discgen/igDiscWorld.h"

namespace Gap::Sg::discgen {
namespace {

using Math::igMatrix44f;

igAnimationDatabase* load(int id) {
  return static_cast<igAnimationDatabase*>(testing::loadSingerFile(id, "igAnimationDatabase"));
}

// The bones' drawn matrices for the motion at key k: each bone turned by
// its swing (if any) at its rest translation, times its parent's matrix.
std::vector<igMatrix44f> expectedBones(std::span<const SingerBone> bones, const SingerMotion& motion, int key) {
  std::vector<igMatrix44f> out(bones.size(), Math::kIGIdentityMatrix);
  for (std::size_t i = 1; i < bones.size(); ++i) {
    Math::igQuaternionf q{0.0f, 0.0f, 0.0f, 1.0f};
    for (const SingerSwing& swing : motion.swings) {
      if (std::string_view(swing.bone) != bones[i].name) continue;
      const float half = 0.5f * singerSwingDegrees(swing, motion, key) * 0.017453292f;
      (swing.axis == 0 ? q.x : swing.axis == 1 ? q.y : q.z) = std::sin(half);
      q.w = std::cos(half);
    }
    igMatrix44f local = Math::kIGIdentityMatrix;
    Math::igQuaternionf::getRotation(q, local);
    local.m[12] = world(bones[i].x);
    local.m[13] = world(bones[i].y);
    local.m[14] = world(bones[i].z);
    local.m[15] = 1.0f;
    igMatrix44f::multiply(out[i], local, out[static_cast<std::size_t>(bones[i].parent)]);
  }
  return out;
}

// Plays each motion of `motions` on a fresh combiner over the actor's
// skeleton, draws at 0 and at key 3, and compares every bone.
void expectMotionsPlay(igAnimationDatabase* actorFile, igAnimationDatabase* motionFile,
                       std::span<const SingerBone> bones, std::span<const SingerMotion> motions) {
  ASSERT_TRUE(actorFile && motionFile);
  auto* skeleton = static_cast<igSkeleton*>(actorFile->_skeletonList->get(0));
  auto* pass = Sg::testing::createByName<igCommonTraversal>("igCommonTraversal");
  pass->setVisualContext(nullptr);
  pass->_userTimeState = true;
  for (std::size_t m = 0; m < motions.size(); ++m) {
    SCOPED_TRACE(motions[m].name);
    auto* combiner = Sg::testing::createByName<igAnimationCombiner>("igAnimationCombiner");
    combiner->setSkeleton(skeleton);
    auto* actor = Sg::testing::createByName<igActor>("igActor");
    actor->setAnimationSystem(combiner);
    actor->_appearance = static_cast<igAppearance*>(actorFile->_appearanceList->get(0));
    actor->_appearance->addRef();
    igAnimationBlendParameters play;
    play.setAnimation(static_cast<igAnimation*>(motionFile->_animationList->get(static_cast<int>(m))));
    EXPECT_EQ(combiner->addAnimation(play), 1);
    constexpr int kKey = 3;
    for (const int64_t time : {int64_t{0}, kMotionTimeUnit * kSingerKeyStep * kKey}) {
      pass->setTime(time);
      pass->reset();
      pass->begin(nullptr);
      pass->traverseNode(actor);
      pass->end(nullptr);
    }
    const std::vector<igMatrix44f> expected = expectedBones(bones, motions[m], kKey);
    for (std::size_t i = 0; i < bones.size(); ++i)
      for (int e = 0; e < 16; ++e)
        EXPECT_NEAR(actor->getBoneMatrices()[i].m[e], expected[i].m[e], world(2e-3f))
            << bones[i].name << " element " << e;
    actor->release();
    combiner->release();
  }
  pass->release();
}

TEST(igDiscSingerPlayTest, EveryBodyMotionPosesTheBodysBones) {
  for (int set = 0; set < kSingerMotionSetCount; ++set)
    expectMotionsPlay(load(kSingerBodyFile), load(kSingerMotionSets[set]), kSingerBodyBones, singerBodyMotions(set));
}

TEST(igDiscSingerPlayTest, EveryFaceMotionAndTheStillMotionPoseTheHeadsBones) {
  igAnimationDatabase* head = load(kSingerHeadFile);
  for (int set = 0; set < kSingerMotionSetCount; ++set)
    for (int face = 0; face < kSingerFaceValues; ++face)
      expectMotionsPlay(head, load(singerFaceMotionFile(set, face)), kSingerHeadBones, singerFaceMotions(face));
  expectMotionsPlay(head, load(kSingerHeadFallbackFile), kSingerHeadBones, singerHeadFallbackMotions());
}

}  // namespace
}  // namespace Gap::Sg::discgen
