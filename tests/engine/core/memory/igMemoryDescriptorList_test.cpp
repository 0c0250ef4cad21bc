// The block pool's descriptor list as a registered data list: its element
// type, its size and trimming, and its creation with a block pool made
// through the pool's class.
#include "engine/core/memory/igMemoryDescriptorList.h"

#include <gtest/gtest.h>

#include "engine/core/memory/igBlockMemoryPool.h"
#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {
namespace {

class MemoryDescriptorListTest : public ObjectListTestBase {
 protected:
  // The object model must run before the two classes can be registered with it, and both are
  // registered before the base fixture's own set-up.
  void SetUp() override {
    igStartObjectListModel();
    igMemoryDescriptorList::registerClass();
    igBlockMemoryPool::registerClass();
    ObjectListTestBase::SetUp();
  }
};

TEST_F(MemoryDescriptorListTest, ItsElementsAreFourByteDescriptorRecords) {
  igMetaObject* meta = igMemoryDescriptorList::getClassMeta();
  // The field has the index it has in igDataList, but the object there is a copy belonging to this
  // class, so its element type can be set without changing other data lists.
  auto* data = static_cast<igMemoryRefMetaField*>(meta->getMetaField(igDataList::_dataFieldIndex));
  EXPECT_STREQ(data->getFieldName(), "_data");
  EXPECT_EQ(data->_memType, igMemoryDescriptorMetaField::getClassTypeInstance());
  EXPECT_NE(data, igDataList::_Meta->getMetaField(igDataList::_dataFieldIndex)) << "its own copy";
  auto* list = make<igMemoryDescriptorList>();
  EXPECT_EQ(list->getElementSize(), 4);
  // Three appends leave a capacity of 4; trimming cuts it to the count of 3 and keeps the values,
  // and a second trim changes nothing.
  for (uint32_t value : {100u | igMemoryDescriptorList::kInUse, 924u, 16u}) ASSERT_TRUE(list->append(value));
  EXPECT_EQ(list->getCapacity(), 4);
  list->trimMemory();
  EXPECT_EQ(list->getCapacity(), 3);
  EXPECT_EQ(list->get(0), 100u | igMemoryDescriptorList::kInUse);
  EXPECT_EQ(list->get(2), 16u);
  list->trimMemory();
  EXPECT_EQ(list->getCapacity(), 3) << "nothing to give back";
}

TEST_F(MemoryDescriptorListTest, ABlockPoolMadeThroughItsClassHasItsListAtOnce) {
  auto* pool = make<igBlockMemoryPool>();
  // The pool's class creates the list together with the pool object, so it is there before the
  // pool has raw memory or is activated, and it starts empty.
  ASSERT_NE(pool->_descriptors, nullptr);
  EXPECT_EQ(pool->_descriptors->getMeta(), igMemoryDescriptorList::getClassMeta());
  EXPECT_EQ(pool->_descriptors->getMemoryPool(), pool->getMemoryPool()) << "in the pool that holds the pool object";
  EXPECT_EQ(pool->_descriptors->getCount(), 0);
}

}  // namespace
}  // namespace Gap::Core::testing
