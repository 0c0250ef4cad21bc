/*
 * Tests how a pass walks a node graph and which function each traversal class runs for a node.
 * Dispatch goes by number: a node class has an id, and the traversal's function list holds the
 * function for that id. An optional select function sees a node first and can steer or skip its
 * subtree; after that, return codes from the node functions decide whether siblings and the rest
 * of the pass go on. The tests share the static visited, stopAt and stopResult with their
 * callbacks, so these must be set before a pass starts. The final test runs the core callbacks,
 * which release the class-wide lists.
 */
#include "engine/sg/igTraversal.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object/igCallbackList.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igFrustCullTraversal.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igGroup.h"
#include "engine/sg/igIntersectTraversal.h"
#include "engine/sg/igJoint.h"
#include "engine/sg/igLightSet.h"
#include "engine/sg/igNode.h"
#include "engine/sg/igPlanarShadowShader.h"
#include "engine/sg/igRenderPackage.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igStaticGeometry.h"
#include "engine/sg/igStoreTransform.h"
#include "engine/sg/igTransform.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// Node classes registered only by these tests, after the traversal classes.
class LateTraversalNode : public igNode {
  IG_DECLARE_META(LateTraversalNode)
};
IG_DEFINE_META(LateTraversalNode, igNode)

class LateTraversalGroup : public igGroup {
  IG_DECLARE_META(LateTraversalGroup)
};
IG_DEFINE_META(LateTraversalGroup, igGroup)

class LateTraversalGeometry : public igGeometry {
  IG_DECLARE_META(LateTraversalGeometry)
};
IG_DEFINE_META(LateTraversalGeometry, igGeometry)

namespace {

using namespace Core;

struct ListRow {
  const char* traversal;
  // A getter instead of a list pointer, because the table is built before the core is started and
  // the lists are released by the core callbacks; each use must ask again.
  igTraversalFunctionList* (*list)();
};

const ListRow kLists[] = {
    {"igTraversal", &igTraversal::getClassFunctionList},
    {"igCommonTraversal", &igCommonTraversal::getClassFunctionList},
    {"igFrustCullTraversal", &igFrustCullTraversal::getClassFunctionList},
    {"igIntersectTraversal", &igIntersectTraversal::getClassFunctionList},
};

// Collects the node classes from the core's registry at the time of the call, so classes
// registered just before are included. The pointers are borrowed from the registry.
std::vector<igMetaObject*> registeredNodeClasses() {
  std::vector<igMetaObject*> classes;
  __internalObjectList* list = igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < list->getCount(); ++i) {
    auto* meta = static_cast<igMetaObject*>(list->get(i));
    // The registry also holds classes that are not nodes or not yet complete. Those are left out,
    // since the caller expects a class id and a function for each class returned.
    if (meta->isComplete() && meta->isOfType(igNode::_Meta)) classes.push_back(meta);
  }
  return classes;
}

TEST(igTraversalTest, EveryFunctionListHoldsAnEntryForEveryNodeClassAlsoOneRegisteredLater) {
  startSgCore();
  // Registration comes before the registry is read and before the lists are queried, so the
  // lookups below cover classes that arrived after the traversal classes.
  LateTraversalNode::registerClass();
  LateTraversalGroup::registerClass();
  LateTraversalGeometry::registerClass();
  std::vector<igMetaObject*> classes = registeredNodeClasses();
  // A lower bound, so that an empty or nearly empty registry cannot let the loop below pass
  // without checking anything.
  ASSERT_GE(classes.size(), 7u);
  std::vector<int> ids;
  for (igMetaObject* meta : classes) {
    SCOPED_TRACE(meta->getName());
    // The id is used as an index into the function lists. A negative one has no entry, and two
    // classes with the same id would have to share one function.
    ASSERT_GE(meta->_id, 0);
    for (int id : ids) EXPECT_NE(id, meta->_id) << "ids are unique";
    ids.push_back(meta->_id);
    for (const ListRow& row : kLists) {
      SCOPED_TRACE(row.traversal);
      ASSERT_NE(row.list(), nullptr);
      // A null entry would leave a pass with no function to call for nodes of this class.
      EXPECT_NE(row.list()->getFunction(meta->_id), nullptr);
    }
  }
  EXPECT_LT(igSorter::_Meta->_id, 0) << "other classes get no class id";
}

