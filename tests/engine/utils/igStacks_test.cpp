/*
 * Checks the Utils stacks for how their block grows, shrinks and stands extra pops, for which of
 * them hold references to their elements, and for what comes back from an IGB file. The tests read
 * `_count`, `_capacity` and `_data` beside `top()`, so wrong bookkeeping shows even where the top
 * element is right. Ownership is judged by the element's reference count, which starts at 1 for
 * the test's own reference; the file tests go through igRoundTrip, once in each byte order.
 */
#include "engine/utils/igStacks.h"

#include <gtest/gtest.h>

#include "engine/core/object/igMetaObject.h"
#include "engine/utils/igObjectStacks.h"
#include "engine/utils/igValueObjects.h"
#include "tests/engine/utils/igUtilsTestSupport.h"

namespace Gap::Utils::testing {
namespace {

using namespace Core;

class StackTest : public ::testing::Test {
 protected:
  void SetUp() override { startUtils(); }
};

// Five pushes leave a capacity of 8, and trimMemory() cuts it to the 5 in use without disturbing
// the elements, which the pops then read back from 40 down to 0.
TEST_F(StackTest, PushesGrowByDoublingAndTrimGivesSpareCapacityBack) {
  igIntStack* stack = igIntStack::instantiateFromPool(nullptr);
  EXPECT_EQ(stack->_count, 0);
  EXPECT_EQ(stack->_capacity, 0);
  EXPECT_EQ(stack->_data, nullptr);
  for (int i = 0; i < 5; ++i) stack->push(10 * i);
  EXPECT_EQ(stack->_count, 5);
  EXPECT_EQ(stack->_capacity, 8);
  EXPECT_EQ(stack->top(), 40);
  stack->trimMemory();
  EXPECT_EQ(stack->_capacity, 5);
  for (int i = 4; i >= 0; --i) {
    EXPECT_EQ(stack->top(), 10 * i);
    stack->pop();
  }
  stack->release();

  igLongStack* times = igLongStack::instantiateFromPool(nullptr);
  // The value needs more than 32 bits: cut to an int it would read back as 0. The -7 above it
  // checks the sign.
  times->push(int64_t{1} << 40);
  times->push(-7);
  EXPECT_EQ(times->top(), -7);
  times->pop();
  EXPECT_EQ(times->top(), int64_t{1} << 40);
  times->pop();
  // Trimming an empty stack gives up the whole block, so it is back to the null data and zero
  // capacity of a new one.
  times->trimMemory();
  EXPECT_EQ(times->_capacity, 0);
  EXPECT_EQ(times->_data, nullptr);
  times->release();
}

// A pop of an empty stack used to drive the count negative, so that the next
// push wrote in front of the block.
TEST_F(StackTest, PopOfAnEmptyStackDoesNothing) {
  igIntStack* ints = igIntStack::instantiateFromPool(nullptr);
  ints->pop();
  EXPECT_EQ(ints->_count, 0);
  ints->push(3);
  ints->pop();
  ints->pop();
  EXPECT_EQ(ints->_count, 0);
  ints->push(5);
  EXPECT_EQ(ints->_count, 1);
  // Slot 0 is read straight from the block, because top() alone would also find the 5 if it had
  // been written at a wrong index.
  EXPECT_EQ(static_cast<int*>(ints->_data)[0], 5);
  ints->release();
}

TEST_F(StackTest, ObjectStackOwnsOneReferencePerElement) {
  igIntObject* object = igIntObject::instantiateFromPool(nullptr);
  igObjectStack* owning = igObjectStack::instantiateFromPool(nullptr);
  owning->push(object);
  owning->push(nullptr);
  owning->push(object);
  // One reference from the creation and one for each of the two pushes; the null element takes a
  // slot but no reference.
  EXPECT_EQ(object->getRefCount(), 3);
  owning->pop();
  EXPECT_EQ(object->getRefCount(), 2);
  owning->push(object);
  EXPECT_EQ(owning->top(), object);
  // Copies hold references of their own.
  igObject* shallow = owning->createCopy(0);
  ASSERT_NE(shallow, nullptr);
  // The shallow copy shares the elements: the 3 references held so far plus 2 for its own slots.
  EXPECT_EQ(object->getRefCount(), 5);
  auto* deep = static_cast<igObjectStack*>(owning->createCopy(1));
  ASSERT_NE(deep, nullptr);
  ASSERT_EQ(deep->_count, 3);
  // The deep copy made elements of its own, so its top is another object and the count of the
  // original stays at 5.
  EXPECT_NE(deep->top(), object);
  EXPECT_EQ(object->getRefCount(), 5);
  deep->release();
  shallow->release();
  owning->release();
  // The deep copy's release does not touch this object; the other two stacks drop 2 references
  // each, and 5 - 4 leaves the test's own.
  EXPECT_EQ(object->getRefCount(), 1);

  igVolumeStack* plain = igVolumeStack::instantiateFromPool(nullptr);
  plain->push(object);
  plain->push(object);
  EXPECT_EQ(object->getRefCount(), 1);
  EXPECT_EQ(plain->top(), object);
  plain->pop();
  plain->pop();
  // One pop more than there were pushes: the empty stack must ignore it here too.
  plain->pop();
  EXPECT_EQ(plain->_count, 0);
  // Released with an element still inside, the stack must not drop a reference it never took.
  plain->push(object);
  plain->release();
  EXPECT_EQ(object->getRefCount(), 1);
  object->release();
}

// A stack that does not count its objects does not own them: a deep copy
// points at the same objects and makes none (a copy would have no owner).
TEST_F(StackTest, ADeepCopyOfANonCountingStackPointsAtTheSameObjects) {
  igMetaObject* const stacks[] = {igNonRefCountedObjectStack::getClassMeta(), igVolumeStack::getClassMeta(),
                                  igVolumeListStack::getClassMeta(),
                                  igNonRefCountedMatrixObjectListStack::getClassMeta()};
  igIntObject* object = igIntObject::instantiateFromPool(nullptr);
  for (igMetaObject* meta : stacks) {
    SCOPED_TRACE(meta->getName());
    // All four classes are driven through igNonRefCountedObjectStack, so a class added to the
    // array must derive from it for this cast to hold.
    auto* stack = static_cast<igNonRefCountedObjectStack*>(igMetaObject::createInstance(meta));
    ASSERT_NE(stack, nullptr);
    stack->push(object);
    stack->push(nullptr);
    stack->push(object);
    // Counted after the object exists and before the copy, so an unchanged number afterwards means
    // that the deep copy made no igIntObject.
    const int objects = igIntObject::getClassMeta()->getInstanceCount(true);
    auto* copy = static_cast<igNonRefCountedObjectStack*>(stack->createCopy(1));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->_count, 3);
    EXPECT_EQ(copy->top(), object);
    EXPECT_EQ(static_cast<igObject**>(copy->_data)[1], nullptr);
    EXPECT_EQ(igIntObject::getClassMeta()->getInstanceCount(true), objects);
    EXPECT_EQ(object->getRefCount(), 1);
    copy->release();
    stack->release();
    EXPECT_EQ(object->getRefCount(), 1);
  }
  object->release();
}

TEST_F(StackTest, StacksTravelThroughFilesInBothByteOrders) {
  for (bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped" : "native");
    igLongStack* times = igLongStack::instantiateFromPool(nullptr);
    // Eight different bytes, so a swap that is left out, done twice or done in halves changes the
    // value.
    times->push(int64_t{0x0102030405060708});
    times->push(-2);
    igDoubleStack* doubles = igDoubleStack::instantiateFromPool(nullptr);
    // 0.1 has no exact binary form, but its bits travel unchanged, so an exact comparison is
    // right.
    doubles->push(0.1);
    igUnsignedCharStack* bytes = igUnsignedCharStack::instantiateFromPool(nullptr);
    // Single bytes have no byte order: the swapped file must keep these two in place. 0xAB would
    // turn negative if it were read as a signed char.
    bytes->push(0xAB);
    bytes->push(0x01);
    igIntStack* ints = igIntStack::instantiateFromPool(nullptr);
    ints->push(0x11223344);

    {
      // The trip's directory owns the stack read back, so `read` is good only inside this block.
      // Popping it leaves `times` as it was.
      igRoundTrip trip(times, swap);
      auto* read = trip.get<igLongStack>();
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->_count, 2);
      EXPECT_EQ(read->top(), -2);
      read->pop();
      EXPECT_EQ(read->top(), int64_t{0x0102030405060708});
    }
    {
      igRoundTrip trip(doubles, swap);
      auto* read = trip.get<igDoubleStack>();
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->_count, 1);
      EXPECT_EQ(read->top(), 0.1);
    }
    {
      igRoundTrip trip(bytes, swap);
      auto* read = trip.get<igUnsignedCharStack>();
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->_count, 2);
      EXPECT_EQ(read->top(), 0x01);
      read->pop();
      EXPECT_EQ(read->top(), 0xAB);
    }
    {
      igRoundTrip trip(ints, swap);
      auto* read = trip.get<igIntStack>();
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->_count, 1);
      EXPECT_EQ(read->top(), 0x11223344);
    }
    // The casts give the list one element type, which the loop needs to release four different
    // stack classes.
    for (igObject* stack : {static_cast<igObject*>(times), static_cast<igObject*>(doubles),
                            static_cast<igObject*>(bytes), static_cast<igObject*>(ints)})
      stack->release();
  }
}

