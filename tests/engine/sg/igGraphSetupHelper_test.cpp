// The setup pass: its shared function list (one list for every helper, an
// entry for every node class, those registered later too) and setupGraph.
#include "engine/sg/igGraphSetupHelper.h"

#include <gtest/gtest.h>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igDisplayListAttr.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/core/object/igSmartPointer.h"
#include "engine/sg/igActor.h"
#include "engine/sg/igAppearance.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igLightSet.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSkin.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igStaticGraph.h"
#include "engine/sg/igTransform.h"
#include "engine/sg/igTraversal.h"
#include "engine/sg/igTraversalFunctionList.h"
#include "tests/engine/sg/igGenericPassFixture.h"
#include "tests/engine/sg/igSgRoundTrip.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// Node classes registered after the library.
class LateSetupNode : public igNode {
  IG_DECLARE_META(LateSetupNode)
};
// Neither class is added to the setup list by hand. The first test expects entries for both all
// the same, and the last test borrows LateSetupNode as its probe by swapping that entry for a
// while.
IG_DEFINE_META(LateSetupNode, igNode, .libraryGuard = &igSgLibraryGuard)

class LateSetupGroup : public igGroup {
  IG_DECLARE_META(LateSetupGroup)
};
IG_DEFINE_META(LateSetupGroup, igGroup, .libraryGuard = &igSgLibraryGuard)

namespace {

TEST(igGraphSetupHelperTest, HelpersShareOneListWithAnEntryForEveryNodeClass) {
  startSgCore();
  // The list is taken before this test asks for the late classes' metas, so their entries must
  // show up through a pointer obtained earlier.
  igTraversalFunctionList* shared = igGraphSetupHelper::getClassFunctionList();
  ASSERT_NE(shared, nullptr);
  auto* first = createByName<igGraphSetupHelper>("igGraphSetupHelper");
  auto* second = createByName<igGraphSetupHelper>("igGraphSetupHelper");
  // Pointer equality is the point: a helper that built its own list with the same entries would
  // fail here.
  EXPECT_EQ(first->_travProcs, shared);
  EXPECT_EQ(second->_travProcs, shared);

  const struct {
    // The rows hold getter functions, not metas, so a class is asked for its meta only when its
    // row runs.
    Core::igMetaObject* (*meta)();
    igTraversalFunction function;
  } kCases[] = {
      {&igNode::getClassMeta, &igTraversal::traverseLeaf},
      {&igGroup::getClassMeta, &igTraversal::traverseChildren},
      {&LateSetupNode::getClassMeta, &igTraversal::traverseLeaf},  // registered only now
      {&LateSetupGroup::getClassMeta, &igTraversal::traverseChildren},
      {&igTransform::getClassMeta, &igTraversal::traverseChildren},  // no transform is evaluated
      {&igAttrSet::getClassMeta, &igCommonTraversal::traverseAttrSet},
      {&igLightSet::getClassMeta, &igCommonTraversal::traverseLightSet},
      {&igGeometry::getClassMeta, &igCommonTraversal::traverseStaticGeometry},
  };
  for (const auto& c : kCases) {
    Core::igMetaObject* meta = c.meta();
    SCOPED_TRACE(meta->getName());
    // The class id is the index into the function list, so a negative one would make the lookup
    // below meaningless.
    ASSERT_GE(meta->_id, 0);
    EXPECT_EQ(shared->getFunction(meta->_id), c.function);
  }
  first->release();
  second->release();
}

TEST(igGraphSetupHelperTest, AReadHelperTakesTheSharedList) {
  startSgCore();
  auto* helper = createByName<igGraphSetupHelper>("igGraphSetupHelper");
  for (bool swap : {false, true}) {
    // The copy that comes back must point at this process's shared list, whichever byte order the
    // data was written in.
    igSgRoundTrip trip(helper, swap);
    ASSERT_GT(trip.read, 0);
    auto* read = trip.get<igGraphSetupHelper>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->_travProcs, igGraphSetupHelper::getClassFunctionList());
  }
  helper->release();
}

// setupGraph over a drawing pass with generic managers.
class igSetupGraphTest : public igGenericPassTest {
 protected:
  // A static graph without a compiled list, holding one model-view attribute.
  igStaticGraph* newStaticGraph() {
    // The graph keeps its own reference to the attribute, so the local one is dropped. The caller
    // gets the graph with its creation reference and must hand it on or release it.
    auto* graph = createByName<igStaticGraph>("igStaticGraph");
    auto* attr = createByName<Attrs::igModelViewMatrixAttr>("igModelViewMatrixAttr");
    graph->appendAttr(attr);
    attr->release();
    return graph;
  }

  // Times `attr` stands in the pass's whole list.
  int countInWholeList(Core::igObject* attr) {
    Attrs::igDisplayListAttr* whole = pass->getDisplayList(igCommonTraversal::kDisplayListWhole);
    int found = 0;
    // A missing list counts as 0, and each match adds 1, so an attribute that was appended twice
    // gives 2.
    for (int i = 0; whole && i < whole->_contents->getCount(); ++i) found += whole->_contents->get(i) == attr;
    return found;
  }
};

