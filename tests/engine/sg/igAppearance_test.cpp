/*
 * Checks how an appearance holds a skin, attached skins and attached graphs, and how its traverse
 * walks them. The traversal test replaces the pass's functions for two node classes with
 * recordVisit, which logs each visited node to gVisits together with the override in force at that
 * moment. The log therefore proves both the order of the visits and that the segment overrides
 * were pushed before them. The original functions go back into the pass before it is released.
 */
#include "engine/sg/igAppearance.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igStringObj.h"
#include "engine/core/services/igStringObjList.h"
#include "engine/math/igMathConstants.h"
#include "engine/sg/igBlendMatrixSelect.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igModelViewMatrixBoneSelect.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igSkin.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {
namespace {

bool isIdentity(const Math::igMatrix44f& m) {
  // Compares exactly, with no tolerance, so a matrix that is off by mere rounding does not pass.
  for (int i = 0; i < 16; ++i)
    if (m.m[i] != Math::kIGIdentityMatrix.m[i]) return false;
  return true;
}

TEST(igAppearanceTest, NewAppearancesSkinsAndBoneNodesStartFromTheirDefaults) {
  startSgCore();
  auto* appearance = createByName<igAppearance>("igAppearance");
  ASSERT_NE(appearance, nullptr);
  EXPECT_EQ(appearance->_skin, nullptr);
  const Core::igObjectList* lists[] = {appearance->_attachedSkins, appearance->_attachedGraphs,
                                       appearance->_segmentOverrideNameList, appearance->_segmentOverrideGraphList};
  for (const Core::igObjectList* list : lists) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getCount(), 0);
  }
  appearance->release();

  auto* skin = createByName<igSkin>("igSkin");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->_skinnedGraph, nullptr);
  EXPECT_EQ(skin->_bound, nullptr);
  skin->release();

  auto* boneSelect = createByName<igModelViewMatrixBoneSelect>("igModelViewMatrixBoneSelect");
  ASSERT_NE(boneSelect, nullptr);
  // A new bone select names no matrix yet; 0 would already be a valid index.
  EXPECT_EQ(boneSelect->_matrixIndex, -1);
  EXPECT_NE(boneSelect->_childList, nullptr);
  boneSelect->release();

  auto* blendSelect = createByName<igBlendMatrixSelect>("igBlendMatrixSelect");
  ASSERT_NE(blendSelect, nullptr);
  ASSERT_NE(blendSelect->_blendMatrixIndices, nullptr);
  EXPECT_EQ(blendSelect->_blendMatrixIndices->getCount(), 0);
  EXPECT_TRUE(isIdentity(blendSelect->_skeletonTransform));
  EXPECT_TRUE(isIdentity(blendSelect->_skeletonInverseTransform));
  blendSelect->release();

  const struct {
    const char* list;
    const char* element;
  } kLists[] = {
      {"igSkinList", "igSkin"},
      {"igAppearanceList", "igAppearance"},
      {"igModelViewMatrixBoneSelectList", "igModelViewMatrixBoneSelect"},
  };
  for (const auto& c : kLists) {
    auto* list = createByName<Core::igObjectList>(c.list);
    ASSERT_NE(list, nullptr) << c.list;
    EXPECT_STREQ(list->getElementMeta()->getName(), c.element);
    list->release();
  }
}

// Attaching the same graph twice makes two entries with a count each, so prop stands at 3: its
// creation count plus two. Detaching removes both entries at once and brings it back to 1, and a
// second detach finds nothing and returns false.
TEST(igAppearanceTest, PropsAttachToBonesAndDetachAgain) {
  startSgCore();
  auto* appearance = createByName<igAppearance>("igAppearance");
  auto* prop = createByName<igModelViewMatrixBoneSelect>("igModelViewMatrixBoneSelect");
  auto* other = createByName<igModelViewMatrixBoneSelect>("igModelViewMatrixBoneSelect");
  appearance->attachGraph(prop);
  appearance->attachGraph(other);
  appearance->attachGraph(prop);
  // A null graph is ignored; the list has three entries after four calls.
  appearance->attachGraph(nullptr);
  ASSERT_EQ(appearance->_attachedGraphs->getCount(), 3);
  EXPECT_EQ(prop->getRefCount(), 3);
  EXPECT_TRUE(appearance->detachGraph(prop)) << "both entries go";
  EXPECT_FALSE(appearance->detachGraph(prop));
  EXPECT_EQ(prop->getRefCount(), 1);
  ASSERT_EQ(appearance->_attachedGraphs->getCount(), 1);
  EXPECT_EQ(appearance->_attachedGraphs->get(0), other);
  prop->release();
  other->release();
  appearance->release();
}

// What each visited node saw: its name and the graph on top of the
// override stack of "head" ("-" when none).
std::string gVisits;

