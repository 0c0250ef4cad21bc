#include "engine/sg/igJoint.h"

#include <gtest/gtest.h>

#include "engine/math/igMathConstants.h"
#include "engine/sg/igAnimationModifier.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using Math::igMatrix44f;

igMatrix44f scaling(float s) {
  igMatrix44f m = Math::kIGIdentityMatrix;
  m.m[0] = m.m[5] = m.m[10] = s;
  return m;
}

bool same(const igMatrix44f& a, const igMatrix44f& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

TEST(igJointTest, AJointMadeByItsClassHoldsTheZeroMatrixAndNewModifiersOverrideNoBone) {
  startSgCore();
  auto* joint = createByName<igJoint>("igJoint");
  ASSERT_NE(joint, nullptr);
  EXPECT_TRUE(same(joint->_inverseOriginalTransform, igMatrix44f{}));
  EXPECT_EQ(joint->_blendingMatrix, nullptr);
  EXPECT_TRUE(same(joint->_m, Math::kIGIdentityMatrix));
  joint->release();
  // One built in code starts with the identity.
  igJoint built;
  EXPECT_TRUE(same(built._inverseOriginalTransform, Math::kIGIdentityMatrix));

  auto* modifier = createByName<igAnimationModifier>("igAnimationModifier");
  ASSERT_NE(modifier, nullptr);
  EXPECT_EQ(modifier->_boneIndex, -1);
  EXPECT_EQ(modifier->_type, igAnimationModifier::kOverride);
  EXPECT_EQ(modifier->_transform, nullptr);
  modifier->release();

  auto* list = createByName<Core::igObjectList>("igAnimationModifierList");
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->getElementMeta()->getName(), "igAnimationModifier");
  list->release();
}

TEST(igJointTest, EachModifierTypeChangesTheBoneMatrixAsItSays) {
  // L: the bone's animated local matrix; M: the modifier's matrix.
  const igMatrix44f local = [] {
    igMatrix44f m = scaling(2.0f);
    m.m[12] = 1.0f;
    m.m[13] = 2.0f;
    m.m[14] = 3.0f;
    return m;
  }();
  const igMatrix44f modifier = [] {
    igMatrix44f m = scaling(3.0f);
    m.m[12] = 10.0f;
    m.m[13] = 20.0f;
    m.m[14] = 30.0f;
    return m;
  }();
  igMatrix44f pre;
  igMatrix44f::multiply(pre, modifier, local);
  igMatrix44f post;
  igMatrix44f::multiply(post, local, modifier);
  igMatrix44f orientation = scaling(3.0f);
  orientation.m[12] = 1.0f;
  orientation.m[13] = 2.0f;
  orientation.m[14] = 3.0f;
  const struct {
    igAnimationModifier::ModifierType type;
    igMatrix44f expected;
  } kCases[] = {
      {igAnimationModifier::kPre, pre},
      {igAnimationModifier::kPost, post},
      {igAnimationModifier::kOverride, modifier},
      // The animated translation stays in place.
      {igAnimationModifier::kOverrideOrientation, orientation},
  };
  for (const auto& c : kCases) {
    igMatrix44f bone = local;
    igAnimationModifier::modify(c.type, modifier, bone);
    EXPECT_TRUE(same(bone, c.expected)) << c.type;
  }
  EXPECT_FALSE(same(pre, post));
}

}  // namespace
}  // namespace Gap::Sg::testing
