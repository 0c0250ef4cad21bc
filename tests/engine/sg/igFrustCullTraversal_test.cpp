/*
 * Checks how the culling pass rates a node's bound against the view volume, with 0 for outside, 1
 * for partly inside and 2 for wholly inside, and what then happens to the subtree. The fixture
 * sends a group with one child through reset and apply, while a select procedure notes whether the
 * child was reached and whether clipping was off at that moment. Other tests call the cull methods
 * themselves, mostly between begin and end. The mode decides which traversal function begin
 * installs in a list shared by the class, so its effect outlasts a single pass.
 */
#include "engine/sg/igFrustCullTraversal.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/attrs/igClippingStateAttr.h"
#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igAABox.h"
#include "engine/math/igBox.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igSphere.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igPlanarShadowShader.h"
#include "tests/engine/gfx/context/RecordingVisualContext.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// A node class registered only after a pass chose sphere-first culling.
class LateCulledNode : public igNode {
  IG_DECLARE_META(LateCulledNode)
};
IG_DEFINE_META(LateCulledNode, igNode)

namespace {

using namespace Core;

// The box comes back with its creation reference, which the caller hands over by storing it in a
// node's _bound. Creation goes by class name, so startSgCore must have run first.
Math::igAABox* makeBox(Math::igVec3f lo, Math::igVec3f hi) {
  auto* box = createByName<Math::igAABox>("igAABox");
  box->_min = lo;
  box->_max = hi;
  return box;
}

Math::igSphere* makeSphere(Math::igVec3f center, float radius) {
  auto* sphere = createByName<Math::igSphere>("igSphere");
  sphere->_center = center;
  sphere->_radius = radius;
  return sphere;
}

// The counters belong to the class and not to one pass, so callers compare two readings instead of
// expecting an absolute value.
int64_t counter(int id) { return *igTraversal::statisticCounter(id); }

// What the select procedure saw of the child of the tested group.
struct ChildVisit {
  bool visited = false;
  bool clippingOff = false;
};
ChildVisit childVisit;
// Borrowed: SetUp gives its own reference back once the group holds the child, so the pointer is
// good until TearDown releases the group.
igNode* watchedChild = nullptr;

// A culled subtree never gets here, which leaves childVisit as it was cleared. The cast holds
// because the fixture installs this procedure on an igFrustCullTraversal alone.
int recordChild(igTraversal* traversal, igNode* node) {
  if (node == watchedChild) {
    childVisit.visited = true;
    auto* cull = static_cast<igFrustCullTraversal*>(traversal);
    igAttrStack* clipping = cull->_attrStack->getAttrStack(Attrs::igClippingStateAttr::getClassMeta());
    // Compares pointers, not settings: another attribute with equal values on top of the stack
    // would not count.
    childVisit.clippingOff = clipping->getCurrent() == cull->_cd;
  }
  return 0;
}

// A culling pass with identity view and projection: the clip volume is the
// cube from -1 to 1. The tested node is a group with one child without a
// bound.
class igFrustCullTraversalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    startSgCore();
    traversal = createByName<igFrustCullTraversal>("igFrustCullTraversal");
    ASSERT_NE(traversal, nullptr);
    traversal->setVisualContext(nullptr);
    traversal->_displayListInProjection = true;
    traversal->_nodeSelectProcEnabled = true;
    traversal->_nodeSelectProc = &recordChild;
    group = createByName<igGroup>("igGroup");
    watchedChild = createByName<igNode>("igNode");
    group->appendChild(watchedChild);
    watchedChild->release();
  }
  void TearDown() override {
    group->release();
    traversal->release();
  }

  struct Counts {
    int64_t tested, visible, whollyInside;
  };
  // One pass over the group with the bound; the counter increments.
  Counts pass(Math::igVolume* bound) {
    Math::igVolume* old = group->_bound;
    group->_bound = bound;
    if (old) old->release();
    childVisit = {};
    // Counter 2 rises for a bound that is really tested, 3 for a visible node and 4 for one wholly
    // inside. A box partly inside raises them by 1, 2 and 0, since the child without a bound
    // counts as visible but not as tested.
    const Counts before = {counter(2), counter(3), counter(4)};
    traversal->reset();
    traversal->apply(group);
    return {counter(2) - before.tested, counter(3) - before.visible, counter(4) - before.whollyInside};
  }

  igFrustCullTraversal* traversal = nullptr;
  igGroup* group = nullptr;
};

