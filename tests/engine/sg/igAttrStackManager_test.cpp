#include "engine/sg/igAttrStackManager.h"

#include <gtest/gtest.h>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igVisualAttribute.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/sg/igAttrObjectPools.h"
#include "engine/sg/igAttrStack.h"
#include "engine/sg/igRenderPackage.h"
#include "tests/engine/sg/igSgTestSupport.h"

namespace Gap::Sg::testing {

// Attribute classes registered only by these tests, after managers exist.
class LateStackAttr : public Attrs::igVisualAttribute {
  IG_DECLARE_META(LateStackAttr)

 public:
  void apply(Gfx::igVisualContext*) override {}
};
IG_DEFINE_META(LateStackAttr, Attrs::igVisualAttribute)

class LateAbstractStackAttr : public Attrs::igVisualAttribute {
  IG_DECLARE_META(LateAbstractStackAttr)
};
IG_DEFINE_META(LateAbstractStackAttr, Attrs::igVisualAttribute, .abstract = true)

namespace {

using namespace Core;

// Concrete attribute classes registered now: each should have a stack.
int concreteAttrClassCount() {
  int count = 0;
  __internalObjectList* list = igCoreState::getInstance()->_metaObjects;
  for (int i = 0; i < list->getCount(); ++i) {
    auto* meta = static_cast<igMetaObject*>(list->get(i));
    if (meta->isComplete() && !meta->_abstractState && meta->isOfType(Attrs::igAttr::_Meta)) ++count;
  }
  return count;
}

TEST(igAttrStackManagerTest, FreshManagerHasOneStackPerConcreteAttributeClassAndItsDefaults) {
  startSgCore();
  auto* manager = createByName<igAttrStackManager>("igAttrStackManager");
  ASSERT_NE(manager, nullptr);

  const int classes = concreteAttrClassCount();
  EXPECT_GT(classes, 100);
  EXPECT_EQ(manager->_numAttrStacks, classes);
  ASSERT_NE(manager->_attrStacks, nullptr);
  EXPECT_EQ(manager->_attrStacks->getCount(), classes);
  EXPECT_EQ(manager->getAttrStack(Attrs::igLightStateAttr::_Meta),
            manager->_attrStacks->getStack(manager->_attrStackIndexTable[Attrs::igLightStateAttr::_Meta->_id]));
  EXPECT_EQ(manager->getAttrStack(Attrs::igVisualAttribute::_Meta), nullptr) << "abstract classes have no stack";

  // Objects created with the owner, and the plain defaults.
  EXPECT_NE(manager->_attrDefaults, nullptr);
  EXPECT_NE(manager->_attrIncrementalUpdateList, nullptr);
  EXPECT_NE(manager->_attrRootUpdateList, nullptr);
  EXPECT_NE(manager->_nextAttrUpdateList, nullptr);
  EXPECT_NE(manager->_lightAttrAddrs, nullptr);
  EXPECT_NE(manager->_lightAttrStackAddrs, nullptr);
  EXPECT_NE(manager->_updateLightAttrs, nullptr);
  ASSERT_NE(manager->_lightDisableAttrPool, nullptr);
  EXPECT_EQ(manager->_lightDisableAttrPool->getMeta(), igLightStateAttrPool::_Meta);
  EXPECT_EQ(manager->_capabilityManager, nullptr);
  EXPECT_EQ(manager->_defaultManager, nullptr);
  EXPECT_FALSE(manager->_simpleLightMgr) << "no registry key: the default stays";
  EXPECT_FALSE(manager->_stackChanged);

  igAttrStack* stack = manager->_attrStacks->getStack(0);
  EXPECT_EQ(stack->_cachedOverride, -1);
  EXPECT_EQ(stack->_default, nullptr);
  EXPECT_EQ(stack->_popProc, nullptr);
  EXPECT_EQ(stack->getCount(), 0);
  manager->release();
}

TEST(igAttrStackManagerTest, RegistryKeyTurnsSimpleLightManagementOn) {
  startSgCore("[SG]\nsimpleLightManagementState = true\n");
  auto* manager = createByName<igAttrStackManager>("igAttrStackManager");
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->_simpleLightMgr);
  manager->release();
}

TEST(igAttrStackManagerTest, LateAttributeClassGetsAStackInEveryLiveManagerAbstractOneDoesNot) {
  startSgCore();
  auto* first = createByName<igAttrStackManager>("igAttrStackManager");
  auto* second = createByName<igAttrStackManager>("igAttrStackManager");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const int before = first->_numAttrStacks;

  LateAbstractStackAttr::registerClass();
  EXPECT_EQ(first->_numAttrStacks, before);
  LateStackAttr::registerClass();
  for (igAttrStackManager* manager : {first, second}) {
    EXPECT_EQ(manager->_numAttrStacks, before + 1);
    EXPECT_NE(manager->getAttrStack(LateStackAttr::_Meta), nullptr);
    EXPECT_EQ(manager->getAttrStack(LateAbstractStackAttr::_Meta), nullptr);
  }
  LateStackAttr::registerClass();
  EXPECT_EQ(first->_numAttrStacks, before + 1) << "a class gets one stack";

  auto* later = createByName<igAttrStackManager>("igAttrStackManager");
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(later->_numAttrStacks, before + 1);
  EXPECT_NE(later->getAttrStack(LateStackAttr::_Meta), nullptr);
  first->release();
  second->release();
  later->release();
}

TEST(igAttrStackManagerTest, FreshManagersJoinTheClassWideListUntilReleased) {
  startSgCore();
  EXPECT_EQ(igAttrStackManager::getManagerList(), nullptr);
  auto* first = createByName<igAttrStackManager>("igAttrStackManager");
  auto* second = createByName<igAttrStackManager>("igAttrStackManager");
  igNonRefCountedObjectList* list = igAttrStackManager::getManagerList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getMeta(), igNonRefCountedAttrStackManagerList::_Meta);
  ASSERT_EQ(list->getCount(), 2);
  EXPECT_EQ(list->get(0), first);
  EXPECT_EQ(first->getRefCount(), 1) << "the list holds no count";

