/*
 * Checks a bounded queue of pointers: a ring of places with one semaphore for the free places and
 * one for the stored elements. A queue is made through igQueue's meta object, given a capacity and
 * activated; until then insert and remove refuse with 1, and afterwards they answer 0 for each
 * transfer. The first tests work on one thread without waiting for a place or an element. The
 * later ones run a Consumer on service threads that the queue owns, to check the order of the
 * elements and the shutdown.
 */
#include "engine/core/services/igQueue.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igSemaphore.h"
#include "engine/core/services/igStandardQueue.h"
#include "engine/core/services/igThreadList.h"
#include "tests/engine/core/services/igThreadTestSupport.h"

namespace Gap::Core::testing {
namespace {

class QueueTest : public ThreadTestBase {
 protected:
  void SetUp() override {
    igStartThreadModel();
    igQueue::registerClass();
    igStandardQueue::registerClass();
    igPointerList::registerClass();
    ThreadTestBase::SetUp();
  }

  // A new inactive queue (through igQueue's meta object) of `capacity`
  // places, released at the end of the test.
  igStandardQueue* makeQueue(int capacity) {
    auto* queue = static_cast<igStandardQueue*>(igMetaObject::createInstance(igQueue::getClassMeta(), pool_->get()));
    made_.push_back(queue);
    queue->setMaxCapacity(capacity);
    return queue;
  }
  // Packs the number into the pointer itself, so elements need no memory and compare by value.
  // Zero becomes a null pointer, which Consumer takes as the end of the work.
  static void* item(int value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }
  // Looks into the ring past the queue's own positions, to show in which place an insert stored
  // its element.
  static void* place(igStandardQueue* queue, int index) { return static_cast<void**>(queue->_data->getData())[index]; }
};

TEST_F(QueueTest, IsTheStandardQueueWithItsSemaphoresAndRing) {
  // Made without makeQueue, which would replace the default capacity of 512 that is checked here.
  auto* queue = static_cast<igStandardQueue*>(igMetaObject::createInstance(igQueue::getClassMeta(), pool_->get()));
  made_.push_back(queue);
  EXPECT_EQ(queue->getMeta(), igStandardQueue::getClassMeta());
  EXPECT_EQ(queue->getMaxCapacity(), 512);
  ASSERT_NE(queue->_serviceThreads, nullptr);
  ASSERT_NE(queue->_data, nullptr);
  ASSERT_NE(queue->_queueSema, nullptr);
  ASSERT_NE(queue->_elementSema, nullptr);
  EXPECT_FALSE(queue->_queueSema->isActive()) << "made by activate";
  // The free places start at the full capacity and the elements at 0. Both have the capacity as
  // their maximum, since neither count can exceed the number of places.
  EXPECT_EQ(queue->_queueSema->getInitCount(), 512u);
  EXPECT_EQ(queue->_queueSema->getMaxCount(), 512u);
  EXPECT_EQ(queue->_elementSema->getInitCount(), 0u);
  EXPECT_EQ(queue->_elementSema->getMaxCount(), 512u);
  EXPECT_FALSE(queue->isActivated());
}

TEST_F(QueueTest, AnInactiveQueueRefusesEveryTransfer) {
  igStandardQueue* queue = makeQueue(2);
  // A value that no insert uses: finding it again after the refused remove shows that the caller's
  // variable was left alone.
  void* out = item(7);
  EXPECT_EQ(queue->insert(item(1), false), 1);
  EXPECT_EQ(queue->remove(&out, false), 1);
  EXPECT_EQ(out, item(7));
  EXPECT_EQ(queue->getCount(), 0);

  ASSERT_EQ(queue->activate(), 0);
  EXPECT_EQ(queue->insert(item(1), false), 0);
  EXPECT_EQ(queue->deactivate(), 0);
  EXPECT_FALSE(queue->_queueSema->isActive());
  EXPECT_FALSE(queue->_elementSema->isActive());
  // Asking to block must not wait here: with the queue inactive nothing would ever wake the
  // caller, and the test would hang.
  EXPECT_EQ(queue->insert(item(2), true), 1) << "not even blocking";
  EXPECT_EQ(queue->remove(&out, true), 1);
  EXPECT_EQ(queue->getCount(), 0);
}

TEST_F(QueueTest, ARingOfTwoPlacesFillsRefusesAndWraps) {
  igStandardQueue* queue = makeQueue(2);
  ASSERT_EQ(queue->activate(), 0);
  EXPECT_EQ(queue->_data->getCount(), 2);
  EXPECT_EQ(queue->insert(item(1), false), 0);
  EXPECT_EQ(queue->insert(item(2), false), 0);
  EXPECT_TRUE(queue->isFull());
  // Without blocking, a full ring answers 1 at once and keeps its content, so the count stays at
  // 2.
  EXPECT_EQ(queue->insert(item(3), false), 1);
  EXPECT_EQ(queue->getCount(), 2);

  void* out = nullptr;
  ASSERT_EQ(queue->remove(&out, false), 0);
  EXPECT_EQ(out, item(1));
  EXPECT_FALSE(queue->isFull());
  // Elements 1 and 2 took places 0 and 1, and removing 1 freed place 0. Element 3 goes there, yet
  // it comes out after 2, because the remove position now stands at place 1.
  EXPECT_EQ(queue->insert(item(3), false), 0);
  EXPECT_EQ(place(queue, 0), item(3)) << "the ring wrapped to its first place";
  for (int expected : {2, 3}) {
    ASSERT_EQ(queue->remove(&out, false), 0);
    EXPECT_EQ(out, item(expected));
  }
  EXPECT_EQ(queue->remove(&out, false), 1) << "empty";
  EXPECT_EQ(queue->getCount(), 0);
}

TEST_F(QueueTest, ANewSizeOnAnActiveQueueWaitsForTheNextActivation) {
  igStandardQueue* queue = makeQueue(2);
  ASSERT_EQ(queue->activate(), 0);
  // The answer 1 says that the size is recorded but not yet in force: the ring and its semaphores
  // keep the two places they were activated with, although getMaxCapacity already gives 16.
  EXPECT_EQ(queue->setMaxCapacity(16), 1);
  EXPECT_EQ(queue->getMaxCapacity(), 16);
  // Still two places.
  EXPECT_EQ(queue->insert(item(1), false), 0);
  EXPECT_EQ(queue->insert(item(2), false), 0);
  EXPECT_TRUE(queue->isFull());
  EXPECT_EQ(queue->insert(item(3), false), 1);

  ASSERT_EQ(queue->deactivate(), 0);
  EXPECT_EQ(queue->setMaxCapacity(16), 0);
  ASSERT_EQ(queue->activate(), 0);
  EXPECT_EQ(queue->_data->getCount(), 16);
  EXPECT_EQ(queue->getCount(), 0) << "elements of the earlier activation are forgotten";
  // Counting from 0 stores a null pointer as well: the queue gives null no meaning of its own.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(queue->insert(item(i), false), 0);
  EXPECT_EQ(queue->insert(item(16), false), 1);
}

TEST_F(QueueTest, ReactivatingAQueueThatHoldsElementsRestartsBothPositions) {
  igStandardQueue* queue = makeQueue(4);
  ASSERT_EQ(queue->activate(), 0);
  void* out = nullptr;
  ASSERT_EQ(queue->insert(item(1), false), 0);
  ASSERT_EQ(queue->insert(item(2), false), 0);
  ASSERT_EQ(queue->remove(&out, false), 0);
  // Insert position 2, remove position 1, one element left: activated again
  // (without deactivating first) the queue starts empty.
  ASSERT_EQ(queue->activate(), 0);
  EXPECT_EQ(queue->getCount(), 0);
  EXPECT_EQ(queue->_insertElement, 0);
  EXPECT_EQ(queue->_removeElement, 0);
  // Had the positions stayed at 2 and 1, element 3 would go to place 2 and the remove would read
  // place 1, giving back the forgotten 2.
  ASSERT_EQ(queue->insert(item(3), false), 0);
  ASSERT_EQ(queue->remove(&out, false), 0);
  EXPECT_EQ(out, item(3)) << "not the forgotten element";
  EXPECT_EQ(queue->remove(&out, false), 1);
}

// The capacity is refused by activate, which answers 1 and leaves the queue inactive, so inserts
// fail as on a queue that was never activated.
TEST_F(QueueTest, ASizeBelowOnePlaceIsNotActivated) {
  for (int capacity : {0, -3}) {
    igStandardQueue* queue = makeQueue(capacity);
    EXPECT_EQ(queue->activate(), 1) << capacity;
    EXPECT_FALSE(queue->isActivated()) << capacity;
    EXPECT_EQ(queue->insert(item(1), false), 1) << capacity;
  }
}

// The consumer side of the two-thread tests: removes, blocking, until a null
// element or a failed remove, and records what it took.
struct Consumer {
  igQueue* queue;
  std::vector<int> taken;
  // Neither answer of remove seen in these tests is -1, so the value also tells whether the thread
  // got as far as a remove.
  int lastAnswer = -1;