// Which function each list stores for a class.
struct RuleRow {
  // Called inside the row loop, after startSgCore, so the class id is read from a class that is
  // already set up.
  igMetaGetter nodeClass;
  igTraversalFunction traversal;
  igTraversalFunction common;
  igTraversalFunction frustCull;
  igTraversalFunction intersect;
};

TEST(igTraversalTest, ListsStoreTheRuleTheDrawingTableTheCullingAndTheIntersectionFunctions) {
  startSgCore();
  // Read across a row to see what a traversal adds to the plain rule of leaf or children.
  // igGeometry, for example, visits its children in the base traversal but gets a function of its
  // own in the common and the intersection traversal. The three late classes derive from igNode,
  // igGroup and igGeometry and must get the same four functions as those bases.
  const RuleRow rows[] = {
      {&igNode::getClassMeta, &igTraversal::traverseLeaf, &igTraversal::traverseLeaf,
       &igFrustCullTraversal::traverseCulled, &igTraversal::traverseLeaf},
      {&igGroup::getClassMeta, &igTraversal::traverseChildren, &igTraversal::traverseChildren,
       &igFrustCullTraversal::traverseCulled, &igIntersectTraversal::traverseGroup},
      {&igGeometry::getClassMeta, &igTraversal::traverseChildren, &igCommonTraversal::traverseGeometry,
       &igFrustCullTraversal::traverseCulled, &igIntersectTraversal::traverseGeometry},
      {&igStaticGeometry::getClassMeta, &igTraversal::traverseChildren, &igCommonTraversal::traverseStaticGeometry,
       &igFrustCullTraversal::traverseCulled, &igIntersectTraversal::traverseGeometry},
      {&igJoint::getClassMeta, &igTraversal::traverseChildren, &igCommonTraversal::traverseJoint,
       &igFrustCullTraversal::traverseCulled, &igIntersectTraversal::traverseTransform},
      {&igTransform::getClassMeta, &igTraversal::traverseChildren, &igCommonTraversal::traverseTransform,
       &igFrustCullTraversal::traverseCulled, &igIntersectTraversal::traverseTransform},
      {&igBlendTransformRecorder::getClassMeta, &igTraversal::traverseChildren,
       &igCommonTraversal::traverseTransformRecorder, &igFrustCullTraversal::traverseCulled,
       &igIntersectTraversal::traverseGroup},
      {&igLightSet::getClassMeta, &igTraversal::traverseLeaf, &igCommonTraversal::traverseLightSet,
       &igFrustCullTraversal::traverseCulled, &igTraversal::traverseLeaf},
      {&igPlanarShadowShader::getClassMeta, &igTraversal::traverseChildren,
       &igCommonTraversal::traversePlanarShadowShader, &igFrustCullTraversal::traversePassThrough,
       &igIntersectTraversal::traverseGroup},
      {&LateTraversalNode::getClassMeta, &igTraversal::traverseLeaf, &igTraversal::traverseLeaf,
       &igFrustCullTraversal::traverseCulled, &igTraversal::traverseLeaf},
      {&LateTraversalGroup::getClassMeta, &igTraversal::traverseChildren, &igTraversal::traverseChildren,
       &igFrustCullTraversal::traverseCulled, &igIntersectTraversal::traverseGroup},
      {&LateTraversalGeometry::getClassMeta, &igTraversal::traverseChildren, &igCommonTraversal::traverseGeometry,
       &igFrustCullTraversal::traverseCulled, &igIntersectTraversal::traverseGeometry},
  };
  for (const RuleRow& row : rows) {
    igMetaObject* meta = row.nodeClass();
    SCOPED_TRACE(meta->getName());
    EXPECT_EQ(igTraversal::getClassFunctionList()->getFunction(meta->_id), row.traversal);
    EXPECT_EQ(igCommonTraversal::getClassFunctionList()->getFunction(meta->_id), row.common);
    EXPECT_EQ(igFrustCullTraversal::getClassFunctionList()->getFunction(meta->_id), row.frustCull);
    EXPECT_EQ(igIntersectTraversal::getClassFunctionList()->getFunction(meta->_id), row.intersect);
  }
  // The rows above tell functions apart by address alone, so these two must not share one.
  EXPECT_NE(&igCommonTraversal::traverseGeometry, &igCommonTraversal::traverseAttrSet);
}