TEST_F(igSetupGraphTest, AnActorsAppearanceCompilesItsStaticGraphButNotTheActorsChildren) {
  Core::igSmartPointer<igGroup> root;
  root.adopt(createByName<igGroup>("igGroup"));
  auto* actor = createByName<igActor>("igActor");
  root->appendChild(actor);
  actor->release();
  igStaticGraph* child = newStaticGraph();
  actor->appendChild(child);
  child->release();
  // Plain assignment hands the creation reference to the field. That is why the appearance, the
  // skin and the skinned graph are not released here, unlike the child that went through
  // appendChild.
  actor->_appearance = createByName<igAppearance>("igAppearance");
  actor->_appearance->_skin = createByName<igSkin>("igSkin");
  igStaticGraph* skinned = newStaticGraph();
  actor->_appearance->_skin->_skinnedGraph = skinned;
  Core::igObject* skinnedAttr = skinned->_attributes->get(0);

  // Both graphs are built alike, so only the route to them differs: one hangs under the actor's
  // appearance and skin, the other in the actor's child list.
  Attrs::igDisplayListAttr* whole = igGraphSetupHelper::setupGraph(pass, root);
  EXPECT_EQ(whole, pass->getDisplayList(igCommonTraversal::kDisplayListWhole));
  EXPECT_TRUE(skinned->_configured);
  EXPECT_FALSE(child->_configured) << "an actor's own children are left to its animation";
  EXPECT_EQ(countInWholeList(skinnedAttr), 1);
  EXPECT_EQ(countInWholeList(child->_attributes->get(0)), 0);

  // The drawing pass finds the graph ready and draws its attributes.
  pass->reset();
  pass->apply(skinned);
  EXPECT_TRUE(skinned->_configured);
  // Still 1 and not 2: the entry from the setup run does not add up with the one from this
  // drawing.
  EXPECT_EQ(countInWholeList(skinnedAttr), 1);
}

// Records what the setup pass runs with.
struct SetupProbe {
  // Has the signature of a traversal function, so it can stand in the list for the probe class and
  // look at the pass in the middle of setupGraph. A plain function pointer carries no state, hence
  // the static members.
  static int visit(igTraversal* traversal, igNode*) {
    auto* pass = static_cast<igCommonTraversal*>(traversal);
    seenFunctions = pass->_travProcs;
    seenDrawMode = pass->_sorter->_transparencyDrawMode;
    // Sort kinds count from 1 and the array from 0, so kind 3 lands in slot 2.
    for (int kind = 1; kind <= 3; ++kind) seenSortModes[kind - 1] = pass->getSortMode(kind);
    // These two writes show which state setupGraph leaves alone: a mask of 0x1 must come out as
    // 0x41, and the sorter keeps its added bit.
    pass->_modeMask |= 0x40;
    pass->_sorter->_mode |= igSorter::kOpaqueNearToFar;
    return igTraversal::kContinue;
  }
  // The starting values are the opposite of what the test expects, so a probe that never ran
  // cannot pass.
  static inline igTraversalFunctionList* seenFunctions = nullptr;
  static inline int seenDrawMode = -1;
  static inline bool seenSortModes[3] = {true, true, true};
};

TEST_F(igSetupGraphTest, RunsWithTheSetupListUnsortedAndTransparencyModeZeroThenPutsThemBack) {
  igTraversalFunctionList* setupList = igGraphSetupHelper::getClassFunctionList();
  Core::igMetaObject* probeClass = LateSetupNode::getClassMeta();
  // Every helper shares this list, so the swapped entry would outlast the test if it were not put
  // back after the run.
  igTraversal::setTraversalFunction(setupList, probeClass, &SetupProbe::visit);
  Core::igSmartPointer<LateSetupNode> probe;
  probe.adopt(createByName<LateSetupNode>("LateSetupNode"));

  igTraversalFunctionList* drawingList = pass->_travProcs;
  pass->_modeMask = 0x1;
  pass->setSortMode(igCommonTraversal::kSortOpaque, true);
  pass->_sorter->_transparencyDrawMode = 3;
  // Taken after setSortMode, so that anything the call changes in the sorter's mode is already
  // part of the expected value.
  const int sorterMode = pass->_sorter->_mode;

  igGraphSetupHelper::setupGraph(pass, probe);
  // Restored ahead of the expectations; the first test relies on traverseLeaf standing here.
  igTraversal::setTraversalFunction(setupList, probeClass, &igTraversal::traverseLeaf);

  EXPECT_EQ(SetupProbe::seenFunctions, setupList);
  EXPECT_EQ(SetupProbe::seenDrawMode, 0);
  for (bool on : SetupProbe::seenSortModes) EXPECT_FALSE(on);
  EXPECT_EQ(pass->_travProcs, drawingList);
  EXPECT_EQ(pass->_sorter->_transparencyDrawMode, 3);
  EXPECT_EQ(pass->_modeMask, 0x41) << "bits the pass set stay set";
  EXPECT_EQ(pass->_sorter->_mode, sorterMode | igSorter::kOpaqueNearToFar);
  EXPECT_FALSE(pass->getSortMode(igCommonTraversal::kSortFirst));
  EXPECT_TRUE(pass->getSortMode(igCommonTraversal::kSortOpaque));
  EXPECT_FALSE(pass->getSortMode(igCommonTraversal::kSortTransparent));
}

}  // namespace
}  // namespace Gap::Sg::testing