TEST_F(igFrustCullTraversalTest, FrustumResultsAndCounters) {
  struct Row {
    const char* what;
    Math::igVolume* bound;
    int mode;
    int result;  // -1: not tested (drawn as partly inside)
  };
  // One bound object per row, because pass releases each when the next arrives. The box from -2 to
  // 2 has corners beyond all six planes, but no single plane has all eight outside, so it gives 1
  // and not 0. A box reaching exactly x = 1 still counts as inside. The sphere at (5, 0, 0) with
  // radius 1 becomes a box from x = 4 to 6, past the right plane, hence 0.
  const Row rows[] = {
      {"outside the left plane", makeBox({-3, -0.5f, -0.5f}, {-2, 0.5f, 0.5f}), 8, 0},
      {"beyond the far plane", makeBox({-0.5f, -0.5f, 1.5f}, {0.5f, 0.5f, 3}), 8, 0},
      {"corners outside different planes", makeBox({-2, -2, -2}, {2, 2, 2}), 8, 1},
      {"straddling the right plane", makeBox({0.5f, -0.5f, -0.5f}, {1.5f, 0.5f, 0.5f}), 8, 1},
      {"wholly inside", makeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), 8, 2},
      {"touching the right plane from inside", makeBox({0, 0, 0}, {1, 0.5f, 0.5f}), 8, 2},
      {"a sphere under box culling", makeSphere({5, 5, 5}, 1), 8, -1},
      {"no bound", nullptr, 8, -1},
      {"no culling", makeBox({-3, -0.5f, -0.5f}, {-2, 0.5f, 0.5f}), 0, -1},
      {"a box under sphere culling", makeBox({-3, -0.5f, -0.5f}, {-2, 0.5f, 0.5f}), 0x10, -1},
      {"a sphere under sphere culling without a frustum sphere", makeSphere({5, 5, 5}, 1), 0x10, -1},
      {"sphere-first without a frustum sphere: the box of the sphere", makeSphere({5, 0, 0}, 1), 4, 0},
      {"sphere-first, a box bound", makeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}), 4 | 8, 2},
      {"sphere-first, no bound", nullptr, 4, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    traversal->_modeMask = row.mode;
    const Counts counts = pass(row.bound);
    EXPECT_EQ(counts.tested, row.result < 0 ? 0 : 1);
    // An untested group is treated like a visible one, so -1, 1 and 2 reach the child and 0 alone
    // skips it.
    EXPECT_EQ(childVisit.visited, row.result != 0);
    switch (row.result) {
      case 0:
        EXPECT_EQ(counts.visible, 0);
        break;
      case 2:
        EXPECT_EQ(counts.visible, 1) << "the child is drawn without a test";
        EXPECT_EQ(counts.whollyInside, 1);
        EXPECT_TRUE(childVisit.clippingOff);
        break;
      default:
        EXPECT_EQ(counts.visible, 2) << "the group and its child";
        EXPECT_EQ(counts.whollyInside, 0);
        EXPECT_FALSE(childVisit.clippingOff);
        break;
    }
    // Read after apply has returned. An entry left behind by a wholly inside group would keep
    // clipping off for whatever is drawn next.
    igAttrStack* clipping = traversal->_attrStack->getAttrStack(Attrs::igClippingStateAttr::getClassMeta());
    EXPECT_EQ(clipping->getCount(), 0) << "clipping is on again after the subtree";
  }
}

TEST_F(igFrustCullTraversalTest, TheModeOfTheLastBeginPatchesTheSharedList) {
  igTraversalFunctionList* list = igFrustCullTraversal::getClassFunctionList();
  const int groupId = igGroup::getClassMeta()->_id;
  const int shadowId = igPlanarShadowShader::getClassMeta()->_id;
  struct Row {
    int mode;
    igTraversalFunction installed;
  };
  // Several mode bits may be set at once and the first in rank wins: 4 goes before 8, and 8 before
  // 0x10. Neighbouring rows expect different functions, so a begin that left the old entry in
  // place would be noticed.
  const Row rows[] = {
      {4 | 8 | 0x10, &igFrustCullTraversal::traverseSphereFirstCulled},
      {8 | 0x10, &igFrustCullTraversal::traverseCulled},
      {0x10, &igFrustCullTraversal::traverseSphereCulled},
      {0x20, &igFrustCullTraversal::traverseUnculled},
      {8, &igFrustCullTraversal::traverseCulled},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    traversal->_modeMask = row.mode;
    traversal->reset();
    traversal->begin(nullptr);
    traversal->end(nullptr);
    EXPECT_EQ(list->getFunction(groupId), row.installed);
    EXPECT_EQ(list->getFunction(shadowId), &igFrustCullTraversal::traversePassThrough);
  }
  traversal->_modeMask = 4;
  traversal->begin(nullptr);
  traversal->end(nullptr);
  // Has to come after the begin above. The entry then cannot stem from patching the classes known
  // at that time and must follow the mode in force.
  LateCulledNode::registerClass();
  EXPECT_EQ(list->getFunction(LateCulledNode::getClassMeta()->_id), &igFrustCullTraversal::traverseSphereFirstCulled)
      << "a late class culls as the others";
}

