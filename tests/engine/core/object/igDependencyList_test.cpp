/*
 * Checks the list of dependency pairs and the ordered list that is made up of four other lists.
 * The fixture registers the classes first, because the objects are created through their meta
 * objects; each test releases what it created. The first test goes from the element type named by
 * the _data field to the size of the block, and the second checks that a new ordered list already
 * has its sub-lists, empty and held by it alone.
 */
#include "engine/core/object/igDependencyList.h"

#include <gtest/gtest.h>

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igDependencyOrderedList.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igObjectList.h"
#include "engine/core/object/igStringRefList.h"
#include "engine/core/object/igTypedLists.h"
#include "tests/engine/core/object/igMetaFieldTestKit.h"

namespace Gap::Core::testing {
namespace {

// The classes register as the Core's early classes do; their objects are
// then created through their meta objects with the Core running.
class DependencyListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igFieldKit kit;
    igDependencyOrderedList::registerClass();
  }
};

TEST_F(DependencyListTest, ElementsArePairsOfPointers) {
  auto* list = static_cast<igDependencyList*>(igMetaObject::createInstance(igDependencyList::_Meta));
  ASSERT_NE(list, nullptr);
  // Two pointers of 4 bytes each, so the value holds for 32-bit pointers.
  EXPECT_EQ(list->getElementSize(), 8);
  auto* data = static_cast<igMemoryRefMetaField*>(igDependencyList::_Meta->getMetaFieldByName("_data"));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->_memType, igDependencyMetaField::getClassTypeInstance());
  EXPECT_EQ(data->_memSize, 0);

  // Growth leaves spare room beyond 3, which gives trimMemory something to remove. Three pairs of
  // 8 bytes are the 24 bytes checked below.
  ASSERT_EQ(list->setCount(3, 8), 0);
  EXPECT_GT(list->getCapacity(), 3);
  list->trimMemory();
  EXPECT_EQ(list->getCapacity(), 3) << "trimmed to the count";
  EXPECT_GE(igGetSize(list->getData()), 24u);
  list->release();
}

TEST_F(DependencyListTest, OrderedListsOwnFourEmptyLists) {
  auto* ordered =
      static_cast<igDependencyOrderedList*>(igMetaObject::createInstance(igDependencyOrderedList::_Meta));
  ASSERT_NE(ordered, nullptr);
  struct Case {
    const char* name;
    igObject* list;
    igMetaObject* meta;
  };
  const Case cases[] = {
      {"_objectList", ordered->_objectList, igObjectList::_Meta},
      {"_dependencies", ordered->_dependencies, igDependencyList::_Meta},
      {"_order", ordered->_order, igPointerList::_Meta},
      {"_checkPoints", ordered->_checkPoints, igStringRefList::_Meta},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.list, nullptr) << c.name;
    EXPECT_EQ(c.list->getMeta(), c.meta) << c.name;
    // The cast relies on each of the four classes being a data list.
    EXPECT_EQ(static_cast<igDataList*>(c.list)->getCount(), 0) << c.name;
    EXPECT_EQ(c.list->getRefCount(), 1) << c.name << ": held by the field only";
  }
  EXPECT_FALSE(ordered->_hasCircularDependencies);
  ordered->release();
}

}  // namespace
}  // namespace Gap::Core::testing
