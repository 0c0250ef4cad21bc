/*
 * Tests a controller that turns an eye towards a target point, on two levels. The aim tests pass a
 * frame matrix and a target straight to ComputeAim and compare the angles and the resulting basis.
 * The fixture tests run Setup, SetFollow and Update in that order and read the result from the
 * rotation node's matrix, which reaches the skeleton through the actor's modifier list when the
 * eye is a bone. No drawing takes place, so bone, view and recorder matrices are filled in by
 * hand.
 */
#include "game/stage/CEyeController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/sg/igAnimationCombiner.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace stage {
namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;
using Gap::Sg::igGroup;
using Gap::Sg::igSkeleton;
using Gap::Sg::igTransform;

// The case tables are in degrees while the controller's getters answer in radians: 45 * kDeg is
// about 0.7854.
constexpr float kDeg = 3.14159265f / 180.0f;
constexpr auto kOrientation = Gap::Sg::igAnimationModifier::kOverrideOrientation;

igMatrix44f Identity() {
  igMatrix44f m;
  igMatrix44f::makeIdentity(m);
  return m;
}

igMatrix44f Translation(float x, float y, float z) {
  igMatrix44f m;
  igMatrix44f::makeTranslation(m, igVec3f(x, y, z));
  return m;
}

// Compares absolutely, over all 16 elements. The element number helps to place a failure: 12 to 14
// are the translation, 0 to 2, 4 to 6 and 8 to 10 the three axes.
void ExpectNear(const igMatrix44f& actual, const igMatrix44f& expected, const char* what) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << what << ", element " << i;
}

// The direction the eye looks along (row 2) for a yaw and a pitch, the
// pitch negative upwards.
igVec3f Direction(float yaw, float pitch) {
  // The result has length 1 for all angles, so it can be compared with a matrix row as it is. Yaw
  // 0 and pitch -45 degrees give (0, 0.7071, 0.7071), which is upwards and ahead.
  return igVec3f(std::cos(pitch) * std::sin(yaw), -std::sin(pitch), std::cos(pitch) * std::cos(yaw));
}

// Looks at row 2 alone, so a roll about the viewing direction goes unnoticed here; where roll
// matters, the callers check it separately.
void ExpectLooksAlong(const igMatrix44f& m, const igVec3f& d, const char* what) {
  EXPECT_NEAR(m(2, 0), d.x, 1e-5f) << what;
  EXPECT_NEAR(m(2, 1), d.y, 1e-5f) << what;
  EXPECT_NEAR(m(2, 2), d.z, 1e-5f) << what;
}