TEST_F(igFrustCullTraversalTest, TheCompositeFollowsTheModelViewAndIsRebuiltAfterAReset) {
  // The box spans x from 4.5 to 5.5, outside the right plane at 1. Shifted by -5 it spans -0.5 to
  // 0.5 and lies wholly inside, so the matrix alone switches the result between 0 and 2.
  group->_bound = makeBox({4.5f, -0.5f, -0.5f}, {5.5f, 0.5f, 0.5f});
  traversal->reset();
  traversal->begin(nullptr);
  EXPECT_EQ(traversal->cullBox(group), 0);
  Math::igMatrix44f shift;
  Math::igMatrix44f::makeTranslation(shift, {-5, 0, 0});
  traversal->pushModelViewMatrix(shift);
  EXPECT_EQ(traversal->cullBox(group), 2);
  traversal->popModelViewMatrix();
  // A pop must refresh the combined matrix just as a push does; a stale one would still answer 2
  // here.
  EXPECT_EQ(traversal->cullBox(group), 0);
  traversal->end(nullptr);

  // The next pass reuses the pooled attributes with a new view matrix.
  traversal->setViewMatrix(shift);
  traversal->reset();
  traversal->begin(nullptr);
  // Nothing is pushed now, so the shift comes from the view matrix alone. A combined matrix kept
  // from the pass before would answer 0.
  EXPECT_EQ(traversal->cullBox(group), 2);
  traversal->end(nullptr);
}

int abortPass(igTraversal*, igNode*) { return igTraversal::kAbort; }

TEST_F(igFrustCullTraversalTest, AnAbortOfADrawingFunctionEndsThePass) {
  // A node class only this test draws, aborting.
  igTraversalFunctionList* drawing = igCommonTraversal::getClassFunctionList();
  auto* aborting = createByName<igNode>("igLightSet");
  const int id = aborting->_handle;
  igTraversalFunction saved = drawing->getFunction(id);
  drawing->setFunction(id, &abortPass);
  // Placed ahead of the watched child, so that the child is reached only if the abort is ignored.
  group->insertChild(0, aborting);
  aborting->release();
  pass(makeBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}));
  EXPECT_FALSE(childVisit.visited) << "the sibling after the abort";
  // The culling functions are called directly, whatever the mode has installed in the list, and
  // each must hand the child's abort on to its caller.
  for (igTraversalFunction culling :
       {&igFrustCullTraversal::traverseCulled, &igFrustCullTraversal::traverseSphereFirstCulled,
        &igFrustCullTraversal::traverseSphereCulled, &igFrustCullTraversal::traverseUnculled}) {
    traversal->reset();
    traversal->begin(nullptr);
    EXPECT_EQ(culling(traversal, group), igTraversal::kAbort);
    traversal->end(nullptr);
  }
  // The drawing list is shared by the class, so the entry has to be put back for later tests. The
  // checks above use EXPECT, which does not leave the test on failure; an ASSERT there could skip
  // this line.
  drawing->setFunction(id, saved);
}

