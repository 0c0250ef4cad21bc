// The character's transform, visibility and bone attachments.
#include "game/stage/CKruCharacter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/math/igMatrix44f.h"
#include "game/app/scene/CSceneCamera.h"
#include "tests/game/stage/CKruCharacterFixture.h"

namespace stage {
namespace {

using namespace testing::character;
using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

// The matrix is applied with its translation, so transforming {0, 0, 0} gives the position that
// the matrix holds. Several tests below read it that way.
igVec3f Transformed(const igMatrix44f& m, const igVec3f& point) {
  igVec3f out;
  igMatrix44f::transformPoint(m, point, out);
  return out;
}

// Compares each axis with an absolute tolerance. A NaN fails too, because no comparison with NaN
// is true.
void ExpectNear(const igVec3f& actual, const igVec3f& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The comparison is bit for bit, so even -0.0 in place of 0.0 fails. It suits matrices that were
// set to identity, not ones that were calculated back to it.
bool IsIdentity(const igMatrix44f& m) {
  igMatrix44f identity;
  igMatrix44f::makeIdentity(identity);
  return std::memcmp(&m, &identity, sizeof m) == 0;
}

// The order matters as soon as two parts are set. In the second row {1, 0, 0} is scaled to {2, 0,
// 0}, turned to {0, 0, -2} and moved by {1, 2, 3} to {1, 2, 1}. In the third, {0, 1, 0} turns
// about x to {0, 0, 1} and then about y to {1, 0, 0}.
TEST_F(CharacterTest, UpdateAppliesScaleThenRotationThenTranslation) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    const char* name;
    igVec3f position, rotation, scale;
    igVec3f point, expected;
    // The stored position is checked besides the matrix because Update can rewrite it: a NaN in x
    // alone sets all three components to 0.
    igVec3f positionAfter;
  } kCases[] = {
      {"scale only", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}, {0, 0, 0}},
      {"a quarter turn about y after scaling, then the move",
       {1, 2, 3},
       {0, 90, 0},
       {2, 2, 2},
       {1, 0, 0},
       {1, 2, 1},
       {1, 2, 3}},
      {"x is turned before y", {0, 0, 0}, {90, 90, 0}, {1, 1, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}},
      {"a NaN position becomes the origin", {nan, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CKruCharacter character;
    LoadActor(character);
    character.SetPosition(c.position.x, c.position.y, c.position.z);
    character.SetRotation(c.rotation.x, c.rotation.y, c.rotation.z);
    character.SetScale(c.scale.x, c.scale.y, c.scale.z);
    // The setters store their values and mark the transform; the matrix follows in Update, which
    // takes the mark away again.
    EXPECT_TRUE(character.IsTransformDirty());
    character.Update();
    EXPECT_FALSE(character.IsTransformDirty());
    ExpectNear(Transformed(character.GetTransformNode()->_m, c.point), c.expected);
    ExpectNear(character.GetPosition(), c.positionAfter);
  }
}

TEST_F(CharacterTest, AccessorsMarkTheTransformAndUpdateRebuildsOnlyWhenMarked) {
  CKruCharacter character;
  character.Update();  // nothing without a node
  LoadActor(character);
  // A reference into the node's matrix, so it shows each rebuild without being fetched again. It
  // holds as long as the character keeps this node.
  igMatrix44f& m = character.GetTransformNode()->_m;
  // Element 12 is the x translation. It is written behind the character's back, so a rebuild
  // without a mark would replace the 7.
  m.m[12] = 7.0f;  // untouched while nothing is marked
  character.Update();
  EXPECT_EQ(m.m[12], 7.0f);

  character.SetPosition(1.0f, 0.0f, 0.0f);
  // The move is added to the stored position: 1 + 0.5 gives 1.5 in x.
  character.MovePosition(0.5f, 2.0f, -1.0f);
  ExpectNear(character.GetPosition(), {1.5f, 2.0f, -1.0f});
  character.Update();
  ExpectNear(Transformed(m, {0, 0, 0}), {1.5f, 2.0f, -1.0f});

  // Half a turn takes {1, 0, 0} to {-1, 0, 0}, and the position {1.5, 2, -1} is added after it,
  // which gives {0.5, 2, -1}.
  character.SetAngleY(180.0f);
  EXPECT_TRUE(character.IsTransformDirty());
  character.Update();
  ExpectNear(Transformed(m, {1, 0, 0}), {0.5f, 2.0f, -1.0f});

  // The reset writes the matrix itself and clears the mark, so no Update is needed before the
  // identity can be seen.
  character.ResetTransform();
  EXPECT_FALSE(character.IsTransformDirty());
  EXPECT_TRUE(IsIdentity(m));
  ExpectNear(character.GetScale(), {1, 1, 1});
  ExpectNear(character.GetRotation(), {0, 0, 0});
}

// The visible flag and the place in the target group are two separate things. An unforced call
// acts on a change of the flag; a forced one acts on the group whatever the flag says.
TEST_F(CharacterTest, SetVisibleAttachesToTheCharacterTarget) {
  Gap::Sg::igGroup* target = GetRenderLayers().GetTargetGroup(kCharacterTarget);
  CKruCharacter character;
  EXPECT_FALSE(character.SetVisible(true, false)) << "nothing loaded";
  LoadActor(character);
  EXPECT_TRUE(character.SetVisible(true, false));
  EXPECT_TRUE(character.SetVisible(true, false));
  ASSERT_EQ(target->getChildCount(), 1);
  EXPECT_EQ(target->getChild(0), character.GetTransformNode());
  EXPECT_TRUE(character.SetVisible(true, true)) << "forced, the layers ignore the second attach";
  EXPECT_EQ(target->getChildCount(), 1);
  EXPECT_TRUE(character.IsVisible());

  // Hidden without detaching (the singer's proximity test): unforced, off
  // is then no change and the node stays; forced, it is detached.
  character.SetVisibleFlag(false);
  // The flag is already off, so this call succeeds without touching the group, and the node is
  // still attached.
  EXPECT_TRUE(character.SetVisible(false, false));
  EXPECT_EQ(target->getChildCount(), 1);
  EXPECT_TRUE(character.SetVisible(false, true));
  EXPECT_EQ(target->getChildCount(), 0);
  EXPECT_FALSE(character.IsVisible());
  // After the forced detach the flag and the group agree again, so unforced calls work in both
  // directions.
  EXPECT_TRUE(character.SetVisible(true, false));
  EXPECT_EQ(target->getChildCount(), 1);
  EXPECT_TRUE(character.SetVisible(false, false));
  EXPECT_EQ(target->getChildCount(), 0);
}

// An attachment is a modifier in the actor's list with a transform node for its bone. Creating it
// must come first; scaling just rewrites the matrix of that node, and removing takes the modifiers
// out of the list.
TEST_F(CharacterTest, BoneAttachmentScalesTheRootBone) {
  CKruCharacter character;
  EXPECT_FALSE(character.CreateBoneAttachment("root")) << "nothing loaded";
  LoadActor(character);
  Gap::Core::igObjectList* modifiers = character.GetActor()->_modifierList;
  ASSERT_EQ(modifiers->getCount(), 0);

  // The refused scale must not be stored either, so the bone still reports 1.
  EXPECT_FALSE(character.SetBoneAttachmentScale("root", 2, 2, 2)) << "no attachment yet";
  EXPECT_EQ(character.GetBoneScale(0).x, 1.0f);
  ASSERT_TRUE(character.CreateBoneAttachment("root"));
  Gap::Sg::igAnimationModifier* modifier = character.GetBoneModifier(0);
  ASSERT_NE(modifier, nullptr);
  EXPECT_EQ(modifier->_boneIndex, 0);
  EXPECT_EQ(modifier->_type, Gap::Sg::igAnimationModifier::kPre);
  // The modifier refers to the character's own node for the bone. A new scale written there is
  // seen by the actor without a change to its modifier list.
  EXPECT_EQ(modifier->_transform, character.GetBoneModifierNode(0));
  ASSERT_EQ(modifiers->getCount(), 1);
  EXPECT_EQ(modifiers->get(0), modifier);
  EXPECT_TRUE(IsIdentity(character.GetBoneModifierNode(0)->_m));

  const float s = 1.07f;
  EXPECT_TRUE(character.SetBoneAttachmentScale("ROOT", s, s, s)) << "bone names ignore case";
  ExpectNear(character.GetBoneScale(0), {s, s, s});
  ExpectNear(Transformed(character.GetBoneModifierNode(0)->_m, {1, 1, 1}), {s, s, s});

  // Unknown bones and bones without attachment change nothing.
  EXPECT_FALSE(character.SetBoneAttachmentScale("nope", 3, 3, 3));
  // This bone exists, unlike the one before, but nothing was created for it.
  EXPECT_FALSE(character.SetBoneAttachmentScale("upper", 3, 3, 3));
  EXPECT_FALSE(character.CreateBoneAttachment("nope"));
  ExpectNear(character.GetBoneScale(0), {s, s, s});
  ExpectNear(character.GetBoneScale(1), {1, 1, 1});

  // Creating again resets, without a second modifier.
  ASSERT_TRUE(character.CreateBoneAttachment("root"));
  EXPECT_EQ(character.GetBoneModifier(0), modifier);
  EXPECT_EQ(modifiers->getCount(), 1);
  EXPECT_TRUE(IsIdentity(character.GetBoneModifierNode(0)->_m));
  ExpectNear(character.GetBoneScale(0), {1, 1, 1});

  ASSERT_TRUE(character.CreateBoneAttachment("lower"));
  EXPECT_EQ(modifiers->getCount(), 2);
  EXPECT_TRUE(character.RemoveAllBoneAttachments());
  EXPECT_EQ(modifiers->getCount(), 0);
  for (int32_t bone = 0; bone < kBoneAttachmentCount; ++bone) {
    EXPECT_EQ(character.GetBoneModifier(bone), nullptr) << bone;
    ExpectNear(character.GetBoneScale(bone), {1, 1, 1});
  }
  // With nothing left to remove the call still succeeds, so it can be repeated freely.
  EXPECT_TRUE(character.RemoveAllBoneAttachments());
}

// The distance from the bone "upper" to the bone "lower" after a pass of the
// layers at `time`.
float UpperToLower(CKruCharacter& character, const CSceneCamera& camera, int64_t time) {
  // This pass poses the actor, so the character has to be attached to its target before the
  // function is called.
  GetRenderLayers().Update(camera, time);
  const igMatrix44f* bones = character.GetActor()->getBoneMatrices();
  // No real distance is negative, so a missing pose fails the checks of the caller.
  if (!bones) return -1.0f;
  igVec3f upper, lower;
  igMatrix44f::getTranslation(bones[1], upper);
  igMatrix44f::getTranslation(bones[2], lower);
  return std::sqrt((lower.x - upper.x) * (lower.x - upper.x) + (lower.y - upper.y) * (lower.y - upper.y) +
                   (lower.z - upper.z) * (lower.z - upper.z));
}

// The skeleton evaluation starts below bone 0 (the test character's "root"),
// so a bone with a parent shows the effect: everything below it scales.
TEST_F(CharacterTest, AnAttachmentScalesWhatHangsBelowItsBone) {
  CKruCharacter character;
  LoadActor(character);
  ASSERT_TRUE(character.SetVisible(true, false));
  // Forced, so that motion 0 starts even where it is the current motion already.
  character.ChangeMotion(0, 0, true, false, -1.0f);
  CSceneCamera camera{};
  camera.Init();
  const int64_t time = testing::kSecond / 2;
  const float plain = UpperToLower(character, camera, time);
  // Refuses the -1 of a missing pose, and a distance near 0, whose doubling would show nothing.
  ASSERT_GT(plain, 0.5f);
  ASSERT_TRUE(character.CreateBoneAttachment("upper"));
  ASSERT_TRUE(character.SetBoneAttachmentScale("upper", 2.0f, 2.0f, 2.0f));
  // One nanosecond later the motion has practically not moved, so the doubled distance comes from
  // the attachment.
  EXPECT_NEAR(UpperToLower(character, camera, time + 1), 2.0f * plain, 1e-3f);
  ASSERT_TRUE(character.RemoveAllBoneAttachments());
  EXPECT_NEAR(UpperToLower(character, camera, time + 2), plain, 1e-3f);
  character.SetVisible(false, false);
}

// Attachments exist for bone indices 0 to 25. A bone beyond them is refused although the skeleton
// knows it.
TEST_F(CharacterTest, BonesFromIndex26OnAreRefused) {
  CKruCharacter character;
  LoadActor(character);
  Gap::Sg::igSkeleton* skeleton = character.GetSkeleton();
  // Grow the skeleton to 28 bones, "extra3" .. "extra27".
  for (int index = skeleton->getBoneCount(); index < 28; ++index) {
    auto* bone = Gap::Sg::igSkeletonBoneInfo::instantiateFromPool(nullptr);
    bone->setName(("extra" + std::to_string(index)).c_str());
    bone->_parentIdx = 0;
    skeleton->_boneInfoList->append(bone);
    // The skeleton's list holds the bone from here on, so the reference from instantiateFromPool
    // is given up.
    bone->release();
  }
  // Makes sure that the refusals below come from the index and not from an unknown name.
  ASSERT_EQ(skeleton->findBone("extra26"), 26);
  EXPECT_TRUE(character.CreateBoneAttachment("extra25"));
  EXPECT_NE(character.GetBoneModifier(25), nullptr);
  EXPECT_FALSE(character.CreateBoneAttachment("extra26"));
  EXPECT_FALSE(character.CreateBoneAttachment("extra27"));
  EXPECT_FALSE(character.SetBoneAttachmentScale("extra26", 2, 2, 2));
  // The one modifier belongs to "extra25"; the refused calls have added none.
  EXPECT_EQ(character.GetActor()->_modifierList->getCount(), 1);
}

}  // namespace
}  // namespace stage