TEST(EyeControllerAimTest, AnglesFollowTheTargetAndFoldWhenBehind) {
  Gap::Sg::testing::startSgCore();
  // Frame: the head_ref's world matrix, a translation by (0, 10, 0); the
  // target is given relative to it.
  const struct {
    const char* what;
    igVec3f target;
    // Fold takes effect only together with clamp: the first "behind right" row has fold on and
    // clamp off, and its yaw stays at 135.
    bool clamp, fold;
    // A fold mirrors the target's z. (-1, 1, -1) becomes (-1, 1, 1): yaw atan2(-1, 1) = -45, pitch
    // -atan(1 / sqrt(2)) = -35.264389.
    float yaw, pitch;  // degrees
  } kCases[] = {
      {"ahead", {0, 0, 5}, false, true, 0, 0},
      {"right", {1, 0, 1}, false, true, 45, 0},
      {"left", {-1, 0, 1}, false, true, -45, 0},
      {"above", {0, 1, 1}, false, true, 0, -45},
      {"below", {0, -1, 1}, false, true, 0, 45},
      {"behind right, no clamp: no fold", {1, 0, -1}, false, true, 135, 0},
      {"behind right, clamp without fold", {1, 0, -1}, true, false, 135, 0},
      {"behind right, folded", {1, 0, -1}, true, true, 45, 0},
      {"behind left and above, folded", {-1, 1, -1}, true, true, -45, -35.264389f},
      {"straight behind, folded", {0, 0, -3}, true, true, 0, 0},
  };
  for (const auto& c : kCases) {
    // A new controller for each row, so that no flag or target carries over from the row before.
    CEyeController eye;
    eye.SetClamp(c.clamp);
    eye.SetFold(c.fold);
    // The frame sits 10 units up, so the same 10 is added to the target's height. "above" becomes
    // (0, 11, 1) in the world and is still one up and one ahead of the frame.
    eye.SetTarget(igVec3f(c.target.x, c.target.y + 10.0f, c.target.z));
    igMatrix44f aim;
    eye.ComputeAim(Translation(0, 10, 0), aim);
    EXPECT_NEAR(eye.GetYaw(), c.yaw * kDeg, 1e-5f) << c.what;
    EXPECT_NEAR(eye.GetPitch(), c.pitch * kDeg, 1e-5f) << c.what;
  }

  // A folded target straight behind aims like the mirrored point in front.
  CEyeController eye;
  // Fold is not set here, so this also relies on a new controller having it on. (2, 1, -4) then
  // gets the yaw of (2, 1, 4), about 26.57 degrees; unfolded it would be 153.43.
  eye.SetClamp(true);
  igMatrix44f behind, front;
  eye.SetTarget(igVec3f(2, 1, -4));
  eye.ComputeAim(Identity(), behind);
  // Kept now, because the next ComputeAim replaces the angles the getters report.
  const float behindYaw = eye.GetYaw();
  eye.SetTarget(igVec3f(2, 1, 4));
  eye.ComputeAim(Identity(), front);
  EXPECT_NEAR(behindYaw, eye.GetYaw(), 1e-6f);
  ExpectNear(behind, front, "mirrored");
}

TEST(EyeControllerAimTest, ClampOffTurnsFullyAndClampOnStopsAtTheLimits) {
  Gap::Sg::testing::startSgCore();
  CEyeController eye;
  // This helper takes degrees and stores radians, in the order yaw max, yaw min, pitch max, pitch
  // min. As pitch is negative upwards, the last value, -5, limits how far the eye looks up.
  ASSERT_TRUE(SetEyeControllerLimits(eye, 14, -13, 10, -5));
  EXPECT_NEAR(eye.GetYawMax(), 14 * kDeg, 1e-6f);
  EXPECT_NEAR(eye.GetPitchMin(), -5 * kDeg, 1e-6f);
  const struct {
    const char* what;
    float yaw, pitch;        // of the target, degrees
    // Each angle is limited on its own: yaw -20 with pitch 30 ends at -13 and 10, not on a
    // shortened path towards the target.
    float aimYaw, aimPitch;  // of the clamped aim, degrees
  } kCases[] = {
      {"within", 10, 4, 10, 4},   {"far right", 60, 0, 14, 0},        {"far left", -60, 0, -13, 0},
      {"high up", 0, -40, 0, -5}, {"low and left", -20, 30, -13, 10},
  };
  for (const auto& c : kCases) {
    const igVec3f d = Direction(c.yaw * kDeg, c.pitch * kDeg);
    // The factor 5 moves the target away from unit distance; the aim must depend on its direction
    // alone.
    eye.SetTarget(igVec3f(5 * d.x, 5 * d.y, 5 * d.z));
    igMatrix44f free, clamped;
    eye.SetClamp(false);
    eye.ComputeAim(Identity(), free);
    ExpectLooksAlong(free, d, c.what);
    // Element (0, 1) is the height part of the x axis. Zero there means that the eye does not
    // roll, which the check of row 2 cannot show.
    EXPECT_NEAR(free(0, 1), 0.0f, 1e-6f) << c.what << ": the look-at basis keeps x level";
    eye.SetClamp(true);
    eye.ComputeAim(Identity(), clamped);
    ExpectLooksAlong(clamped, Direction(c.aimYaw * kDeg, c.aimPitch * kDeg), c.what);
    // Inside the limits the clamped and the free aim must agree in the whole matrix, roll
    // included. The exact float comparison works because both sides are literals from the same
    // row.
    if (c.yaw == c.aimYaw && c.pitch == c.aimPitch) ExpectNear(clamped, free, c.what);
  }
}

