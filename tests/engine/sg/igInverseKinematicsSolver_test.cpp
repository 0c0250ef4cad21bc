// Inverse-kinematics chains played on an actor in the drawing pass: chain
// set-up, the solver reaching, bending about the pole and straightening,
// and the chains it refuses or leaves as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/igMathConstants.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAnimationTrack.h"
#include "engine/sg/igInverseKinematicsAnimation.h"
#include "engine/sg/igInverseKinematicsSource.h"
#include "engine/sg/igSkeleton.h"
#include "engine/sg/igTransformRecorder.h"
#include "tests/engine/sg/igGenericPassFixture.h"
#include "tests/engine/sg/igPoseSystem.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

class IkProbe : public igNode {
  IG_DECLARE_META(IkProbe)
};
IG_DEFINE_META(IkProbe, igNode)

namespace {

using Math::igMatrix44f;
using Math::igVec3f;

int drawNothing(igTraversal*, igNode*) { return 0; }

igVec3f translationOf(const igMatrix44f& m) { return {m.m[12], m.m[13], m.m[14]}; }
igVec3f minus(const igVec3f& a, const igVec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float dot(const igVec3f& a, const igVec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float length(const igVec3f& a) { return std::sqrt(dot(a, a)); }

constexpr int kRoot = 2, kMiddle = 3, kEnd = 4;
// Evaluations within which a reachable goal is reached.
constexpr int kFrames = 4;

// root; "hip" under it; the chain "upper" (at (0, 1, 0) in the hip's space),
// "middle" and "end" with the rest translations given; "target" under the
// root.
igSkeleton* chainSkeleton(const igVec3f& middleRest, const igVec3f& endRest) {
  return makeTestSkeleton({{"root", -1, -1, {0, 0, 0}},
                           {"hip", 0, -1, {0, 0, 0}},
                           {"upper", 1, -1, {0, 1, 0}},
                           {"middle", 2, -1, middleRest},
                           {"end", 3, -1, endRest},
                           {"target", 0, -1, {0, 0, 0}}},
                          {});
}

// An actor under a model-view (5, 0, 0) from the world, its system playing
// an inverse-kinematics chain on "upper", "middle" and "end".
class igInverseKinematicsSolverTest : public igOpenPassTest<IkProbe, &drawNothing> {
 protected:
  void SetUp() override {
    igOpenPassTest::SetUp();
    pass->pushModelViewMatrix(product(translation(5, 0, 0), view));
  }
  void TearDown() override {
    pass->popModelViewMatrix();
    igOpenPassTest::TearDown();
  }

  // The chain on a skeleton of those rests; the hip's local matrix is
  // `hip`.
  void play(const igVec3f& middleRest, const igVec3f& endRest, const igMatrix44f& hip = Math::kIGIdentityMatrix) {
    skeleton = keep(chainSkeleton(middleRest, endRest));
    system = keep(igPoseSystem::create(skeleton));
    for (int b = 1; b < 6; ++b) system->local[b] = translation(0, 0, 0);
    system->local[1] = hip;
    for (int b = kRoot; b <= kEnd; ++b) {
      const igVec3f rest = skeleton->_boneTranslationArray[b];
      system->local[b] = translation(rest.x, rest.y, rest.z);
    }
    actor = keep(createByName<igActor>("igActor"));
    actor->setAnimationSystem(system);
    chain = keep(createByName<igInverseKinematicsAnimation>("igInverseKinematicsAnimation"));
    ASSERT_EQ(chain->setupChainByName(actor, "UPPER"), 1);
    system->chain = chain;
  }

  void frame() { pass->traverseNode(actor); }
  igVec3f bone(int b) { return translationOf(system->bones[b]); }
  float distanceToGoal(const igVec3f& goal) { return length(minus(bone(kEnd), goal)); }
  // Frames until the end is within 1e-3 of the goal; kFrames + 1 when it
  // is not within kFrames.
  int framesToReach(const igVec3f& goal) {
    for (int n = 1; n <= kFrames; ++n) {
      frame();
      if (distanceToGoal(goal) < 1e-3f) return n;
    }
    return kFrames + 1;
  }

  igSkeleton* skeleton = nullptr;
  igPoseSystem* system = nullptr;
  igActor* actor = nullptr;
  igInverseKinematicsAnimation* chain = nullptr;
};

TEST_F(igInverseKinematicsSolverTest, SetUpMakesOneTrackPerChainBoneFromTheRestPose) {
  play({2, 0, 0}, {2, 0, 0});
  EXPECT_EQ(chain->getChainLength(), 3);
  EXPECT_EQ(chain->_actor, actor);
  ASSERT_EQ(chain->_trackList->getCount(), 3);
  const char* names[] = {"upper", "middle", "end"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(names[i]);
    igAnimationTrack* track = chain->_trackList->getTrack(i);
    EXPECT_STREQ(track->getName(), names[i]);
    auto* source = static_cast<igInverseKinematicsSource*>(track->_source);
    ASSERT_TRUE(source && source->isOfType(igInverseKinematicsSource::getClassMeta()));
    EXPECT_EQ(source->_boneIndex, static_cast<unsigned>(i));
    EXPECT_EQ(source->getDrivenChannels(), 3u);
    EXPECT_EQ(chain->_skeletonBoneIndexArray[i], kRoot + i);
    EXPECT_EQ(chain->_skeletonParentBoneIndexArray[i], kRoot + i - 1);
    const igVec3f rest = skeleton->_boneTranslationArray[kRoot + i];
    expectMatrixNear(chain->_initialMatrixArray[i], translation(rest.x, rest.y, rest.z));
    expectMatrixNear(chain->_resultMatrixArray[i], chain->_initialMatrixArray[i]);
    expectMatrixNear(chain->_solutionMatrixArray[i], Math::kIGIdentityMatrix);
  }
  // The first evaluation answers the rest pose, as a transform too.
  Math::igQuaternionf rotation = {9, 9, 9, 9};
  igVec3f moved = {9, 9, 9};
  auto* middle = chain->_trackList->getTrack(1)->_source;
  EXPECT_EQ(middle->getTransform(&rotation, &moved, nullptr, 0, nullptr), 1);
  EXPECT_NEAR(std::fabs(rotation.w), 1.0f, 1e-6f);
  EXPECT_EQ(moved.x, 2.0f);
  EXPECT_EQ(moved.y, 0.0f);
  EXPECT_EQ(moved.z, 0.0f);
}

// A skeleton with no such chain: the bone has no child, or its first child
// has none. The chain once used bone -1 there.
TEST_F(igInverseKinematicsSolverTest, ChainsWithoutThreeBonesAreRefusedAndTheOldChainKept) {
  play({2, 0, 0}, {2, 0, 0});
  struct Row {
    const char* bone;
    int answer;
  } kRows[] = {{"end", 0}, {"middle", 0}, {"target", 0}, {"tail", 0}, {nullptr, 0}, {"hip", 1}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.bone ? row.bone : "(null)");
    EXPECT_EQ(chain->setupChainByName(actor, row.bone), row.answer);
    EXPECT_EQ(chain->_trackList->getCount(), 3);
    EXPECT_EQ(chain->_skeletonBoneIndexArray[0], row.answer ? 1 : kRoot);
  }
  EXPECT_EQ(chain->setupChain(actor, -1), 0);
  EXPECT_EQ(chain->setupChain(actor, 6), 0);
  EXPECT_EQ(chain->setupChain(nullptr, kRoot), 0);
}

TEST_F(igInverseKinematicsSolverTest, TheEndReachesAGoalFromTheGoalMatrixAGoalBoneOrARecorder) {
  // A hip turned a quarter about y (x to -z) and moved by (1, 0, 0): the
  // chain starts at (1, 1, 0) and runs along -z, 2 and 2 long.
  const igMatrix44f hip = rows({0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {1, 0, 0});
  const igVec3f goal = {1.5f, 2.0f, -2.5f};
  for (const char* by : {"matrix", "bone", "recorder"}) {
    SCOPED_TRACE(by);
    play({2, 0, 0}, {2, 0, 0}, hip);
    frame();
    EXPECT_NEAR(bone(kEnd).z, -4.0f, 1e-5f) << "the first evaluation is the rest pose";
    const std::string kind = by;
    if (kind == "matrix") {
      chain->_goalMatrix = translation(goal.x, goal.y, goal.z);
    } else if (kind == "bone") {
      system->local[5] = translation(goal.x, goal.y, goal.z);
      chain->_goalBoneIndex = 5;
    } else {
      // The recorder's world matrix; the actor's model space is the world
      // moved by (5, 0, 0).
      chain->_recorder = createByName<igTransformRecorder>("igTransformRecorder");
      chain->_recorder->_m = translation(goal.x + 5, goal.y, goal.z);
    }
    EXPECT_LE(framesToReach(goal), kFrames);
    EXPECT_NEAR(length(minus(bone(kMiddle), bone(kRoot))), 2.0f, 1e-4f) << "bones keep their lengths";
    EXPECT_NEAR(length(minus(bone(kEnd), bone(kMiddle))), 2.0f, 1e-4f);
    for (int n = 0; n < 3; ++n) frame();
    EXPECT_LT(distanceToGoal(goal), 1e-3f) << "and stays there";
  }
}

TEST_F(igInverseKinematicsSolverTest, AStraightChainBendsTowardsThePole) {
  struct Row {
    const char* pole;
    igVec3f vector;
  } kRows[] = {{"+z", {0, 0, 1}}, {"-y", {0, -1, 0}}, {"+y, longer", {0, 3, 0}}};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.pole);
    play({2, 0, 0}, {2, 0, 0});
    chain->_solverPoleVector = row.vector;
    chain->_goalMatrix = translation(3, 1, 0);  // on the chain's line, 3 from its root
    EXPECT_LE(framesToReach({3, 1, 0}), kFrames);
    // The middle joint leaves the line towards the pole: 1.5 along it,
    // sqrt(4 - 1.5^2) across.
    const igVec3f across = minus(bone(kMiddle), {1.5f, 1, 0});
    const float poleLength = length(row.vector);
    EXPECT_NEAR(across.x, 0.0f, 1e-3f);
    EXPECT_NEAR(dot(across, row.vector) / poleLength, std::sqrt(4.0f - 2.25f), 1e-3f);
  }
}

TEST_F(igInverseKinematicsSolverTest, AGoalOutOfReachStraightensTheMiddleJointTowardsIt) {
  // The chain starts bent a quarter turn: (0, 1, 0), (2, 1, 0), (2, 3, 0).
  play({2, 0, 0}, {0, 2, 0});
  const igVec3f goal = {6, 9, 0};  // 10 from the chain's root
  chain->_goalMatrix = translation(goal.x, goal.y, goal.z);
  for (int n = 0; n < kFrames; ++n) frame();
  const igVec3f upper = minus(bone(kMiddle), bone(kRoot));
  const igVec3f lower = minus(bone(kEnd), bone(kMiddle));
  EXPECT_NEAR(dot(upper, lower) / (length(upper) * length(lower)), 1.0f, 1e-4f) << "straight";
  const igVec3f reach = minus(bone(kEnd), bone(kRoot));
  EXPECT_NEAR(length(reach), 4.0f, 1e-3f);
  EXPECT_NEAR(dot(reach, {0.6f, 0.8f, 0}), 4.0f, 1e-3f) << "pointing at the goal";
}

// A zero-length bone or a goal on the chain's root once divided by zero:
// those evaluations keep the solution.
TEST_F(igInverseKinematicsSolverTest, DegenerateChainsKeepTheirSolution) {
  struct Row {
    const char* what;
    igVec3f middleRest;
    igVec3f endRest;
    igVec3f goal;
  } kRows[] = {
      {"upper of zero length", {0, 0, 0}, {2, 0, 0}, {1, 2, 0}},
      {"lower of zero length", {2, 0, 0}, {0, 0, 0}, {1, 2, 0}},
      {"goal on the root", {2, 0, 0}, {0, 2, 0}, {0, 1, 0}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.what);
    play(row.middleRest, row.endRest);
    chain->_goalMatrix = translation(row.goal.x, row.goal.y, row.goal.z);
    for (int n = 0; n < 4; ++n) frame();
    for (int i = 0; i < 3; ++i) {
      expectMatrixNear(chain->_solutionMatrixArray[i], Math::kIGIdentityMatrix);
      expectMatrixNear(chain->_resultMatrixArray[i], chain->_initialMatrixArray[i]);
    }
    for (int b = kRoot; b <= kEnd; ++b)
      for (float value : system->bones[b].m) EXPECT_TRUE(std::isfinite(value));
  }
}

}  // namespace
}  // namespace Gap::Sg::testing
