/*
 * Tests the starting state of float-keyed binary heaps, the two comparison functions kept by their
 * base class, and what a heap looks like after a trip through a file. Heaps come from the pool or
 * from their meta objects and are released in the test that made them. Keys are appended straight
 * to the key list, so heap ordering is not exercised here beyond calling the comparison functions.
 */
#include "engine/utils/igFloatBinaryHeaps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {
namespace {

using namespace Core;

class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override { startUtils(); }
};

TEST_F(HeapTest, NewHeapIsAnEmptyMaximumHeap) {
  igFloatIntBinaryHeap* heap = igFloatIntBinaryHeap::instantiateFromPool(nullptr);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap->_count, 0);
  ASSERT_NE(heap->_keyList, nullptr);
  EXPECT_EQ(heap->_keyList->_count, 0);
  EXPECT_EQ(heap->_heapType, IG_FLOAT_BINARY_HEAP_MAX);
  igFloatBinaryHeap* base = heap;
  EXPECT_EQ(base->getCount(), 0);
  // Two heaps alive at once show that a key list belongs to one heap and is not shared.
  igFloatIntBinaryHeap* other = igFloatIntBinaryHeap::instantiateFromPool(nullptr);
  EXPECT_NE(other->_keyList, heap->_keyList);
  other->release();
  heap->release();

  // Creation through the meta object gives null for the base heap and the object heap, while the
  // unsigned heap below yields an instance.
  EXPECT_EQ(igMetaObject::createInstance(igFloatBinaryHeap::getClassMeta()), nullptr);
  EXPECT_EQ(igMetaObject::createInstance(igFloatObjectBinaryHeap::getClassMeta()), nullptr);
  igObject* unsignedHeap = igMetaObject::createInstance(igFloatUnsignedIntBinaryHeap::getClassMeta());
  ASSERT_NE(unsignedHeap, nullptr);
  unsignedHeap->release();
}

TEST_F(HeapTest, ComparisonTableHoldsLessThanThenGreaterThan) {
  igFloatBinaryHeap::getClassMeta();
  const auto less = igFloatBinaryHeap::_compareFunctions[0];
  const auto greater = igFloatBinaryHeap::_compareFunctions[1];
  ASSERT_NE(less, nullptr);
  ASSERT_NE(greater, nullptr);
  EXPECT_EQ(less(1.0f, 2.0f), 1);
  EXPECT_EQ(less(2.0f, 1.0f), 0);
  EXPECT_EQ(greater(2.0f, 1.0f), 1);
  EXPECT_EQ(greater(1.0f, 1.0f), 0);
  // A comparison with NaN is false in IEEE arithmetic, so both functions must give 0. Writing one
  // as the negation of the opposite test would give 1 here.
  EXPECT_EQ(less(NAN, 1.0f), 0);
  EXPECT_EQ(greater(1.0f, NAN), 0);
  // Registering once the table is filled must leave the same two pointers in it.
  igFloatBinaryHeap::registerClass();
  EXPECT_EQ(igFloatBinaryHeap::_compareFunctions[0], less);
  EXPECT_EQ(igFloatBinaryHeap::_compareFunctions[1], greater);
}

TEST_F(HeapTest, HeapsTravelThroughFilesInBothByteOrders) {
  igMetaEnum* types = getMetaEnum_IG_FLOAT_BINARY_HEAP_TYPE();
  EXPECT_EQ(types, getMetaEnum_IG_FLOAT_BINARY_HEAP_TYPE());
  EXPECT_EQ(types->getCount(), 2);
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    igFloatUnsignedIntBinaryHeap* heap = igFloatUnsignedIntBinaryHeap::instantiateFromPool(nullptr);
    heap->_heapType = IG_FLOAT_BINARY_HEAP_MIN;
    const float keys[] = {0.5f, -3.0f};
    // The keys bypass the heap, so its own _count stays 0. That is why the object read back
    // reports getCount() 0 while its key list holds 2 entries.
    heap->_keyList->appendArraySized(2, keys, igFloatList::kElementSize);
    {
      igRoundTrip trip(heap, swap);
      auto* read = trip.get<igFloatUnsignedIntBinaryHeap>();
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->_heapType, IG_FLOAT_BINARY_HEAP_MIN);
      EXPECT_STREQ(types->getName(read->_heapType).getString(), "IG_FLOAT_BINARY_HEAP_MIN");
      igMetaField* field = read->getMeta()->getMetaFieldByName("_heapType");
      ASSERT_NE(field, nullptr);
      EXPECT_STREQ(field->getValueAsString(read, nullptr).getString(), "IG_FLOAT_BINARY_HEAP_MIN");
      EXPECT_EQ(read->getCount(), 0);
      ASSERT_EQ(read->_keyList->_count, 2);
      EXPECT_EQ(static_cast<float*>(read->_keyList->_data)[1], -3.0f);
    }
    heap->release();
  }
}

}  // namespace
}  // namespace Gap::Utils::testing