// A valid range contains zero and stays within half a turn on either side, both ends included. So
// 0.2 to 0.1 is refused although its order is right, and 3.5 is refused for exceeding pi, while a
// range of just 0 passes. SetLimits takes radians, unlike SetEyeControllerLimits.
TEST(EyeControllerAimTest, LimitsAreStoredAndCheckedWithinAHalfTurn) {
  const struct {
    float yawMax, yawMin, pitchMax, pitchMin;
    bool valid;
  } kCases[] = {
      {0.2f, -0.2f, 0.1f, -0.1f, true},
      {0, 0, 0, 0, true},
      {3.14159265f, -3.14159265f, 3.14159265f, -3.14159265f, true},
      {-0.1f, -0.2f, 0.1f, -0.1f, false},
      {0.2f, 0.1f, 0.1f, -0.1f, false},
      {0.2f, -0.2f, 3.5f, -0.1f, false},
      {0.2f, -0.2f, 0.1f, -3.5f, false},
  };
  for (const auto& c : kCases) {
    CEyeController eye;
    EXPECT_EQ(eye.SetLimits(c.yawMax, c.yawMin, c.pitchMax, c.pitchMin), c.valid) << c.yawMax << " " << c.yawMin;
    // A refused call still overwrites the limits, so a caller has to look at the result and cannot
    // count on the old values being kept.
    EXPECT_EQ(eye.GetYawMin(), c.yawMin) << "stored either way";
  }
}

// A head: skeleton root > "head" > "L_eye_ctrl" and "head_ref", posed by a
// combiner; its graph root > "headGroup" > "R_eye_ctrl" transform for the
// bone-less path.
class EyeControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Gap::Sg::testing::startSgCore();
    // adopt takes over the reference that the pool hands out, which is why these objects have no
    // release of their own, unlike the bones in AddBone.
    skeleton.adopt(igSkeleton::instantiateFromPool(nullptr));
    // The order of these calls fixes the bone indices the tests use as plain numbers: root 0, head
    // 1, L_eye_ctrl 2, head_ref 3. A parent is named by its index, so inserting a bone shifts the
    // later ones.
    AddBone("root", -1);
    AddBone("head", 0);
    AddBone("L_eye_ctrl", 1);
    AddBone("head_ref", 1);
    combiner.adopt(Gap::Sg::igAnimationCombiner::instantiateFromPool(nullptr));
    combiner->setSkeleton(skeleton);
    actor.adopt(Gap::Sg::igActor::instantiateFromPool(nullptr));
    actor->setAnimationSystem(combiner);
    root.adopt(igGroup::instantiateFromPool(nullptr));
  }

  void AddBone(const char* name, int parent) {
    auto* bone = Gap::Sg::igSkeletonBoneInfo::instantiateFromPool(nullptr);
    bone->setName(name);
    bone->_parentIdx = parent;
    bone->_bmIdx = -1;
    skeleton->_boneInfoList->append(bone);
    // The list holds the bone from here on; this gives up the reference from the pool.
    bone->release();
  }

  // A transform named `name` appended to `parent`.
  igTransform* AddTransform(igGroup* parent, const char* name) {
    auto* node = igTransform::instantiateFromPool(nullptr);
    node->setName(name);
    parent->appendChild(node);
    node->release();
    // The pointer is borrowed: after the release above, the node lives only as long as something
    // such as its parent holds it.
    return node;
  }

  bool InModifiers(const CEyeController& eye) const {
    auto* list = actor->_modifierList;
    for (int i = 0; i < list->getCount(); ++i)
      if (list->get(i) == eye.GetModifier()) return true;
    return false;
  }

  Gap::Core::igSmartPointer<igSkeleton> skeleton;
  Gap::Core::igSmartPointer<Gap::Sg::igAnimationCombiner> combiner;
  Gap::Core::igSmartPointer<Gap::Sg::igActor> actor;
  Gap::Core::igSmartPointer<igGroup> root;
};