  // Static, because the thread calls a plain function with one untyped argument. That argument is
  // the Consumer, which must outlive the thread.
  static int run(void* arg) {
    auto* self = static_cast<Consumer*>(arg);
    for (;;) {
      void* element = nullptr;
      self->lastAnswer = self->queue->remove(&element, true);
      // The answer is stored before this check, so the test can later tell a null element, 0, from
      // a refused remove, 1.
      if (self->lastAnswer != 0 || !element) return 0;
      self->taken.push_back(static_cast<int>(reinterpret_cast<intptr_t>(element)));
    }
  }
};

// A consumer thread owned by the queue: its creator's reference is handed
// over with it.
igPSPThread* addServiceThread(igQueue* queue, igMemoryPool* pool, Consumer* consumer) {
  auto* thread = static_cast<igPSPThread*>(igMetaObject::createInstance(igThread::getClassMeta(), pool));
  thread->_function = &Consumer::run;
  thread->_arg = consumer;
  // The list takes its own reference beside the creator's, which makes two. The queue drops both
  // when it stops its service threads, so callers must not release the returned pointer.
  queue->_serviceThreads->append(thread);
  return thread;
}

TEST_F(QueueTest, PassesWorkInOrderFromOneThreadToAnotherThroughASmallRing) {
  igStandardQueue* queue = makeQueue(4);
  ASSERT_EQ(queue->activate(), 0);
  Consumer consumer{queue, {}};
  igPSPThread* thread = addServiceThread(queue, pool_->get(), &consumer);
  ASSERT_EQ(thread->start(), 0);
  // Far more elements than places: the producer blocks whenever the ring is
  // full and the consumer whenever it is empty.
  constexpr int kCount = 1000;
  // Starts at 1, because item(0) is null and would end the consumer before any work was done.
  for (int i = 1; i <= kCount; ++i) ASSERT_EQ(queue->insert(item(i), true), 0);
  // The null comes out last, as the queue keeps the order, so the consumer has taken all 1,000
  // elements before it ends.
  ASSERT_EQ(queue->insert(nullptr, true), 0);
  // The consumer fills its vector without a lock; the test may read it only once the thread has
  // ended.
  ASSERT_EQ(currentThread()->waitForEnd(thread), 0);
  ASSERT_EQ(consumer.taken.size(), static_cast<size_t>(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(consumer.taken[i], i + 1);
  EXPECT_EQ(queue->getCount(), 0);
  // The queue's release lets go of both references to the ended thread.
}

TEST_F(QueueTest, ReleasingTheQueueWakesAndStopsAServiceThreadWaitingForWork) {
  // Not put in made_: the test drops this reference itself, and the release at the end of the test
  // would be one too many.
  auto* queue = static_cast<igStandardQueue*>(igMetaObject::createInstance(igQueue::getClassMeta(), pool_->get()));
  queue->setMaxCapacity(4);
  ASSERT_EQ(queue->activate(), 0);
  Consumer consumer{queue, {}};
  igPSPThread* thread = addServiceThread(queue, pool_->get(), &consumer);
  EXPECT_EQ(thread->getRefCount(), 2) << "the creator's and the list's";
  ASSERT_EQ(thread->start(), 0);
  // Without this wait the release could come before the thread blocks in remove, and waking a
  // blocked thread would go untested.
  igWaitUntilParked(thread);
  // Deactivated first, so the blocked remove fails; then the thread is
  // stopped and waited for, and both references go (the end of the test
  // checks that nothing is left).
  queue->release();
  EXPECT_EQ(consumer.lastAnswer, 1);
  EXPECT_TRUE(consumer.taken.empty());
}

TEST_F(QueueTest, StoppingServiceThreadsThatNeverRanReleasesBothReferences) {
  igStandardQueue* queue = makeQueue(2);
  Consumer consumer{queue, {}};
  for (int i = 0; i < 3; ++i) addServiceThread(queue, pool_->get(), &consumer);
  // Counted after the three threads were made. A thread that kept one of its two references would
  // stay alive, so a count lower by exactly 3 shows that both went.
  const int64_t alive = igCoreState::_objectsAlive;
  queue->stopServiceThreads();
  EXPECT_EQ(queue->_serviceThreads->getCount(), 0);
  EXPECT_EQ(igCoreState::_objectsAlive, alive - 3);
  queue->stopServiceThreads();
  EXPECT_EQ(igCoreState::_objectsAlive, alive - 3) << "nothing left to stop";
}

}  // namespace
}  // namespace Gap::Core::testing