TEST(igFrustCullTraversalVolumesTest, PerspectiveTakesTheContextsVolumesAndOtherProjectionsDropTheSphere) {
  startSgCore();
  auto* context =
      static_cast<Gfx::igVisualContext*>(igMetaObject::createInstance(Gfx::RecordingVisualContext::getClassMeta()));
  auto* traversal = createByName<igFrustCullTraversal>("igFrustCullTraversal");
  traversal->setVisualContext(context);
  traversal->setPerspective(90, -1, 1, 1, 100);
  // Half of 90 degrees is 45, whose cotangent is 1, the expected x scale.
  EXPECT_NEAR(traversal->_projMat.m[0], 1.0f, 1e-5f) << "the drawing pass's projection first";
  // A radius of -1 marks a missing frustum sphere, so this makes sure that the next check does not
  // merely compare two missing ones.
  ASSERT_GE(context->_frustumSphere->_radius, 0.0f);
  EXPECT_EQ(traversal->_frustumSphere->_radius, context->_frustumSphere->_radius);
  for (Math::igBox* copy : {traversal->_frustumBox, traversal->_guardBandBox}) {
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(copy->_planes[i]->_norm.z, context->_frustumBox->_planes[i]->_norm.z);
      EXPECT_EQ(copy->_planes[i]->_offset, context->_frustumBox->_planes[i]->_offset);
    }
  }
  EXPECT_NE(traversal->_frustumBox->_planes[0], context->_frustumBox->_planes[0]) << "copied, not shared";

  // Sphere culling in eye space (identity view) against the 90-degree frustum.
  auto* node = createByName<igNode>("igNode");
  struct Row {
    Math::igVec3f center;
    float radius;
    int result;
  };
  // At z = -50 the frustum reaches 50 to each side, so the sphere centred at x = -50 sits on the
  // left plane and gives 1. The near and far distances are 1 and 100: z = -500 is too far, z = 300
  // is behind the eye, and the sphere at z = -1 straddles the near plane.
  const Row rows[] = {
      {{0, 0, -50}, 1, 2}, {{0, 0, -500}, 1, 0}, {{0, 0, 300}, 1, 0}, {{-50, 0, -50}, 2, 1}, {{0, 0, -1}, 0.5f, 1},
  };
  traversal->_modeMask = 0x10;
  traversal->reset();
  traversal->begin(nullptr);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.center.z);
    Math::igSphere* sphere = makeSphere(row.center, row.radius);
    // The node takes over the sphere's creation reference, so the old bound is released before it
    // is replaced. The local pointer stays good for the checks below because the node still holds
    // the sphere.
    igObject::releaseIfSet(node->_bound);
    node->_bound = sphere;
    EXPECT_EQ(traversal->cullSphere(node), row.result);
    EXPECT_EQ(sphere->_center.z, row.center.z) << "the bound is restored";
    EXPECT_EQ(sphere->_radius, row.radius);
  }

  // Through the eye-space boxes (here the guard band is the frustum box).
  traversal->_frustumBoxAccurateTestState = true;
  // The second row covers x from -500 to -400 and z from -100 to 0. The frustum reaches at most
  // 100 to the side there, so the whole box lies outside the left plane.
  const Row boxRows[] = {
      {{0, 0, -50}, 1, 2},
      {{-450, 0, -50}, 50, 0},
      {{0, 0, -1}, 0.5f, 1},
  };
  for (const Row& row : boxRows) {
    SCOPED_TRACE(row.center.x);
    const Math::igVec3f r = {row.radius, row.radius, row.radius};
    igObject::releaseIfSet(node->_bound);
    node->_bound = makeBox({row.center.x - r.x, row.center.y - r.y, row.center.z - r.z},
                           {row.center.x + r.x, row.center.y + r.y, row.center.z + r.z});
    traversal->_modeMask = 4;
    EXPECT_EQ(traversal->cullSphereFirst(node), row.result) << "a box bound";
    igObject::releaseIfSet(node->_bound);
    node->_bound = makeSphere(row.center, row.radius);
    traversal->_modeMask = 0x10;
    EXPECT_EQ(traversal->cullSphere(node), row.result) << "a sphere bound met by the frustum sphere";
  }
  traversal->end(nullptr);

  for (int which = 0; which < 2; ++which) {
    // Repeated on each turn so that there is a sphere to drop. Without it the second turn would
    // find the radius at -1 already.
    traversal->setPerspective(90, -1, 1, 1, 100);
    if (which == 0)
      traversal->setFrustum(-1, 1, -1, 1, 1, 100);
    else
      traversal->setProjectionMatrix(Math::kIGIdentityMatrix);
    EXPECT_EQ(traversal->_frustumSphere->_radius, -1.0f);
    EXPECT_EQ(traversal->cullSphere(node), 1) << "untested without a frustum sphere";
  }
  node->release();
  traversal->release();
  context->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