TEST_F(EyeControllerTest, BoneWorldMatricesComeFromTheLastTraversal) {
  igMatrix44f out;
  // With four bones the valid indices are 0 to 3, so 4 is the first one past the end.
  for (int bone : {-1, 4, 100}) {
    EXPECT_FALSE(GetBoneWorldMatrix(actor, bone, out)) << bone;
    // A refused call writes the identity into out instead of leaving it alone.
    ExpectNear(out, Identity(), "refused");
  }
  EXPECT_FALSE(GetBoneWorldMatrix(nullptr, 1, out));
  igMatrix44f* bones = actor->getBoneMatrices();
  ASSERT_NE(bones, nullptr);
  bones[3] = Translation(1, 2, 3);
  actor->_mvmWhenTraversed = Translation(0, 0, -10);
  // The offsets add up to (1, 2, 3) + (0, 0, -10) + (5, 0, 10) = (6, 2, 3). With translations
  // alone, the order of the factors makes no difference here.
  actor->_inverseViewWhenTraversed = Translation(5, 0, 10);
  ASSERT_TRUE(GetBoneWorldMatrix(actor, 3, out));
  ExpectNear(out, Translation(6, 2, 3), "bone x model-view x inverse view");
}

TEST_F(EyeControllerTest, FollowingPutsTheModifierInTheActorsListAndTakesItOutAgain) {
  CEyeController eye;
  // A request to follow before Setup is dropped and not remembered: after Setup the modifier is
  // still missing from the list.
  eye.SetFollow(true, 0.0f);
  EXPECT_FALSE(eye.IsFollowing()) << "not set up";
  ASSERT_TRUE(eye.Setup(root, "L_eye_ctrl", "head_ref", actor, skeleton, kOrientation));
  EXPECT_EQ(eye.GetEyeBone(), 2);
  EXPECT_EQ(eye.GetParentBone(), 1);
  EXPECT_EQ(eye.GetFrameBone(), 3);
  ASSERT_NE(eye.GetModifier(), nullptr);
  EXPECT_EQ(eye.GetModifier()->_boneIndex, 2);
  // The modifier refers to the rotation node itself, so writing the node's matrix is enough to
  // turn the bone.
  EXPECT_EQ(eye.GetModifier()->_transform, eye.GetRotationNode());
  EXPECT_EQ(eye.GetModifier()->_type, kOrientation);
  EXPECT_FALSE(InModifiers(eye)) << "only while following";

  // Puts something other than the identity in the node, so that the check below proves that
  // SetFollow resets it.
  eye.GetRotationNode()->_m = Translation(1, 1, 1);
  eye.SetFollow(true, 0.5f);
  EXPECT_TRUE(InModifiers(eye));
  ExpectNear(eye.GetRotationNode()->_m, Identity(), "the rotation starts from rest");
  eye.Update(0.25f);
  // Already following, so neither the new blend time nor a restart may take effect: the timer
  // keeps its 0.25, and the modifier is not put in the list a second time.
  eye.SetFollow(true, 0.0f);
  EXPECT_EQ(eye.GetBlendTimer(), 0.25f) << "following again changes nothing";
  EXPECT_EQ(actor->_modifierList->getCount(), 1);

  // Off: the eye bone's local matrix is the animation's again at once.
  const igMatrix44f local[4] = {Identity(), Identity(), Translation(0, 0.5f, 0), Identity()};
  igMatrix44f bones[4] = {Identity(), {}, {}, {}};
  // A quarter turn with a translation of (9, 9, 9) that has to be ignored. An orientation override
  // takes the axes only, so the bone keeps the (0, 0.5, 0) of its animation.
  eye.GetRotationNode()->_m = igMatrix44f{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 9, 9, 9, 1}};
  skeleton->computeMatrices(nullptr, actor, local, bones, nullptr, actor->_modifierList);
  ExpectNear(bones[2], igMatrix44f{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 1}}, "overridden orientation");
  eye.SetFollow(false, 0.0f);
  EXPECT_FALSE(InModifiers(eye));
  skeleton->computeMatrices(nullptr, actor, local, bones, nullptr, actor->_modifierList);
  ExpectNear(bones[2], Translation(0, 0.5f, 0), "animated again");

  // Release also returns the settings to their defaults: no eye bone, fold on, clamp off.
  eye.Release();
  EXPECT_FALSE(eye.IsReady());
  EXPECT_EQ(eye.GetEyeBone(), -1);
  EXPECT_TRUE(eye.GetFold());
  EXPECT_FALSE(eye.GetClamp());
}

