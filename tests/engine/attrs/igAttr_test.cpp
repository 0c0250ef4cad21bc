/*
 * Checks how attribute classes are numbered, how instances carry that number and their unit, how
 * the two default managers make attributes, and how the attribute statistics are published. Two
 * concrete test classes and an abstract one feed the numbering and creation tests, and the
 * concrete ones note what a capture saw in function-local statics. Every test calls startAttrsCore
 * before it touches a class meta. Class indices are expected relative to values read at run time,
 * because the library's own classes are numbered first.
 */
#include "engine/attrs/igAttr.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/attrs/igAttrDefaultManager.h"
#include "engine/attrs/igAttrsLibrary.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igStatisticContext.h"
#include "engine/core/services/igStatisticDataList.h"
#include "engine/core/services/igStatisticDataListList.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/igGfxLibrary.h"
#include "tests/engine/attrs/igAttrsTestSupport.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Attrs::testing {

// Concrete and abstract attribute classes of the tests only (the library's
// own concrete classes come later).
class TestAttrA : public igVisualAttribute {
  IG_DECLARE_META(TestAttrA)

 public:
  void apply(Gfx::igVisualContext*) override {}
  // Notes the context and the unit the capture sees.
  void capture(Gfx::igVisualContext* context) override {
    capturedFrom() = context;
    capturedUnit() = _cachedUnitID;
  }
  // The slot is a function-local static handed out by reference, so a test can reset and read it
  // without an instance. TestAttrB inherits capture and so writes to the same slot.
  static Gfx::igVisualContext*& capturedFrom() {
    static Gfx::igVisualContext* context = nullptr;
    return context;
  }
  static short& capturedUnit() {
    // Starts at -1, a value that no test passes as a unit, so a capture that never ran can't look
    // like a match.
    static short unit = -1;
    return unit;
  }
};
IG_DEFINE_META(TestAttrA, igVisualAttribute, .libraryGuard = &igAttrsLibraryGuard)

class TestAbstractAttr : public igVisualAttribute {
  IG_DECLARE_META(TestAbstractAttr)
};
// The abstract flag is what keeps this class out of the numbering: its _id has to stay at the
// unset default.
IG_DEFINE_META(TestAbstractAttr, igVisualAttribute, .abstract = true, .libraryGuard = &igAttrsLibraryGuard)

class TestAttrB : public TestAttrA {
  IG_DECLARE_META(TestAttrB)
};
// The base here is itself a concrete attribute class, so the numbering is also checked for a class
// further down the hierarchy.
IG_DEFINE_META(TestAttrB, TestAttrA, .libraryGuard = &igAttrsLibraryGuard)