// A pass that records the nodes it visits through the select function.
std::vector<igNode*>* visited = nullptr;
// The node at which stoppingLeaf and selectChildrenOfInner return stopResult; for other nodes they
// return 0, which lets the pass continue normally.
igNode* stopAt = nullptr;
int stopResult = 0;

// Returns 0, so the select function records the node without changing the course of the pass.
int recordVisit(igTraversal*, igNode* node) {
  visited->push_back(node);
  return 0;
}

// Stands in a function list as the function for plain nodes, so it is not called for groups. Its
// result goes back to the traverseChildren call that is walking the parent.
int stoppingLeaf(igTraversal*, igNode* node) {
  visited->push_back(node);
  return node == stopAt ? stopResult : 0;
}

TEST(igTraversalTest, GroupsVisitTheirChildrenInOrderOneStopsTheSiblingsTwoAbortsThePass) {
  startSgCore();
  auto* traversal = createByName<igTraversal>("igTraversal");
  ASSERT_NE(traversal, nullptr);
  auto* root = createByName<igGroup>("igGroup");
  auto* inner = createByName<igGroup>("igGroup");
  auto* empty = createByName<igGroup>("igGroup");
  igNode* a = createByName<igNode>("igNode");
  igNode* b = createByName<igNode>("igNode");
  igNode* c = createByName<igNode>("igNode");
  root->appendChild(a);
  root->appendChild(inner);
  root->appendChild(c);
  inner->appendChild(b);
  inner->appendChild(empty);

  std::vector<igNode*> seen;
  visited = &seen;
  traversal->_nodeSelectProcEnabled = true;
  traversal->_nodeSelectProc = &recordVisit;
  traversal->apply(root);
  // A parent is seen before its children, and a child's subtree is finished before the next
  // sibling: b and the empty group come between inner and c.
  EXPECT_EQ(seen, (std::vector<igNode*>{root, a, inner, b, empty, c}));

  // Plain nodes report through a leaf function of this test's own list.
  igTraversalFunctionList* list = igTraversalFunctionList::instantiateFromPool(nullptr);
  // Only the two classes used in this graph need entries. Groups keep the normal child walk, so
  // they do not show up in the recorded nodes.
  list->setFunction(igGroup::_Meta->_id, &igTraversal::traverseChildren);
  list->setFunction(igNode::_Meta->_id, &stoppingLeaf);
  // The extra reference belongs to the traversal's field, whose former list is released in
  // exchange. The test's own reference is dropped after the loop.
  list->addRef();
  traversal->_travProcs->release();
  traversal->_travProcs = list;
  // Left on, recordVisit could write to the same vector as stoppingLeaf and mix groups into the
  // expected order.
  traversal->_nodeSelectProcEnabled = false;
  struct Case {
    int result;
    std::vector<igNode*> seen;
  };
  const Case cases[] = {
      {1, {a, b, c}},  // b stops its siblings only: c is still visited
      {2, {a, b}},     // b aborts the pass
  };
  for (const Case& entry : cases) {
    seen.clear();
    stopAt = b;
    stopResult = entry.result;
    // Called directly to see the result code, which the apply call above does not show. With 1
    // from b, the walk of inner ends but reports 0 to root, so c follows. With 2, inner passes the
    // code up, root stops before c and 2 comes out here.
    EXPECT_EQ(igTraversal::traverseChildren(traversal, root), entry.result == 2 ? 2 : 0);
    EXPECT_EQ(seen, entry.seen);
  }
  list->release();
  // The element type is spelled out because the pointers have different static types, from which a
  // braced list could not deduce a common one.
  for (igObject* object : std::initializer_list<igObject*>{a, b, c, empty, inner, root, traversal}) object->release();
  // The vector is local to this test, so the static pointer must not outlive it.
  visited = nullptr;
}