TEST_F(EyeControllerTest, UpdateBlendsTheAimInFromTheFrameBone) {
  CEyeController eye;
  ASSERT_TRUE(eye.Setup(root, "L_eye_ctrl", "head_ref", actor, skeleton, kOrientation));
  igMatrix44f* bones = actor->getBoneMatrices();
  ASSERT_NE(bones, nullptr);
  // With both view matrices at identity below, this bone matrix is already the frame's world
  // matrix.
  bones[3] = Translation(0, 10, 0);  // head_ref in world space
  actor->_mvmWhenTraversed = Identity();
  actor->_inverseViewWhenTraversed = Identity();
  // 40 degrees to the right of head_ref; blended over 1 s.
  eye.SetTarget(igVec3f(std::sin(40 * kDeg), 10, std::cos(40 * kDeg)));
  // Without following, time must not count towards the blend either, or the halfway check below
  // would be off.
  eye.Update(0.5f);
  ExpectNear(eye.GetRotationNode()->_m, Identity(), "not following: nothing");
  eye.SetFollow(true, 1.0f);
  // Half of the 1 s blend turns the eye by half of the 40 degrees.
  eye.Update(0.5f);
  ExpectLooksAlong(eye.GetRotationNode()->_m, Direction(20 * kDeg, 0), "halfway");
  // The timer would reach 1.25 here but stops at 1.0; going on in proportion would carry the eye
  // past the target, to 50 degrees.
  eye.Update(0.75f);
  ExpectLooksAlong(eye.GetRotationNode()->_m, Direction(40 * kDeg, 0), "blended in");
  EXPECT_EQ(eye.GetBlendTimer(), 1.0f) << "held at the blend time";

  // A blend time of 0 gives the full aim in the first update.
  eye.SetFollow(false, 0.0f);
  // Following has to be switched off first, since a second request while it is on changes nothing.
  // The new blend time of 0 must count as fully blended in.
  eye.SetFollow(true, 0.0f);
  eye.SetTarget(igVec3f(-std::sin(30 * kDeg), 10, std::cos(30 * kDeg)));
  eye.Update(1.0f / 30.0f);
  ExpectLooksAlong(eye.GetRotationNode()->_m, Direction(-30 * kDeg, 0), "at once");
}

