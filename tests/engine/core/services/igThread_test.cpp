/*
 * Checks the priority field's enumeration and who frees a thread's stack. `_userStack` decides
 * that: a block from the thread's pool is freed with the object or on a size change, while a
 * caller's block is merely forgotten. The pool's free counter makes the difference visible.
 */
#include "engine/core/services/igThread.h"

#include <gtest/gtest.h>

#include "engine/core/object/igEnumMetaField.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "tests/engine/core/services/igThreadTestSupport.h"

namespace Gap::Core::testing {
namespace {

using ThreadTest = ThreadTestBase;

TEST_F(ThreadTest, PriorityIsAnEnumeratedField) {
  igMetaField* field = igThread::getClassMeta()->getMetaFieldByName("_priority");
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->isOfType(igEnumMetaField::getClassMeta()));
  igMetaEnum* priorities = static_cast<igEnumMetaField*>(field)->getMetaEnum();
  ASSERT_NE(priorities, nullptr);
  struct Case {
    const char* name;
    int value;
  };
  const Case cases[] = {{"kLowest", 20}, {"kLow", 50}, {"kNormal", 128}, {"kHigh", 200}, {"kUrgent", 255}};
  for (const Case& c : cases) {
    // No case expects -1, so a lookup that leaves the output untouched fails the comparison.
    int value = -1;
    EXPECT_EQ(priorities->getValue(c.name, &value), 0) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
  EXPECT_EQ(igThread::getClassMeta()->_abstractState, true);
  // Pins the field's place in the object; adding or moving a field before it changes this number.
  EXPECT_EQ(igThread::getClassMeta()->getMetaFieldByName("_stackSize")->_offset, 24);
}

TEST_F(ThreadTest, StackSizeChangesOnlyWhileIdleAndNeverFreesACallersStack) {
  igPSPThread* thread = makeThread();
  // The object's own stack block is freed.
  void* own = thread->poolMalloc(256);
  // `_userStack` is left unset, so the block counts as the thread's own.
  thread->_stack = own;
  EXPECT_EQ(thread->setStackSize(8192), 0);
  EXPECT_EQ(thread->_stackSize, 8192u);
  EXPECT_EQ(thread->_stack, nullptr) << "the kernel supplies stacks here";
  EXPECT_EQ((*pool_)->lastFreed, own);

  // A caller's stack is forgotten, not freed, now or when the object goes.
  alignas(8) static char callers[64];
  thread->_stack = callers;
  thread->_userStack = true;
  const int freesBefore = (*pool_)->freeCalls;
  EXPECT_EQ(thread->setStackSize(4096), 0);
  EXPECT_EQ(thread->_stack, nullptr);
  EXPECT_FALSE(thread->_userStack);
  EXPECT_EQ((*pool_)->freeCalls, freesBefore);

  // A running thread keeps its size.
  igPSPThread* master = currentThread();
  // The answer 1 means refused and 0 means done; the size 1 is simply one the master does not
  // have.
  EXPECT_EQ(master->setStackSize(1), 1);
  EXPECT_NE(master->_stackSize, 1u);
}

TEST_F(ThreadTest, ReleasingFreesOnlyTheObjectsOwnStack) {
  igPSPThread* owning = makeThread();
  owning->_stack = owning->poolMalloc(128);
  // Takes off the thread made last, so that the fixture does not release it a second time.
  made_.pop_back();
  int before = (*pool_)->freeCalls;
  owning->release();
  // Counts the frees of a whole release, stack included; the borrowing thread below must need
  // exactly one fewer.
  const int owningFrees = (*pool_)->freeCalls - before;

  alignas(8) static char callers[64];
  igPSPThread* borrowing = makeThread();
  borrowing->_stack = callers;
  borrowing->_userStack = true;
  made_.pop_back();
  before = (*pool_)->freeCalls;
  borrowing->release();
  EXPECT_EQ((*pool_)->freeCalls - before, owningFrees - 1) << "the caller's stack was not freed";
}

}  // namespace
}  // namespace Gap::Core::testing
