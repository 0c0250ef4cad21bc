/*
 * Walks small node graphs with a common traversal pass and checks what the nodes do to the state
 * seen by their subtree. Probe leaves stand at the bottom: their drawing function notes the
 * current model-view matrix, a watched attribute, a light's state and the time in a shared list,
 * then returns a result chosen by the test. Tests set the watch variables, clear the list,
 * traverse and compare the visits. Many also check that the stacks return to their former depth,
 * or read the sorter's display list for what was flushed. Time and view are changed between end
 * and begin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendMatrixAttrs.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTimeAttr.h"
#include "engine/attrs/igVertexBlendAttrs.h"
#include "engine/core/object/igBitMask.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/math/igMathLists.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igBillboard.h"
#include "engine/sg/igBlendMatrixSelect.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igLightStateSet.h"
#include "engine/sg/igLod.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igMultiTextureShader.h"
#include "engine/sg/igOverrideAttrSet.h"
#include "engine/sg/igSegment.h"
#include "engine/sg/igShader.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igSpecialDoubleList.h"
#include "engine/sg/igSwitch.h"
#include "engine/sg/igTimeSwitch.h"
#include "engine/sg/igTimeTransform.h"
#include "engine/sg/igTransform.h"
#include "engine/utils/igValueObjectLists.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/sg/igGenericPassFixture.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// A leaf whose drawing function answers what the test asks and records what
// it saw.
class ProbeLeaf : public igNode {
  IG_DECLARE_META(ProbeLeaf)
};
IG_DEFINE_META(ProbeLeaf, igNode)

namespace {

using namespace Core;

// modelView is a copy, since the stack has moved on by the time a test looks. watched is a bare
// pointer, so its attribute is read as it stands after the walk.
struct ProbeVisit {
  igNode* node;
  Math::igMatrix44f modelView;
  Attrs::igAttr* watched;
  bool lightOn;
  int64_t time;
};

// Shared variables carry the settings and results because the drawing function is bound as a plain
// function pointer and receives just the traversal and the node.
int probeResult = 0;
std::vector<ProbeVisit> probeVisits;
igMetaObject* watchedClass = nullptr;
int watchedUnit = 0;
Attrs::igLightAttr* watchedLight = nullptr;

int probeFunction(igTraversal* traversal, igNode* node) {
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  ProbeVisit visit{node, {}, nullptr, false, traversal->getTime()};
  igAttrStack* modelView = pass->_attrStack->getAttrStack(Attrs::igModelViewMatrixAttr::getClassMeta());
  // Read without a null check: an open pass has its view matrix at the bottom of this stack, so
  // there is a current entry even with no transform above the probe.
  visit.modelView = static_cast<Attrs::igModelViewMatrixAttr*>(modelView->getCurrent())->_m;
  if (igAttrStack* stack = watchedClass ? pass->_attrStack->getAttrStack(watchedClass, watchedUnit) : nullptr)
    visit.watched = stack->getCurrent();
  if (watchedLight) visit.lightOn = pass->_attrStack->isLightEnabled(watchedLight);
  // Recorded before the result is returned, so a visit that stops or aborts the walk still counts.
  probeVisits.push_back(visit);
  return probeResult;
}

bool sameMatrix(const Math::igMatrix44f& a, const Math::igMatrix44f& b) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a.m[i] - b.m[i]) > 1e-5f) return false;
  return true;
}

template <class T>
T* make() {
  return static_cast<T*>(igMetaObject::createInstance(T::getClassMeta()));
}

// The open generic pass at the user time 0, its probes drawn by
// probeFunction.
class igCommonTraversalFunctionsTest : public igOpenPassTest<ProbeLeaf, &probeFunction> {
 protected:
  // The probe settings outlive a test, so values from an earlier one would leak into the next.
  // They are cleared before the base SetUp, which opens the pass.
  void SetUp() override {
    probeResult = 0;
    probeVisits.clear();
    watchedClass = nullptr;
    watchedUnit = 0;
    watchedLight = nullptr;
    igOpenPassTest::SetUp();
  }
  // The time is given while the pass is still closed. A test that wants another time has to end
  // the pass, set it and begin again.
  void beforeBegin() override {
    pass->_userTimeState = true;
    pass->setTime(0);
  }

  template <class T>
  T* node(const char* className) {
    // keep takes the reference that creation returned, so tests do not release these nodes
    // themselves.
    return keep(createByName<T>(className));
  }
  igAttrStack* stackOf(igMetaObject* attrClass, int unit = 0) {
    return pass->_attrStack->getAttrStack(attrClass, unit);
  }
};

TEST_F(igCommonTraversalFunctionsTest, ResultsStopSiblingsAndAbortsEndThePassExceptUnderLightsAndShaders) {
  struct ResultRow {
    const char* className;
    std::function<void(igGroup*)> prepare;
    // The result expected from the node when a child answers 2. When a child answers 1, the loop
    // expects 0 whatever the row.
    int onAbort;
  };
  // An empty list is enough to give the shaders one pass in which to draw their children.
  auto* passList = keep(make<Attrs::igAttrList>());
  const ResultRow rows[] = {
      {"igGroup", nullptr, 2},
      {"igAttrSet", nullptr, 2},
      {"igOverrideAttrSet", nullptr, 2},
      {"igShaderParametersAttrSet", nullptr, 2},
      {"igBlendMatrixSelect", nullptr, 2},
      {"igTransform", nullptr, 2},
      {"igTransform", [](igGroup* g) { static_cast<igTransform*>(g)->_target = 1; }, 2},
      {"igTransform", [](igGroup* g) { static_cast<igTransform*>(g)->_target = 9; }, 2},
      {"igBillboard", nullptr, 2},
      {"igTimeTransform", nullptr, 2},
      {"igSwitch", [](igGroup* g) { static_cast<igSwitch*>(g)->_childMask->setAll(); }, 2},
      {"igSegment", nullptr, 2},
      {"igModelViewMatrixBoneSelect", nullptr, 2},
      {"igLightStateSet", nullptr, 0},
      {"igShader",
       [&](igGroup* g) {
         auto* shader = static_cast<igShader*>(g);
         shader->_childMode = igShader::kAllChildren;
         shader->_attrLists->append(passList);
         // One mask bit for the one pass list; a pass whose bit is clear would not draw its
         // children.
         shader->_passMask->setBitCount(1);
         shader->_passMask->setAll();
       },
       0},
      {"igMultiTextureShader",
       [&](igGroup* g) {
         auto* shader = static_cast<igMultiTextureShader*>(g);
         shader->_isOptimized = true;
         shader->_platformAttrLists->append(passList);
       },
       0},
  };
  for (const ResultRow& row : rows) {
    for (int childResult : {1, 2}) {
      SCOPED_TRACE(::testing::Message() << row.className << " child result " << childResult);
      auto* group = withProbes(node<igGroup>(row.className), 2);
      ASSERT_NE(group, nullptr);
      if (row.prepare) row.prepare(group);
      probeResult = childResult;
      probeVisits.clear();
      const int result = pass->traverseNode(group);
      // Result 1 ends the loop over the siblings and goes no further up, so the caller sees 0.
      // Result 2 travels up as 2, but light state sets and shaders turn it into 0.
      EXPECT_EQ(result, childResult == 2 ? row.onAbort : 0);
      EXPECT_EQ(probeVisits.size(), 1u) << "the sibling is not visited";
    }
  }
  // This covers the aborted walks too: a node that returned early without popping would leave its
  // matrix or time in force for whatever is drawn next. The one entry left belongs to the pass
  // itself.
  for (igMetaObject* attrClass : {Attrs::igModelViewMatrixAttr::getClassMeta(), Attrs::igTimeAttr::getClassMeta()})
    EXPECT_EQ(stackOf(attrClass)->getCount(), 1) << "every push was popped";
}

TEST_F(igCommonTraversalFunctionsTest, AttributeSetsPushOverrideFlushAtTheirTriggerAndPop) {
  watchedClass = Attrs::igModelViewMatrixAttr::getClassMeta();
  auto* outer = keep(make<Attrs::igModelViewMatrixAttr>());
  auto* inner = keep(make<Attrs::igModelViewMatrixAttr>());
  outer->setMatrix(translation(1, 0, 0));
  inner->setMatrix(translation(2, 0, 0));

  struct SetRow {
    const char* outerClass;
    Attrs::igAttr* seen;
  };
  // Under a plain set the nearer attribute wins. Under an override set the outer one stays in
  // force, and inner has no effect on the leaf.
  const SetRow rows[] = {{"igAttrSet", inner}, {"igOverrideAttrSet", outer}};
  for (const SetRow& row : rows) {
    SCOPED_TRACE(row.outerClass);
    auto* top = node<igAttrSet>(row.outerClass);
    auto* below = node<igAttrSet>("igAttrSet");
    top->appendAttr(outer);
    below->appendAttr(inner);
    below->setTrigger(true);
    top->appendChild(withProbes(below, 1));
    Attrs::igNonRefCountedAttrList* contents = pass->_sorter->_dlist->_contents;
    // Empties the pending changes left by opening the pass or by the row before, so that the
    // growth measured below comes from this walk.
    pass->_sorter->flushPending(pass->_attrStack);
    const int before = contents->getCount();
    probeVisits.clear();
    EXPECT_EQ(pass->traverseNode(top), 0);
    ASSERT_EQ(probeVisits.size(), 1u);
    EXPECT_EQ(probeVisits[0].watched, row.seen);
    // The trigger flushed the changes pending since the last flush (the
    // model-view in force) into the whole list.
    ASSERT_EQ(contents->getCount(), before + 1);
    // Two matrices were pushed, yet one entry was added: the flush takes the attribute in force at
    // the trigger, not the history of the stack.
    EXPECT_EQ(contents->get(before), row.seen);
    EXPECT_EQ(pass->_flushedAttrs->getCount(), 1);
    EXPECT_EQ(stackOf(watchedClass)->getCount(), 1) << "back to the view matrix";
    // A cached override that outlived its set would go on hiding the attributes pushed by later
    // sets.
    EXPECT_EQ(stackOf(watchedClass)->_cachedOverride, igAttrStack::kNoCachedOverride);
  }
}

TEST_F(igCommonTraversalFunctionsTest, LightStatesTakeSlotsForTheSubtreeAndSimpleModeWaitsForTheFlush) {
  auto* light = keep(make<Attrs::igLightAttr>());
  auto* state = keep(make<Attrs::igLightStateAttr>());
  // The state's _light takes over one reference, so a second one is needed beside the one handed
  // to keep.
  light->addRef();
  state->_light = light;
  state->_enabled = true;
  watchedLight = light;
  auto* set = withProbes(node<igLightStateSet>("igLightStateSet"), 1);
  set->_lightEnables->append(state);

  EXPECT_EQ(pass->traverseNode(set), 0);
  ASSERT_EQ(probeVisits.size(), 1u);
  EXPECT_TRUE(probeVisits[0].lightOn);
  // The light still has its slot after the set is left; what the pop undoes is the enable.
  EXPECT_NE(pass->_attrStack->getLightSlot(light), igAttrStackManager::kNoStack);
  EXPECT_FALSE(pass->_attrStack->isLightEnabled(light)) << "popped with the set";

  // Simple light management: the state and its inverse wait for the flush.
  pass->_attrStack->_simpleLightMgr = true;
  pass->_attrStack->_updateLightAttrs->setCount(0, 4);
  pass->traverseNode(set);
  ASSERT_EQ(pass->_attrStack->_updateLightAttrs->getCount(), 2);
  EXPECT_EQ(pass->_attrStack->_updateLightAttrs->get(0), state);
  // The enable is already queued, so leaving the set cannot simply drop it. An inverse for the
  // same light is queued behind it, and applying the two in order leaves the light off.
  auto* inverse = static_cast<Attrs::igLightStateAttr*>(pass->_attrStack->_updateLightAttrs->get(1));
  EXPECT_EQ(inverse->_light, light);
  EXPECT_FALSE(inverse->_enabled);
}

TEST_F(igCommonTraversalFunctionsTest, ShaderPassesDrawTheirChildWithTheirAttributesAndMatrices) {
  auto* shader = withProbes(node<igShader>("igShader"), 2);
  // Pass i draws one child; with three passes over two children, pass 2 comes back to child 0.
  shader->_childMode = igShader::kChildPerPass;
  watchedClass = Attrs::igTextureMatrixAttr::getClassMeta();
  Attrs::igTextureMatrixAttr* passAttrs[3];
  for (int i = 0; i < 3; ++i) {
    auto* list = keep(make<Attrs::igAttrList>());
    passAttrs[i] = keep(make<Attrs::igTextureMatrixAttr>());
    list->append(passAttrs[i]);
    shader->_attrLists->append(list);
  }
  // Pass 1 moves its child by (0, 5, 0).
  shader->_mvmList->append(nullptr);
  shader->_mvmList->append(keep(make<Attrs::igModelViewMatrixAttr>()));
  // Pass 0 has a null entry in _mvmList, so its (9, 9, 9) must not show up in the drawn matrix.
  // Pass 2 has no entry in either list.
  const Math::igMatrix44f moves[2] = {translation(9, 9, 9), translation(0, 5, 0)};
  shader->_transformList->appendArraySized(2, moves, sizeof(Math::igMatrix44f));
  shader->_passMask->setBitCount(3);
  shader->_passMask->setAll();

  for (bool inherit : {false, true}) {
    SCOPED_TRACE(inherit);
    shader->_passInherit = inherit;
    probeVisits.clear();
    EXPECT_EQ(pass->traverseNode(shader), 0);
    ASSERT_EQ(probeVisits.size(), 3u);
    const int children[3] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(probeVisits[i].node, shader->getChild(children[i])) << i;
      EXPECT_EQ(probeVisits[i].watched, passAttrs[i]) << i;
    }
    EXPECT_TRUE(sameMatrix(probeVisits[0].modelView, view));
    EXPECT_TRUE(sameMatrix(probeVisits[1].modelView, product(moves[1], view)));
    // Pass 2 brings no matrix of its own. With _passInherit it keeps the (0, 5, 0) of pass 1;
    // without it, it starts again from the view.
    EXPECT_TRUE(sameMatrix(probeVisits[2].modelView, inherit ? product(moves[1], view) : view));
    EXPECT_EQ(stackOf(watchedClass)->getCount(), 0);
    EXPECT_EQ(stackOf(Attrs::igModelViewMatrixAttr::getClassMeta())->getCount(), 1);
  }

  // A pass whose bit is clear is not drawn; no child mode 0 or 1 draws none.
  shader->_passMask->clearAll();
  // Setting bit 2 alone shows that the mask picks by pass index: the attribute seen is that of the
  // third list, not of the first.
  shader->_passMask->setBit(2);
  probeVisits.clear();
  pass->traverseNode(shader);
  ASSERT_EQ(probeVisits.size(), 1u);
  EXPECT_EQ(probeVisits[0].watched, passAttrs[2]);
  shader->_childMode = 7;
  probeVisits.clear();
  pass->traverseNode(shader);
  EXPECT_TRUE(probeVisits.empty());
}

TEST_F(igCommonTraversalFunctionsTest, GeometryReachesTheSorterWithItsStateUnlessHiddenOrUntriggered) {
  auto* draw = keep(make<Attrs::igModelViewMatrixAttr>());  // stands for the geometry's draw attribute
  auto* state = keep(make<Attrs::igTextureMatrixAttr>());
  auto* transform = node<igTransform>("igTransform");
  transform->_m = translation(1, 2, 3);
  auto* set = node<igAttrSet>("igAttrSet");
  set->appendAttr(state);
  auto* geometry = node<igGeometry>("igGeometry");
  geometry->appendAttr(draw);
  transform->appendChild(set);
  set->appendChild(geometry);

  struct GeometryRow {
    bool trigger;
    int flags;
    bool drawn;
  };
  const GeometryRow rows[] = {{true, 0, true}, {false, 0, false}, {true, igCommonTraversal::kNotDrawnFlag, false}};
  for (const GeometryRow& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.trigger << " " << row.flags);
    geometry->_trigger = row.trigger;
    geometry->_flags = row.flags;
    // Gives each row a fresh list. The search below scans the whole of it, so entries from a drawn
    // row would otherwise be found again in a row that expects none.
    pass->end(nullptr);
    pass->reset();
    pass->begin(nullptr);
    // The counter is static and keeps running, so the test compares with the value from before the
    // walk.
    const int64_t counted = *igTraversal::statisticCounter(igCommonTraversal::kStatGeometries);
    EXPECT_EQ(pass->traverseNode(transform), 0);
    // Hidden and untriggered geometry is counted as well: the number tells of visits, not of
    // draws.
    EXPECT_EQ(*igTraversal::statisticCounter(igCommonTraversal::kStatGeometries), counted + 1);
    // Mode 0: the pending state, then the geometry's attributes, in walk
    // order.
    Attrs::igNonRefCountedAttrList* contents = pass->_sorter->_dlist->_contents;
    std::vector<igObject*> listed;
    for (int i = 0; i < contents->getCount(); ++i) listed.push_back(contents->get(i));
    bool sawState = false, sawDraw = false, sawMoved = false;
    for (igObject* attr : listed) {
      sawState |= attr == state;
      sawDraw |= attr == draw;
      // draw is of the same class as the matrix looked for, so it is left out here.
      if (attr && attr->isOfType(Attrs::igModelViewMatrixAttr::getClassMeta()) && attr != draw)
        sawMoved |= sameMatrix(static_cast<Attrs::igModelViewMatrixAttr*>(attr)->_m, product(transform->_m, view));
    }
    EXPECT_EQ(sawDraw, row.drawn);
    // Geometry that is not drawn must not flush either: the texture matrix above it stays out of
    // the list.
    EXPECT_EQ(sawState, row.drawn);
    EXPECT_EQ(sawMoved, row.drawn);
  }
}

TEST_F(igCommonTraversalFunctionsTest, TransformsComposeTheirMatrixWithTheParentsPerTarget) {
  auto* outer = node<igTransform>("igTransform");
  auto* inner = withProbes(node<igTransform>("igTransform"), 1);
  outer->_m = translation(1, 0, 0);
  inner->_m = translation(0, 2, 0);
  outer->appendChild(inner);

  struct TargetRow {
    int target;
    igMetaObject* attrClass;
    int unit;
    int visits;
  };
  // Target 0 is the model-view, 1 the vertex blend matrix and 9 the texture matrix of unit 0. The
  // targets -1 and 17 are not accepted, and nothing below them is drawn.
  const TargetRow rows[] = {
      {0, Attrs::igModelViewMatrixAttr::getClassMeta(), 0, 1},
      {1, Attrs::igVertexBlendMatrixAttr::getClassMeta(), 0, 1},
      {9, Attrs::igTextureMatrixAttr::getClassMeta(), 0, 1},
      {-1, nullptr, 0, 0},
      {17, nullptr, 0, 0},
  };
  for (const TargetRow& row : rows) {
    SCOPED_TRACE(row.target);
    outer->_target = inner->_target = row.target;
    watchedClass = row.attrClass;
    watchedUnit = row.unit;
    probeVisits.clear();
    const int64_t counted = *igTraversal::statisticCounter(igCommonTraversal::kStatTransforms);
    EXPECT_EQ(pass->traverseNode(outer), 0);
    // With a refused target the outer transform is counted and returns 0 without visiting its
    // child, so inner adds nothing.
    EXPECT_EQ(*igTraversal::statisticCounter(igCommonTraversal::kStatTransforms), counted + (row.visits ? 2 : 1));
    ASSERT_EQ(static_cast<int>(probeVisits.size()), row.visits);
    if (!row.visits) continue;
    ASSERT_NE(stackOf(row.attrClass, row.unit), nullptr);
    ASSERT_NE(probeVisits[0].watched, nullptr);
    // The inner matrix first, then the outer one (then the view's).
    Math::igMatrix44f expected = product(inner->_m, outer->_m);
    // The moves (0, 2, 0) and (1, 0, 0) combine to (1, 2, 0). The blend and texture stacks have no
    // view beneath them, so the view factor belongs to target 0 alone.
    if (row.target == 0) expected = product(expected, view);
    const Math::igMatrix44f* seen = nullptr;
    if (row.target == 0) seen = &static_cast<Attrs::igModelViewMatrixAttr*>(probeVisits[0].watched)->_m;
    if (row.target == 1) seen = &static_cast<Attrs::igVertexBlendMatrixAttr*>(probeVisits[0].watched)->_m;
    if (row.target == 9) {
      auto* texture = static_cast<Attrs::igTextureMatrixAttr*>(probeVisits[0].watched);
      EXPECT_FALSE(texture->_isProjective);
      EXPECT_EQ(texture->_unitID, 0);
      seen = &texture->_m;
    }
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(sameMatrix(*seen, expected));
    // The model-view stack goes back to the view entry of the pass; the other two go back to
    // empty.
    EXPECT_EQ(stackOf(row.attrClass, row.unit)->getCount(), row.target == 0 ? 1 : 0);
  }
}

TEST_F(igCommonTraversalFunctionsTest, SwitchesAndPaletteSelectionsSelectNothingForIndicesTheyDoNotHold) {
  // Switch: bit i shows child i; bits beyond the mask show nothing.
  auto* group = withProbes(node<igSwitch>("igSwitch"), 3);
  group->_childMask->setAll();
  group->_childMask->setBitCount(2);  // bit 2 stays set in the word
  pass->traverseNode(group);
  ASSERT_EQ(probeVisits.size(), 2u);
  EXPECT_EQ(probeVisits[1].node, group->getChild(1));

  // Bone select: P[k] x P[0] of the last bone palette; no matrix for k
  // outside it or without a palette.
  Math::igMatrix44f bones[2] = {translation(0, 0, 1), translation(3, 0, 0)};
  Math::igMatrix44f blends[2] = {translation(0, 4, 0), translation(0, 0, 6)};
  auto* select = withProbes(node<igModelViewMatrixBoneSelect>("igModelViewMatrixBoneSelect"), 1);
  auto* blendSelect = withProbes(node<igBlendMatrixSelect>("igBlendMatrixSelect"), 1);
  // For a palette of two matrices, 1 is valid, 2 is one past the end and -1 is below the start.
  const int indices[3] = {1, 2, -1};
  blendSelect->_blendMatrixIndices->appendArraySized(3, indices, 4);
  watchedClass = Attrs::igBlendMatricesAttr::getClassMeta();

  struct PaletteRow {
    bool pushed;
    int matrixIndex;
    bool selects;
  };
  const PaletteRow rows[] = {{true, 1, true}, {true, 2, false}, {true, -1, false}, {false, 1, false}};
  Math::igMatrix44f identity;
  Math::igMatrix44f::makeIdentity(identity);
  for (const PaletteRow& row : rows) {
    SCOPED_TRACE(row.matrixIndex);
    if (row.pushed) pass->pushMatrixPalettes(bones, 2, blends, 2);
    select->_matrixIndex = row.matrixIndex;
    probeVisits.clear();
    pass->traverseNode(select);
    pass->traverseNode(blendSelect);
    ASSERT_EQ(probeVisits.size(), 2u);
    // For index 1 the moves (3, 0, 0) and (0, 0, 1) give (3, 0, 1), which replaces the view matrix
    // instead of being multiplied by it. A refused index leaves the view in force and still draws
    // the child.
    EXPECT_TRUE(sameMatrix(probeVisits[0].modelView, row.selects ? product(bones[1], bones[0]) : view));
    auto* blended = static_cast<Attrs::igBlendMatricesAttr*>(probeVisits[1].watched);
    // Indices without a matrix get the identity and are not skipped, so the other entries keep
    // their positions in the cache.
    ASSERT_EQ(blended->_currentMatrixCount, 3u);
    EXPECT_TRUE(sameMatrix(blended->_matrixCache[0], row.pushed ? blends[1] : identity));
    EXPECT_TRUE(sameMatrix(blended->_matrixCache[1], identity));
    EXPECT_TRUE(sameMatrix(blended->_matrixCache[2], identity));
    if (row.pushed) pass->popMatrixPalettes();
  }
  // Palettes and their lengths have to be popped together; a leftover could pass for the palette
  // of a later actor.
  EXPECT_EQ(pass->_boneMatrixPaletteList->getCount(), 0);
  EXPECT_EQ(pass->_blendMatrixPaletteLengths->getCount(), 0);
}

TEST_F(igCommonTraversalFunctionsTest, BillboardsDrawTheirChildrenInTheTurnedFrameFromTheViewOfThePass) {
  auto* parent = node<igTransform>("igTransform");
  auto* billboard = withProbes(node<igBillboard>("igBillboard"), 1);
  parent->_m = translation(2, 0, 0);
  parent->appendChild(billboard);
  // A second camera: rotated about y, moved away.
  Math::igMatrix44f camera;
  Math::igMatrix44f::makeRotation(camera, {0, 1, 0}, 0.5f);
  camera = product(camera, translation(1, -1, -8));
  for (const Math::igMatrix44f& cameraView : {view, camera}) {
    pass->end(nullptr);
    pass->setViewMatrix(cameraView);
    pass->begin(nullptr);
    probeVisits.clear();
    EXPECT_EQ(pass->traverseNode(parent), 0);
    ASSERT_EQ(probeVisits.size(), 1u);
    Math::igMatrix44f world;
    // The parent's model-view times the inverse view leads back to world space, here (2, 0, 0) up
    // to rounding.
    const Math::igMatrix44f model = product(product(parent->_m, cameraView), pass->_viewMatInv);
    // The node's own computeMatrix supplies the expected frame, so this test checks how the
    // traversal uses it: model and eye go in as world matrices, and the result is multiplied by
    // the view.
    billboard->computeMatrix(world, model, &pass->_viewMatInv);
    EXPECT_TRUE(sameMatrix(probeVisits[0].modelView, product(world, cameraView)));
  }
}

TEST_F(igCommonTraversalFunctionsTest, TimeNodesLodsAndSegmentsChooseWhatTheSubtreeDraws) {
  // A time transform shifts the subtree's time, also on the time stack.
  auto* shifted = withProbes(node<igTimeTransform>("igTimeTransform"), 1);
  shifted->setScale(1);
  shifted->setBias(5);
  pass->end(nullptr);
  pass->setTime(1500000000);
  pass->begin(nullptr);
  watchedClass = Attrs::igTimeAttr::getClassMeta();
  EXPECT_EQ(pass->traverseNode(shifted), 0);
  ASSERT_EQ(probeVisits.size(), 1u);
  // 1500000000 * 1 + 5 = 1500000005: the bias is added in the units of the pass time, not in
  // seconds.
  EXPECT_EQ(probeVisits[0].time, 1500000005);
  EXPECT_EQ(static_cast<Attrs::igTimeAttr*>(probeVisits[0].watched)->_time, 1500000005);
  // The shift ends with the subtree, so nodes visited later get the unshifted time.
  EXPECT_EQ(pass->getTime(), 1500000000);

  // A time switch shows the child of the pass time in seconds: 1.5 s lies
  // in the second child's time.
  auto* timed = withProbes(node<igTimeSwitch>("igTimeSwitch"), 2);
  // The pass counts in billionths of a second: 1500000000 / 1e9 = 1.5, past the first entry, 1.0,
  // and before the second, 2.0.
  const double ends[2] = {1.0, 2.0};
  timed->_timeList->appendArraySized(2, ends, sizeof(double));
  timed->_startTime = 0;
  probeVisits.clear();
  EXPECT_EQ(pass->traverseNode(timed), 0);
  ASSERT_EQ(probeVisits.size(), 1u);
  EXPECT_EQ(probeVisits[0].node, timed->getChild(1));

  // A LOD picks by the squared eye distance of its centre, as a twin with
  // the same ranges does for that distance.
  igLod* lods[2] = {withProbes(node<igLod>("igLod"), 3), withProbes(node<igLod>("igLod"), 3)};
  const float ranges[4] = {0, 50, 500, 5000};
  for (igLod* lod : lods) {
    lod->_rangeList->appendArraySized(4, ranges, 4);
    lod->_center = {0, 0, 5};
  }
  auto* far = node<igTransform>("igTransform");
  far->_m = translation(0, 0, -10);
  far->appendChild(lods[0]);
  probeVisits.clear();
  pass->traverseNode(far);
  // The squared distance is 225. Letting the twin choose keeps the test free of how ranges map to
  // children, but both need equal ranges and child counts. Their children are different nodes, so
  // the choice is compared by index.
  igNode* expected = lods[1]->selectChild(15.0f * 15.0f);
  ASSERT_NE(expected, nullptr);
  ASSERT_EQ(probeVisits.size(), 1u);
  EXPECT_EQ(probeVisits[0].node, lods[0]->getChild(lods[1]->getCurrentChildIndex()));

  // Nested segments of one name: the outer one draws the override graph,
  // in which the inner one draws its own children.
  auto* outer = withProbes(node<igSegment>("igSegment"), 1);
  auto* graph = node<igGroup>("igGroup");
  auto* inner = withProbes(node<igSegment>("igSegment"), 1);
  outer->setName("arm");
  // The names differ in case alone. inner sits inside the graph that overrides its name, so
  // drawing that graph again from here would recurse without end.
  inner->setName("ARM");
  graph->appendChild(inner);
  pass->pushSegmentOverride("arm", graph);
  probeVisits.clear();
  EXPECT_EQ(pass->traverseNode(outer), 0);
  ASSERT_EQ(probeVisits.size(), 1u);
  EXPECT_EQ(probeVisits[0].node, inner->getChild(0));
  // Drawing the graph does not use the override up: it stays in force until it is popped by name.
  EXPECT_EQ(pass->getSegmentOverride("arm"), graph);
  pass->popSegmentOverride("arm");
}

TEST_F(igCommonTraversalFunctionsTest, SkinnedGeometryDrawsUnderTheActorsPaletteOrACopyOfTheBlendList) {
  auto* geometry = node<igGeometry>("igGeometry");
  auto* skinning = node<igAttrSet>("igAttrSet");
  skinning->appendChild(geometry);
  Attrs::igNonRefCountedAttrList* contents = pass->_sorter->_dlist->_contents;
  // Filters the list as it stands at the time of the call, so attributes from the first half of
  // the test can still turn up in the second.
  auto listedOf = [&](igMetaObject* attrClass) {
    std::vector<Attrs::igAttr*> found;
    for (int i = 0; i < contents->getCount(); ++i) {
      auto* attr = static_cast<Attrs::igAttr*>(contents->get(i));
      if (attr && attr->isOfType(attrClass)) found.push_back(attr);
    }
    return found;
  };

  // Blending on with an actor's palette: drawn under its first bone matrix.
  auto* blendingOn = keep(make<Attrs::igVertexBlendStateAttr>());
  blendingOn->_enabled = true;
  skinning->appendAttr(blendingOn);
  Math::igMatrix44f bones[1] = {translation(7, 0, 0)};
  pass->pushMatrixPalettes(bones, 1, nullptr, 0);
  pass->traverseNode(skinning);
  pass->popMatrixPalettes();
  // The bone matrix is expected as given, without a view factor: the first palette entry stands in
  // for the whole model-view.
  bool underBone = false;
  for (Attrs::igAttr* attr : listedOf(Attrs::igModelViewMatrixAttr::getClassMeta()))
    underBone |= sameMatrix(static_cast<Attrs::igModelViewMatrixAttr*>(attr)->_m, bones[0]);
  EXPECT_TRUE(underBone);
  EXPECT_EQ(stackOf(Attrs::igModelViewMatrixAttr::getClassMeta())->getCount(), 1);

  // A blend matrix list without blending on: blending is switched on for
  // the geometry, which keeps a copy of the list.
  skinning->removeAttr(blendingOn);
  auto* list = keep(make<Attrs::igVertexBlendMatrixListAttr>());
  for (float x : {1.0f, 2.0f}) {
    auto* matrix = make<Utils::igMatrixObject>();
    matrix->_m = translation(x, 0, 0);
    list->_matrixList->append(matrix);
    // The list holds its own reference, so the one from make is given back.
    matrix->release();
  }
  skinning->appendAttr(list);
  pass->traverseNode(skinning);
  std::vector<Attrs::igAttr*> lists = listedOf(Attrs::igVertexBlendMatrixListAttr::getClassMeta());
  ASSERT_FALSE(lists.empty());
  // Entries are appended in drawing order, so the last match is the one from the latest walk.
  auto* copy = static_cast<Attrs::igVertexBlendMatrixListAttr*>(lists.back());
  EXPECT_NE(copy, list);
  // The count and the second matrix, (2, 0, 0), show that the copy carries the contents in their
  // order.
  ASSERT_EQ(copy->_matrixList->getCount(), 2);
  EXPECT_TRUE(sameMatrix(static_cast<Utils::igMatrixObject*>(copy->_matrixList->get(1))->_m, translation(2, 0, 0)));
  bool switchedOn = false;
  for (Attrs::igAttr* attr : listedOf(Attrs::igVertexBlendStateAttr::getClassMeta()))
    switchedOn |= static_cast<Attrs::igVertexBlendStateAttr*>(attr)->_enabled;
  EXPECT_TRUE(switchedOn);
  // Both the blend state pushed for the geometry and the set's list are popped, so neither reaches
  // geometry outside this set.
  EXPECT_EQ(stackOf(Attrs::igVertexBlendStateAttr::getClassMeta())->getCount(), 0);
  EXPECT_EQ(stackOf(Attrs::igVertexBlendMatrixListAttr::getClassMeta())->getCount(), 0);
}

}  // namespace
}  // namespace Gap::Sg::testing
