/*
 * Checks a pool that hands out objects of a class and takes them back for reuse. The pool is a
 * list in which the entries below `_freeIndex` are in use and the rest are free: acquire returns
 * the entry at that index and moves the index up, growing the list when nothing is free, while
 * release moves an object out of the front part. The fixture's helpers share one pool; tests that
 * need other settings make their own and set them before the first acquire.
 */
#include "engine/core/object/igObjectPool.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object/igRecordFieldList.h"
#include "tests/engine/core/object/igObjectListTestSupport.h"

namespace Gap::Core::testing {
namespace {

class ObjectPoolTest : public ObjectListTestBase {
 protected:
  // Made on first use, so a test that works only with its own pool does not create this one.
  igObjectPool* pool() {
    if (!pool_object_) pool_object_ = make<igObjectPool>();
    return pool_object_;
  }
  igObject* acquire() { return pool()->acquire(igRefTestTarget::_Meta); }

  igObjectPool* pool_object_ = nullptr;
};

TEST_F(ObjectPoolTest, ANewPoolIsEmptyAndGrowsByFifty) {
  EXPECT_EQ(pool()->getCount(), 0);
  EXPECT_EQ(pool()->_freeIndex, 0);
  EXPECT_EQ(pool()->_capabilityIncrease, 50);
  EXPECT_FALSE(pool()->_resetMode);

  const int live = igLiveTargets();
  igObject* first = acquire();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(pool()->getCount(), 50);
  EXPECT_EQ(igLiveTargets(), live + 50);
  EXPECT_EQ(first, pool()->get(0));
  EXPECT_EQ(first->getRefCount(), 1) << "the pool keeps the only reference";
  EXPECT_EQ(first->getMemoryPool(), pool_->get()) << "made in the pool's own memory pool";
  EXPECT_EQ(pool()->_freeIndex, 1);

  // One of the 50 objects is already out, so 49 more calls use up the block and the call after the
  // loop has to grow the list.
  for (int i = 1; i < 50; ++i) acquire();
  EXPECT_EQ(pool()->getCount(), 50);
  acquire();
  EXPECT_EQ(pool()->getCount(), 100) << "the 51st object needs 50 more";
  EXPECT_EQ(pool()->_freeIndex, 51);
}

TEST_F(ObjectPoolTest, GivingBackKeepsTheObjectsInUseInFront) {
  igObject* a = acquire();
  igObject* b = acquire();
  igObject* c = acquire();

  // With a, b, c at 0, 1, 2, the index drops to 2, c moves from place 2 to 0 and a takes place 2;
  // b stays put.
  pool()->release(a);
  EXPECT_EQ(pool()->_freeIndex, 2);
  EXPECT_EQ(pool()->get(0), c) << "the last object in use fills the hole";
  EXPECT_EQ(pool()->get(1), b);
  EXPECT_EQ(pool()->get(2), a);
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(acquire(), a) << "the object given back last is handed out next";

  pool()->releaseAll();
  EXPECT_EQ(pool()->_freeIndex, 0);
  EXPECT_EQ(acquire(), pool()->get(0));
}

TEST_F(ObjectPoolTest, OnlyObjectsInUseCanBeGivenBack) {
  igObject* a = acquire();
  igObject* free = pool()->get(1);
  igRefTestTarget* stranger = target(1);

  // The stranger is not in the list, and the free object sits at place 1, which is not below
  // `_freeIndex` 1, so neither call may move the index.
  pool()->release(stranger);
  pool()->release(free);
  EXPECT_EQ(pool()->_freeIndex, 1);
  pool()->release(a);
  EXPECT_EQ(pool()->_freeIndex, 0);
  pool()->release(a);
  EXPECT_EQ(pool()->_freeIndex, 0) << "a second give-back changes nothing";
  EXPECT_EQ(acquire(), a);
  EXPECT_NE(acquire(), a) << "so one object is never handed out twice";
}

TEST_F(ObjectPoolTest, ResetModeResetsWhatIsGivenBack) {
  for (bool resetMode : {false, true}) {
    igObjectPool* pool = make<igObjectPool>();
    pool->_resetMode = resetMode;
    auto* a = static_cast<igRefTestTarget*>(pool->acquire(igRefTestTarget::_Meta));
    auto* b = static_cast<igRefTestTarget*>(pool->acquire(igRefTestTarget::_Meta));
    a->_value = 100;
    b->_value = 200;
    pool->release(a);
    // 7 is the target's value after a reset; without reset mode the 100 written above survives the
    // give-back.
    EXPECT_EQ(a->_value, resetMode ? 7 : 100);
    pool->releaseAll();
    EXPECT_EQ(b->_value, resetMode ? 7 : 200);
  }
}

TEST_F(ObjectPoolTest, APooledListIsEmptiedAndKeepsItsBlock) {
  igObjectPool* pool = make<igObjectPool>();
  pool->_resetMode = true;
  pool->_capabilityIncrease = 2;
  auto* list = static_cast<igObjectList*>(pool->acquire(igObjectList::_Meta));
  ASSERT_NE(list, nullptr);
  igRefTestTarget* a = target(1);
  for (int i = 0; i < 5; ++i) list->append(a);
  void* block = list->getData();
  pool->release(list);
  EXPECT_EQ(list->getCount(), 0);
  EXPECT_EQ(a->getRefCount(), 1);
  EXPECT_EQ(pool->acquire(igObjectList::_Meta), list);
  list->append(a);
  EXPECT_EQ(list->getData(), block);
}

TEST_F(ObjectPoolTest, ResizingNeverDropsObjectsInUse) {
  igObjectPool* pool = make<igObjectPool>();
  pool->_capabilityIncrease = 4;
  igObject* a = pool->acquire(igRefTestTarget::_Meta);
  igObject* b = pool->acquire(igRefTestTarget::_Meta);
  const int live = igLiveTargets();
  // Two of the four objects are in use, so the request for 1 stops at 2.
  pool->resize(1, igRefTestTarget::_Meta);
  EXPECT_EQ(pool->getCount(), 2);
  EXPECT_EQ(igLiveTargets(), live - 2) << "the two free objects are gone";
  EXPECT_EQ(pool->get(0), a);
  EXPECT_EQ(pool->get(1), b);
  pool->resize(3, igRefTestTarget::_Meta);
  EXPECT_EQ(pool->getCount(), 3);
}

TEST_F(ObjectPoolTest, AClassThatCannotBeMadeGivesNothing) {
  igObjectPool* pool = make<igObjectPool>();
  EXPECT_EQ(pool->acquire(nullptr), nullptr);
  EXPECT_EQ(pool->getCount(), 0);
  EXPECT_EQ(pool->_freeIndex, 0);
  // With an increase of 0 an empty pool cannot grow, so even a valid class yields null.
  pool->_capabilityIncrease = 0;
  EXPECT_EQ(pool->acquire(igRefTestTarget::_Meta), nullptr);
}

TEST_F(ObjectPoolTest, APoolReadFromAFileKeepsItsObjectsInUseWithinIt) {
  // For two objects the index may run from 0 to 2; these values lie just outside and at the far
  // end.
  for (int freeIndex : {-1, 3, 0x7FFFFFFF}) {
    igRefTestTarget* a = target(1);
    igRefTestTarget* b = target(2);
    void* block = pool_->get()->malloc(8);
    static_cast<igObject**>(block)[0] = a;
    static_cast<igObject**>(block)[1] = b;
    // The list read from the block owns a reference to each entry, separate from the ones the test
    // got.
    a->addRef();
    b->addRef();
    igTestDirectory directory;
    const int index = directory.add(igDirEntry::kMemoryRef, block);
    // count, capacity, block, free index, increase, reset mode
    const int32_t record[] = {0, 32, 2, 2, index, freeIndex, 50, 0};
    // The six fields and the two header words make the 32 bytes stated in the record.
    static const int16_t numbers[] = {0, 1, 2, 3, 4, 5};
    const igRecordFieldList fields[] = {{numbers, 6}};
    auto* pool = static_cast<igObjectPool*>(igMetaObject::createInstanceForRead(igObjectPool::_Meta, pool_->get()));
    made_.push_back(pool);
    igCapturedReports reports;
    ASSERT_EQ(pool->readRecord(record, sizeof record, directory.get(), fields, 1, false), 32);
    pool->initializeReadInstance(nullptr);
    EXPECT_EQ(reports.errorCount(), 1) << freeIndex;
    EXPECT_EQ(pool->_freeIndex, 0);
    EXPECT_EQ(pool->acquire(igRefTestTarget::_Meta), a);
  }
}

}  // namespace
}  // namespace Gap::Core::testing