// Elements read from a file are owned like pushed ones: the stack's release
// drops its own references, not the file's.
TEST_F(StackTest, ObjectStackReadFromAFileHoldsItsElements) {
  for (bool swap : {false, true}) {
    igIntObject* object = igIntObject::instantiateFromPool(nullptr);
    object->_value = 77;
    igObjectStack* stack = igObjectStack::instantiateFromPool(nullptr);
    stack->push(object);
    // The same object twice: both slots must come back pointing at one object, or the count below
    // would not fall by 2.
    stack->push(object);
    igObjectStack* read = nullptr;
    igIntObject* element = nullptr;
    {
      igRoundTrip trip(stack, swap);
      read = trip.get<igObjectStack>();
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->_count, 2);
      element = static_cast<igIntObject*>(read->top());
      ASSERT_NE(element, nullptr);
      EXPECT_EQ(element->_value, 77);
      // These references keep the stack and its element alive when the trip ends and releases its
      // directory.
      read->addRef();
      element->addRef();
    }
    // Taken after the directory is gone, so it covers just the holders that remain; the stack's
    // release must then remove one reference for each of its two slots.
    const int held = element->getRefCount();
    read->release();
    EXPECT_EQ(element->getRefCount(), held - 2);
    EXPECT_EQ(element->_value, 77);
    element->release();
    stack->release();
    object->release();
  }
}

}  // namespace
}  // namespace Gap::Utils::testing