namespace {

using namespace Core;

TEST(igAttrTest, ConcreteClassesTakeDenseIndicesInCompletionOrder) {
  startAttrsCore();
  // The library's own concrete classes take the indices before the first.
  const int16_t first = igAttr::nextTypeIndex();
  // The next index is read before these three calls, and their order decides the expected numbers.
  // If first is 20, TestAttrA gets 20, the abstract class gets none, TestAttrB gets 21 and the
  // next free index is 22.
  igMetaObject* a = TestAttrA::getClassMeta();
  igMetaObject* abstractMeta = TestAbstractAttr::getClassMeta();
  igMetaObject* b = TestAttrB::getClassMeta();
  EXPECT_EQ(a->_id, first);
  EXPECT_EQ(b->_id, first + 1) << "the abstract class between them takes none";
  EXPECT_EQ(igAttr::nextTypeIndex(), first + 2);
  // Abstract attribute classes, and classes not derived from igAttr, keep
  // the default every class has.
  const int unset = Gfx::igGenericCapabilityManager::getClassMeta()->_id;
  for (igMetaObject* meta : {igAttr::getClassMeta(), igVisualAttribute::getClassMeta(), abstractMeta,
                             igGenericAttrDefaultManager::getClassMeta()})
    EXPECT_EQ(meta->_id, unset) << meta->getName();
  igRegisterAttrsClasses();
  EXPECT_EQ(igAttr::nextTypeIndex(), first + 2) << "registering again numbers nothing";
}

TEST(igAttrTest, InstancesCarryTheirIndexAndResolveDropsTheUnit) {
  startAttrsCore();
  TestAttrA::getClassMeta();
  const int16_t index = TestAttrB::getClassMeta()->_id;
  TestAttrB* attr = TestAttrB::instantiateFromPool(nullptr);
  ASSERT_NE(attr, nullptr);
  EXPECT_EQ(attr->_cachedUnitID, 0);
  EXPECT_EQ(attr->_cachedAttrIndex, index);
  attr->setUnitID(2);
  EXPECT_EQ(attr->_cachedUnitID, 2);
  // 77 stands in for a stale index. userResolve has to restore the index from the class and also
  // put the unit, set to 2 above, back to 0.
  attr->_cachedAttrIndex = 77;
  attr->userResolve();
  EXPECT_EQ(attr->_cachedUnitID, 0);
  EXPECT_EQ(attr->_cachedAttrIndex, index);
  attr->release();
}

TEST(igAttrTest, DefaultOperationsAnswerTheirFixedValues) {
  startAttrsCore();
  TestAttrA* attr = TestAttrA::instantiateFromPool(nullptr);
  ASSERT_NE(attr, nullptr);
  // The unit count ignores what the capability manager answers (0 here, 1
  // for the generic one).
  for (igMetaObject* meta :
       {Gfx::igFileCapabilityManager::getClassMeta(), Gfx::igGenericCapabilityManager::getClassMeta()}) {
    auto* capabilities = static_cast<Gfx::igCapabilityManager*>(igMetaObject::createInstance(meta));
    ASSERT_NE(capabilities, nullptr);
    EXPECT_EQ(attr->getUnitCount(capabilities), 1) << meta->getName();
    capabilities->release();
  }
  // Both calls get a null argument, so the default operations have to answer without reading it.
  EXPECT_EQ(attr->getRecordSize(nullptr), 8);
  EXPECT_TRUE(attr->recordToDisplayList(nullptr));
  attr->release();
}

TEST(igAttrTest, GenericDefaultsCarryClassDefaults) {
  startAttrsCore();
  igGenericAttrDefaultManager* manager = igGenericAttrDefaultManager::instantiateFromPool(nullptr);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->createDefault(nullptr, 0), nullptr);
  // A unit other than 0 is passed, so the 0 expected below shows that the manager dropped it.
  igObject* made = manager->createDefault(TestAttrB::getClassMeta(), 3);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getMeta(), TestAttrB::getClassMeta());
  // The generic manager makes its objects in the default pool, while the context manager in the
  // next test uses its own pool.
  EXPECT_EQ(made->getMemoryPool(), igGetMemoryPool(kIGMemoryPoolHandleDefault));
  EXPECT_EQ(static_cast<igAttr*>(made)->_cachedUnitID, 0) << "the unit is ignored";
  made->release();
  // Any class is made, attribute or not.
  made = manager->createDefault(igGenericAttrDefaultManager::getClassMeta(), 0);
  ASSERT_NE(made, nullptr);
  made->release();
  manager->release();
}

TEST(igAttrTest, ContextDefaultsCaptureTheContextAtTheirUnit) {
  startAttrsCore();
  igVisualContextAttrDefaultManager* manager = igVisualContextAttrDefaultManager::instantiateFromPool(nullptr);
  ASSERT_NE(manager, nullptr);
  // This has to run before _visualContext is set below: a valid attribute class still gives null
  // while there is nothing to capture from.
  EXPECT_EQ(manager->createDefault(TestAttrA::getClassMeta(), 1), nullptr) << "no context";

  auto* context = static_cast<Gfx::RecordingVisualContext*>(
      igMetaObject::createInstance(Gfx::RecordingVisualContext::getClassMeta()));
  ASSERT_NE(context, nullptr);
  // The plain assignment below counts nothing, so the manager's reference is added by hand. The
  // test keeps the one it got from createInstance, and each is released once at the end.
  context->addRef();
  manager->_visualContext = context;  // the manager's counted reference
  EXPECT_EQ(manager->createDefault(nullptr, 1), nullptr);
  EXPECT_EQ(manager->createDefault(igGenericAttrDefaultManager::getClassMeta(), 1), nullptr) << "not an attribute";

  // Cleared so that a context noted by an earlier capture can't satisfy the check below.
  TestAttrA::capturedFrom() = nullptr;
  // Unit 4 differs from both a new attribute's 0 and the static's initial -1, so finding it in
  // both places proves that it was passed on.
  igObject* made = manager->createDefault(TestAttrA::getClassMeta(), 4);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->getMeta(), TestAttrA::getClassMeta());
  EXPECT_EQ(made->getMemoryPool(), manager->getMemoryPool());
  EXPECT_EQ(static_cast<igAttr*>(made)->_cachedUnitID, 4);
  EXPECT_EQ(TestAttrA::capturedFrom(), context);
  EXPECT_EQ(TestAttrA::capturedUnit(), 4) << "the unit is set before the capture";
  made->release();
  // Copies of either kind draw from the same context.
  for (int mode : {0, 1}) {
    igObject* copy = manager->createCopy(mode);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<igVisualContextAttrDefaultManager*>(copy)->_visualContext, context) << mode;
    copy->release();
  }
  // The manager goes first, while the test's own reference still keeps the context alive.
  manager->release();
  context->release();
}