// Lets root and the leaves through with 0 and answers with stopResult at stopAt, which the test
// sets to inner.
int selectChildrenOfInner(igTraversal*, igNode* node) {
  visited->push_back(node);
  return node == stopAt ? stopResult : 0;
}

TEST(igTraversalTest, SelectFunctionVisitsOnlyTheChildrenOrSkipsTheSubtree) {
  startSgCore();
  auto* traversal = createByName<igTraversal>("igTraversal");
  auto* root = createByName<igGroup>("igGroup");
  auto* inner = createByName<igGroup>("igGroup");
  igNode* a = createByName<igNode>("igNode");
  igNode* b = createByName<igNode>("igNode");
  root->appendChild(inner);
  root->appendChild(a);
  inner->appendChild(b);
  std::vector<igNode*> seen;
  visited = &seen;
  traversal->_nodeSelectProcEnabled = true;
  traversal->_nodeSelectProc = &selectChildrenOfInner;
  stopAt = inner;
  // With 2, the pass still goes on to inner's child b. With 1 or 3, b is left out. In these three
  // cases a is still visited, so a select result affects the subtree of its node and not the
  // siblings; this differs from the codes returned by node functions.
  for (int result : {2, 1, 3}) {
    seen.clear();
    stopResult = result;
    traversal->apply(root);
    if (result == 2)
      EXPECT_EQ(seen, (std::vector<igNode*>{root, inner, b, a}));
    else
      EXPECT_EQ(seen, (std::vector<igNode*>{root, inner, a})) << "the subtree is skipped";
  }
  for (igObject* object : std::initializer_list<igObject*>{a, b, inner, root, traversal}) object->release();
  visited = nullptr;
}

// While _userTimeState is set, getTime returns _timeLong as it is, including the initial -1. Once
// the flag is cleared it returns the clock, but the stored time is kept.
TEST(igTraversalTest, TimeIsTheUsersOnlyWhenTheUserTimeStateIsSet) {
  startSgCore();
  for (const char* name : {"igTraversal", "igCommonTraversal", "igFrustCullTraversal", "igIntersectTraversal"}) {
    SCOPED_TRACE(name);
    auto* traversal = createByName<igTraversal>(name);
    ASSERT_NE(traversal, nullptr);
    EXPECT_EQ(traversal->_timeLong, -1);
    EXPECT_FALSE(traversal->_userTimeState);
    traversal->_userTimeState = true;
    EXPECT_EQ(traversal->getTime(), -1);
    // The value needs more than 32 bits, so a truncated time would be noticed.
    traversal->setTime(1234567890123LL);
    EXPECT_EQ(traversal->getTime(), 1234567890123LL);
    traversal->_userTimeState = false;
    EXPECT_EQ(traversal->_timeLong, 1234567890123LL);
    EXPECT_GE(traversal->getTime(), 0) << "the engine clock";
    traversal->release();
  }
}