TEST_F(EyeControllerTest, WithoutBonesTheEyeAndFrameAreTransformsWithRecorders) {
  // root > "headSelect" (bone select of bone 1) > "R_eye_ctrl";
  // root > "neckGroup" > "L_eye_ctrl" and "head_ref".
  auto* select = Gap::Sg::igModelViewMatrixBoneSelect::instantiateFromPool(nullptr);
  // Bone 1 is the one that GetParentBone has to report for an eye below this node.
  select->_matrixIndex = 1;
  root->appendChild(select);
  select->release();
  igTransform* right = AddTransform(select, "R_eye_ctrl");
  auto* neck = igGroup::instantiateFromPool(nullptr);
  neck->setName("neckGroup");
  root->appendChild(neck);
  neck->release();
  igTransform* left = AddTransform(neck, "L_eye_ctrl");
  igTransform* frame = AddTransform(neck, "head_ref");

  CEyeController eye;
  // The null skeleton forces the search through the graph, although the actor's combiner has a
  // skeleton with a bone named head_ref.
  ASSERT_TRUE(eye.Setup(root, "R_eye_ctrl", "head_ref", actor, nullptr, kOrientation));
  EXPECT_EQ(eye.GetEyeBone(), -1);
  EXPECT_EQ(eye.GetModifier(), nullptr);
  EXPECT_EQ(eye.GetParentBone(), 1) << "the bone of the bone-select parent";
  EXPECT_EQ(right->getChildCount(), 2) << "rotation node and eye recorder";
  EXPECT_EQ(frame->getChildCount(), 1) << "frame recorder";

  // The frame comes from the recorder: head_ref drawn at (0, 0, 4).
  eye.GetFrameRecorder()->setMatrix(Translation(0, 0, 4));
  eye.SetTarget(igVec3f(5, 0, 9));
  eye.SetFollow(true, 0.0f);
  // Relative to the recorded frame the target is (5, 0, 9) - (0, 0, 4) = (5, 0, 5), which is a yaw
  // of 45 degrees. Measured from the origin it would be about 29.
  eye.Update(0.1f);
  ExpectLooksAlong(eye.GetRotationNode()->_m, Direction(45 * kDeg, 0), "from the recorded frame");
  eye.Release();
  EXPECT_EQ(right->getChildCount(), 0) << "release takes out what the set-up added";
  EXPECT_EQ(frame->getChildCount(), 0);

  // A plain parent gets a recorder of its own.
  CEyeController other;
  ASSERT_TRUE(other.Setup(root, "L_eye_ctrl", "head_ref", actor, nullptr, kOrientation));
  EXPECT_EQ(other.GetParentBone(), -1);
  // Without a bone select above the eye there is no parent bone to read, so a third recorder goes
  // into the group itself, and Release has to take it out again.
  EXPECT_EQ(neck->getChildCount(), 3) << "two transforms and the parent recorder";
  other.Release();
  EXPECT_EQ(neck->getChildCount(), 2);
  EXPECT_EQ(left->getChildCount(), 0);
}

TEST_F(EyeControllerTest, SetUpFailsWithoutAParentOrTheNamedNodes) {
  auto* select = Gap::Sg::igModelViewMatrixBoneSelect::instantiateFromPool(nullptr);
  // Index -1 stands for a bone select without a bone, which leaves the eye below it without a
  // usable parent.
  select->_matrixIndex = -1;
  root->appendChild(select);
  select->release();
  AddTransform(select, "unboundEye");
  AddTransform(root, "frameOnly");
  const struct {
    const char* what;
    const char* eye;
    const char* frame;
    bool skeleton;
  } kCases[] = {
      {"eye bone without parent bone", "root", "head_ref", true},
      {"no eye bone or transform", "noEye", "head_ref", true},
      {"no frame bone or transform", "L_eye_ctrl", "noFrame", true},
      {"bone-select parent without bone", "unboundEye", "frameOnly", false},
      {"no skeleton, no transforms", "L_eye_ctrl", "head_ref", false},
  };
  for (const auto& c : kCases) {
    CEyeController eye;
    EXPECT_FALSE(eye.Setup(root, c.eye, c.frame, actor, c.skeleton ? skeleton.get() : nullptr, kOrientation)) << c.what;
    EXPECT_FALSE(eye.IsReady()) << c.what;
    // A failed Setup must leave the controller unable to follow, and Release must cope with that
    // state too.
    eye.SetFollow(true, 0.0f);
    EXPECT_FALSE(eye.IsFollowing()) << c.what;
    eye.Release();
  }
  // The five cases share one actor, so a modifier left behind by one of them would show up here.
  EXPECT_EQ(actor->_modifierList->getCount(), 0);
}

}  // namespace
}  // namespace stage