TEST(igAttrTest, StatisticsArePublishedOnceInTheAttributeGroup) {
  startAttrsCore();
  igStatisticContext* statistics = igCoreState::getInstance()->_statisticContext;
  ASSERT_NE(statistics, nullptr);
  igStatisticDataList* list = igAttr::statisticList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(statistics->_groupStatisticList->get(IG_STATISTIC_GROUP_ATTRIBUTE), list);
  // 16 is not the number of entries: the table below has 11, with ids up to 13.
  EXPECT_EQ(static_cast<unsigned int*>(statistics->_maxIndexList->getData())[IG_STATISTIC_GROUP_ATTRIBUTE], 16u);

  struct Row {
    int id;
    bool perFrame, msecs, additive;
  };
  // The rows follow the order of publication, not of ids: 12 stands between 3 and 4, and the loop
  // compares by position. Statistic 8 is the only one marked as milliseconds.
  const std::vector<Row> expected = {{0, 1, 0, 1},  {1, 1, 0, 1}, {2, 1, 0, 1}, {3, 1, 0, 1},
                                     {12, 1, 0, 1}, {4, 1, 0, 1}, {5, 1, 0, 1}, {6, 1, 0, 1},
                                     {7, 1, 0, 1},  {8, 1, 1, 1}, {13, 1, 0, 1}};
  // Fatal on a mismatch, because the loop runs to the list's count and would index past the end of
  // the expected rows if the list were longer.
  ASSERT_EQ(list->getCount(), static_cast<int>(expected.size()));
  for (int i = 0; i < list->getCount(); ++i) {
    SCOPED_TRACE(i);
    const igStatisticData& entry = list->getElements()[i];
    EXPECT_EQ(entry._initValue, 0);
    EXPECT_EQ(entry._group, IG_STATISTIC_GROUP_ATTRIBUTE);
    EXPECT_EQ(entry._enum, expected[i].id);
    // This compares addresses, so the entry has to point at the live counter. The null check after
    // it matters because statisticCounter answers null for an id without a counter, and two nulls
    // would compare equal.
    EXPECT_EQ(entry._value, igAttr::statisticCounter(expected[i].id));
    EXPECT_NE(entry._value, nullptr);
    EXPECT_EQ(entry._bPerFrame, expected[i].perFrame);
    EXPECT_EQ(entry._bMsecs, expected[i].msecs);
    EXPECT_EQ(entry._bAdditive, expected[i].additive);
  }
  // 9 lies in the gap between ids 8 and 12, so it has no counter.
  EXPECT_EQ(igAttr::statisticCounter(9), nullptr);

  // The enable byte of statistic 7 is the group's own flag.
  igBoolList* flags = statistics->getGroupStateList(IG_STATISTIC_GROUP_ATTRIBUTE);
  ASSERT_NE(flags, nullptr);
  // Addresses are compared, not values: the enable pointer has to be the eighth bool of the
  // group's own list, not a copy of it.
  EXPECT_EQ(igAttr::geometryStatisticEnable(), static_cast<bool*>(flags->getData()) + 7);
  flags->release();

  // A second build leaves everything as it is.
  bool* enable = igAttr::geometryStatisticEnable();
  igAttr::registerStatistics();
  EXPECT_EQ(igAttr::statisticList(), list);
  EXPECT_EQ(statistics->_groupStatisticList->get(IG_STATISTIC_GROUP_ATTRIBUTE), list);
  EXPECT_EQ(list->getCount(), static_cast<int>(expected.size()));
  EXPECT_EQ(igAttr::geometryStatisticEnable(), enable);
}

}  // namespace
}  // namespace Gap::Attrs::testing