// Looks up "head" in the pass's sorted names and takes the last entry of the stack at the same
// index, since names and stacks run in parallel. The node's name then decides the result: an "x"
// at the start aborts, "body" stops the siblings, and others continue.
int recordVisit(igTraversal* traversal, igNode* node) {
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  std::string top = "-";
  const int head =
      pass->_segmentOverrideNames->findSorted("head", [](const char* a, const char* b) { return std::strcmp(a, b); });
  if (head >= 0) {
    auto* stack = static_cast<igNodeList*>(pass->_segmentOverrideStacks->get(head));
    // A stack stays in the list after its entries are popped, so it can be found and still be
    // empty.
    if (stack->getCount() > 0) top = stack->getNode(stack->getCount() - 1)->getName();
  }
  // Each entry ends with a space, which is why the expected strings do too.
  gVisits += std::string(node->getName()) + "(" + top + ") ";
  if (node->getName()[0] == 'x') return igTraversal::kAbort;
  return std::strcmp(node->getName(), "body") == 0 ? igTraversal::kStopSiblings : igTraversal::kContinue;
}

igNode* named(const char* name) {
  // The caller owns the count of the returned node.
  igNode* node = igNode::instantiateFromPool(nullptr);
  node->setName(name);
  return node;
}

igSkin* skinOf(const char* graphName) {
  auto* skin = createByName<igSkin>("igSkin");
  // The skin takes over the graph's creation count.
  skin->_skinnedGraph = named(graphName);
  return skin;
}

TEST(igAppearanceTest, TraverseVisitsSkinsAndPropsUnderTheSegmentOverrides) {
  startSgCore();
  auto* pass = createByName<igCommonTraversal>("igCommonTraversal");
  // Plain nodes and bone selects report their visits for this test.
  const int classes[] = {igNode::getClassMeta()->_id, igModelViewMatrixBoneSelect::getClassMeta()->_id};
  igTraversalFunction saved[2];
  for (int i = 0; i < 2; ++i) {
    saved[i] = pass->_travProcs->getFunction(classes[i]);
    pass->_travProcs->setFunction(classes[i], &recordVisit);
  }
  auto* appearance = createByName<igAppearance>("igAppearance");
  appearance->_skin = skinOf("body");
  igSkin* attached = skinOf("xhair");  // its abort is ignored
  appearance->_attachedSkins->append(attached);
  attached->release();
  auto* prop = createByName<igModelViewMatrixBoneSelect>("igModelViewMatrixBoneSelect");
  prop->setName("hat");
  appearance->attachGraph(prop);
  prop->release();
  for (const char* name : {"head", "hand"}) {
    auto* text = Core::igStringObj::instantiateFromPool(nullptr);
    text->set(name);
    appearance->_segmentOverrideNameList->append(text);
    text->release();
    // The second letter tells the names apart: "head" gets "bighead" and "hand" gets "fist".
    // "head" is appended first but sorts second in the pass, so its index changes from 0 to 1 and
    // its stack must move with it.
    igNode* graph = named(name[1] == 'e' ? "bighead" : "fist");
    appearance->_segmentOverrideGraphList->append(graph);
    graph->release();
  }

  // "body" answers kStopSiblings, yet the attached skin and the prop are still visited, and
  // neither the abort of "xhair" nor the result of "hat" replaces the skin's answer.
  EXPECT_EQ(appearance->traverse(pass), 1) << "the skin's result";
  EXPECT_EQ(gVisits, "body(bighead) xhair(bighead) hat(bighead) ");
  ASSERT_EQ(pass->_segmentOverrideNames->getCount(), 2) << "sorted: hand, head";
  EXPECT_STREQ(pass->_segmentOverrideNames->getString(0)->getText(), "hand");
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(static_cast<igNodeList*>(pass->_segmentOverrideStacks->get(i))->getCount(), 0) << "popped";

  // Without a skin nothing answers for the appearance.
  Core::igObject::releaseIfSet(appearance->_skin->_skinnedGraph);
  // Its count was just given back, so the pointer must go before the next traverse. The skin
  // object itself stays; an empty graph is enough to make the result 0.
  appearance->_skin->_skinnedGraph = nullptr;
  gVisits.clear();
  EXPECT_EQ(appearance->traverse(pass), 0);
  EXPECT_EQ(gVisits, "xhair(bighead) hat(bighead) ");

  // attached is still valid although its creation count is gone, because the appearance's list
  // holds it. This has to happen before the appearance is released.
  Core::igObject::releaseIfSet(attached->_skinnedGraph);
  attached->_skinnedGraph = nullptr;
  appearance->_skin->release();
  appearance->_skin = nullptr;
  gVisits.clear();
  appearance->release();
  for (int i = 0; i < 2; ++i) pass->_travProcs->setFunction(classes[i], saved[i]);
  pass->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
