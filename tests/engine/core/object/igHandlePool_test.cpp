/*
 * Checks that a newly made handle pool already holds the single reference to its
 * igUnsignedShortList free list, so one release of the pool must end both, and that its element
 * size starts at -1.
 */
#include "engine/core/object/igHandlePool.h"

#include <gtest/gtest.h>

#include "engine/core/object/igTypedLists.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {
namespace {

using HandlePoolTest = ObjectListTestBase;

TEST_F(HandlePoolTest, TheFreeListComesAndGoesWithThePool) {
  auto* pool = make<igHandlePool>(false);
  ASSERT_NE(pool->_freeList, nullptr);
  EXPECT_EQ(pool->_freeList->getMeta(), igUnsignedShortList::_Meta);
  EXPECT_EQ(pool->_freeList->getRefCount(), 1);
  EXPECT_EQ(pool->getElementSize(), -1) << "the record size is the derived class's";
  pool->release();
  // TearDown checks that the free list is gone too.
}

}  // namespace
}  // namespace Gap::Core::testing
