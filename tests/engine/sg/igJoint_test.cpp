/*
 * Tests joints and the modifiers that alter a bone's matrix: their starting values, the arithmetic
 * of the modifier types, and the walk of igJoint::evaluate down a chain. The walk hands the
 * accumulated matrix from parent to child, combines it with each joint's inverse bind matrix into
 * _blendingMatrix, and visits ordinary nodes with their joint's matrix as model-view. A
 * node-select callback records that model-view in the global gVisitedUnder, which has to be empty
 * when the chain test starts.
 */
#include "engine/sg/igJoint.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/igMathConstants.h"
#include "engine/sg/igAnimationModifier.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

using Math::igMatrix44f;

igMatrix44f scaling(float s) {
  igMatrix44f m = Math::kIGIdentityMatrix;
  m.m[0] = m.m[5] = m.m[10] = s;
  return m;
}

// Compares exactly, with no tolerance. That works for the modifier cases because their matrices
// hold small whole numbers, which float products and sums give without rounding. The chain test
// uses expectNear instead.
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
  // The two orders differ in the translation alone. Both scale by 6, but one moves by 2 x (10, 20,
  // 30) + (1, 2, 3) = (21, 42, 63) and the other by 3 x (1, 2, 3) + (10, 20, 30) = (13, 26, 39).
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
  // Guards the table itself: if the two products were equal, kPre and kPost could be mixed up
  // without a failing case.
  EXPECT_FALSE(same(pre, post));
}

igMatrix44f translation(float x, float y, float z) {
  igMatrix44f m = Math::kIGIdentityMatrix;
  m.m[12] = x, m.m[13] = y, m.m[14] = z;
  return m;
}

void expectNear(const igMatrix44f& actual, const igMatrix44f& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-5f) << "element " << i;
}

// The model-view in force when each non-joint node was visited.
std::vector<igMatrix44f> gVisitedUnder;

int recordModelView(igTraversal* traversal, igNode*) {
  const igMatrix44f* current = static_cast<igCommonTraversal*>(traversal)->getCurrentModelViewMatrix();
  gVisitedUnder.push_back(current ? *current : Math::kIGIdentityMatrix);
  return 1;  // skip the node itself
}

// joint 1 (x + 1) > joint 2 (y + 1) > {joint 3 (z + 1), mesh}.
TEST(igJointTest, EvaluatingAThreeJointChainSetsEachBlendingMatrixAndDrawsTheMeshUnderItsJoint) {
  startSgCore();
  auto* pass = createByName<igCommonTraversal>("igCommonTraversal");
  // Generic managers: the pass gets its attribute stacks.
  pass->setVisualContext(nullptr);
  pass->_nodeSelectProcEnabled = true;
  pass->_nodeSelectProc = &recordModelView;
  igJoint* joints[3];
  const igMatrix44f locals[] = {translation(1, 0, 0), translation(0, 1, 0), translation(0, 0, 1)};
  // The third matrix undoes joint 3's own z offset but not the (1, 1) it inherits, so its blending
  // matrix comes out different from the other two.
  const igMatrix44f inverseBinds[] = {translation(-1, 0, 0), translation(-1, -1, 0), translation(0, 0, -1)};
  for (int i = 0; i < 3; ++i) {
    joints[i] = igJoint::instantiateFromPool(nullptr);
    joints[i]->_m = locals[i];
    joints[i]->_inverseOriginalTransform = inverseBinds[i];
    joints[i]->_blendingMatrix = Utils::igMatrixObject::instantiateFromPool(nullptr);
    if (i > 0) joints[i - 1]->appendChild(joints[i]);
  }
  igNode* mesh = igNode::instantiateFromPool(nullptr);
  joints[1]->appendChild(mesh);

  igJoint::evaluate(joints[0], pass, translation(0, 0, 10), 0);
  // Joint 1 stands at (0, 0, 10) + (1, 0, 0) = (1, 0, 10), and its inverse bind takes the 1 off
  // again. Joint 3 stands at (1, 1, 11), and its inverse bind leaves (1, 1, 10).
  expectNear(joints[0]->_blendingMatrix->_m, translation(0, 0, 10));
  expectNear(joints[1]->_blendingMatrix->_m, translation(0, 0, 10));
  expectNear(joints[2]->_blendingMatrix->_m, translation(1, 1, 10));
  ASSERT_EQ(gVisitedUnder.size(), 1u) << "only the mesh is visited";
  expectNear(gVisitedUnder[0], translation(1, 1, 10));
  EXPECT_EQ(pass->getCurrentModelViewMatrix(), nullptr) << "the mesh's model-view is popped";

  // Under an actor's palette each joint's matrix is taken relative to its
  // root bone, level by level.
  const igMatrix44f palette[] = {translation(0, 0, 10)};
  const void* entry = &palette[0];
  pass->_boneMatrixPaletteList->appendArraySized(1, &entry, sizeof(entry));
  igJoint::evaluate(joints[0], pass, translation(0, 0, 10), 0);
  // The root bone's 10 comes off at each level and the result is handed down. The z of joint 1 is
  // 10 - 10 = 0, of joint 2 0 - 10 = -10, and of joint 3 -10 + 1 - 10 = -19, which its inverse
  // bind turns into -20.
  expectNear(joints[0]->_blendingMatrix->_m, translation(0, 0, 0));
  expectNear(joints[1]->_blendingMatrix->_m, translation(0, 0, -10));
  expectNear(joints[2]->_blendingMatrix->_m, translation(1, 1, -20));
  // The list holds a pointer into the local palette array, so it is emptied before that array goes
  // out of scope.
  pass->_boneMatrixPaletteList->setCount(0, sizeof(entry));

  // The second evaluation visited the mesh again, and the vector outlives the test: left filled,
  // it would break the check for one visit in a repeated run.
  gVisitedUnder.clear();
  mesh->release();
  for (igJoint* joint : joints) {
    joint->_blendingMatrix->release();
    joint->_blendingMatrix = nullptr;
  }
  joints[0]->release();
  joints[1]->release();
  joints[2]->release();
  pass->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