  first->release();
  ASSERT_EQ(list->getCount(), 1);
  EXPECT_EQ(list->get(0), second);
  second->release();
  EXPECT_EQ(igAttrStackManager::getManagerList(), nullptr) << "released when empty";
}

TEST(igAttrStackManagerTest, ResetClearsStackFlagsUpdateListsAndGivesLightStatesBack) {
  startSgCore();
  auto* manager = createByName<igAttrStackManager>("igAttrStackManager");
  ASSERT_NE(manager, nullptr);
  auto* package = createByName<igRenderPackage>("igRenderPackage");
  igAttrStack* stack = manager->_attrStacks->getStack(1);
  stack->_hasChangedFromRoot = true;
  stack->_hasChangedFromLastIncrementalFlush = true;
  stack->_cachedRenderPackage = package;
  const int one = 1;
  manager->_attrIncrementalUpdateList->appendArray(1, &one);
  manager->_attrRootUpdateList->appendArray(1, &one);
  manager->_nextAttrUpdateList->appendArray(1, &one);
  manager->_updateLightAttrs->appendArray(1, &package);
  ASSERT_NE(manager->_lightDisableAttrPool->acquire(Attrs::igLightStateAttr::_Meta), nullptr);

  manager->reset();
  EXPECT_FALSE(stack->_hasChangedFromRoot);
  EXPECT_TRUE(stack->_hasChangedFromLastIncrementalFlush) << "only the root flag is cleared";
  EXPECT_EQ(stack->_cachedRenderPackage, nullptr);
  EXPECT_EQ(manager->_attrIncrementalUpdateList->getCount(), 0);
  EXPECT_EQ(manager->_attrRootUpdateList->getCount(), 0);
  EXPECT_EQ(manager->_nextAttrUpdateList->getCount(), 1);
  EXPECT_EQ(manager->_updateLightAttrs->getCount(), 0);
  EXPECT_EQ(manager->_lightDisableAttrPool->_freeIndex, 0);
  EXPECT_EQ(manager->_lightDisableAttrPool->getCount(), 50) << "the objects stay for the next pass";
  EXPECT_EQ(package->getRefCount(), 1);
  package->release();
  manager->release();
}

TEST(igAttrStackManagerTest, StackTrimsItsCapacityToItsCount) {
  startSgCore();
  auto* stack = createByName<igAttrStack>("igAttrStack");
  ASSERT_NE(stack, nullptr);
  for (int i = 0; i < 5; ++i) stack->push(stack);
  stack->pop();
  stack->trimMemory();
  EXPECT_EQ(stack->getCapacity(), 4);
  EXPECT_EQ(stack->getRefCount(), 1) << "pointers only";
  stack->release();
}

}  // namespace
}  // namespace Gap::Sg::testing