// Takes at least 2 ms of the statistics clock.
int slowVisit(igTraversal*, igNode*) {
  // Spins on the same clock that the expected pass time is measured against. The loop reads the
  // clock before its first comparison, so the initial 0 in now is not used.
  int64_t start = 0, now = 0;
  Core::igStatisticContext::getTime(start);
  do Core::igStatisticContext::getTime(now);
  while (now - start < 2000);
  return 0;
}

TEST(igTraversalTest, EveryStatisticIdHasItsOwnCounterAndNoOtherIdHasOne) {
  startSgCore();
  // Runs from one below the first id to one past the last, so both out-of-range ends are covered.
  // Within the range, id 16 is the one gap and must give null.
  for (int id = -1; id <= igTraversal::kStatisticSlotCount; ++id) {
    const bool counted = id >= 0 && id < igTraversal::kStatisticSlotCount && id != 16;
    EXPECT_EQ(igTraversal::statisticCounter(id) != nullptr, counted) << id;
  }
  EXPECT_NE(igTraversal::statisticCounter(0), igTraversal::statisticCounter(20));
}

TEST(igTraversalTest, PassesAreCountedWithTheTimeSpentInThem) {
  startSgCore();
  auto* traversal = createByName<igTraversal>("igTraversal");
  auto* root = createByName<igNode>("igNode");
  traversal->_nodeSelectProcEnabled = true;
  traversal->_nodeSelectProc = &slowVisit;
  int64_t* passes = igTraversal::statisticCounter(igTraversal::kStatPasses);
  int64_t* time = igTraversal::statisticCounter(igTraversal::kStatPassTime);
  ASSERT_NE(time, nullptr);
  // The counters belong to the class and may already hold counts from earlier passes, so only the
  // difference is compared.
  const int64_t passesBefore = *passes, timeBefore = *time;
  traversal->apply(root);
  traversal->apply(root);
  EXPECT_EQ(*passes, passesBefore + 2);
  // The root is a plain node without children, so each pass calls slowVisit once: two passes of at
  // least 2000 microseconds make 4000. The upper bound of ten seconds leaves room for a busy
  // machine.
  EXPECT_GE(*time - timeBefore, 4000) << "microseconds";
  EXPECT_LT(*time - timeBefore, 10000000);
  root->release();
  traversal->release();
}

}  // namespace
}  // namespace Gap::Sg::testing

namespace Gap::Sg::testing {
namespace {

TEST(igTraversalTest, CoreCallbacksReleaseTheClassWideListsAndNothingOfTheTraversalsStaysAlive) {
  startSgCore();
  // Creates and releases one traversal of each kind first, so that the instance counts at the end
  // cover objects that were really made and destroyed.
  for (const char* name : {"igTraversal", "igCommonTraversal", "igFrustCullTraversal", "igIntersectTraversal"}) {
    Core::igObject* traversal = createByName(name);
    ASSERT_NE(traversal, nullptr);
    traversal->release();
  }
  // After this call the getters return null, so nothing further down may look up a function.
  Core::igCoreState::getInstance()->_coreCallbacks->runAll();
  for (const ListRow& row : kLists) EXPECT_EQ(row.list(), nullptr) << row.traversal;
  EXPECT_EQ(igTraversal::getStatisticList(), nullptr);
  const Core::igMetaGetter classes[] = {&igTraversal::getClassMeta, &igAttrStackManager::getClassMeta,
                                        &igNonRefCountedAttrStackManagerList::getClassMeta, &igSorter::getClassMeta,
                                        &igRenderPackage::getClassMeta};
  // Counts are kept per class and not per test, so a traversal, a sorter or a package that is
  // still referenced somewhere shows up as a number above 0.
  for (Core::igMetaGetter meta : classes) EXPECT_EQ(meta()->getInstanceCount(true), 0) << meta()->getName();
  EXPECT_EQ(igTraversalFunctionList::_Meta->getInstanceCount(false), 0) << "every class-wide function list is released";
}

}  // namespace
}  // namespace Gap::Sg::testing
