// The memory events of the pools: what each tracked operation records in the
// pool's event tracker, the scope mask, and which trackers a pool takes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "tests/engine/core/services/igEventTrackerTestSupport.h"

namespace Gap::Core::testing {
namespace {

// Gives each test an active arena named Tracked with an event tracker attached. The tests call the
// pool's tracked operations and then read back what the tracker holds.
class PoolEventsTest : public EventTrackerTestBase {
 protected:
  // The base class goes first because the arena is made from the default pool. The tracker is
  // attached last, so naming and activating the pool leave no events in it and the tests count
  // from zero.
  void SetUp() override {
    EventTrackerTestBase::SetUp();
    igArenaMemoryPool::registerClass();
    pool_ = igArenaMemoryPool::instantiateFromPool(igGetDefaultMemoryPool());
    pool_->setName("Tracked");
    pool_->activate();
    tracker_ = tracker(64);
    pool_->setEventTracker(tracker_);
  }
  void TearDown() override {
    // The mask is global and one test narrows it, so it is opened again for the tests that follow.
    igSetMemoryEventMask(0xFFFFFFFFu);
    // The tracker is detached before the pool is shut down, and the base class comes last because
    // the pool's object was made from the default pool.
    pool_->setEventTracker(nullptr);
    pool_->deactivate();
    pool_->release();
    EventTrackerTestBase::TearDown();
  }

  // Every record of the tracker, decoded.
  std::vector<igTrackerEvent> events() const {
    std::vector<igTrackerEvent> all;
    // Starts at -1 when there are no records, so the loop body never runs; a negative offset also
    // marks the end of the records. A record that cannot be decoded ends the walk early, which the
    // tests notice as a wrong number of events.
    for (int offset = tracker_->getCount() > 0 ? 0 : -1; offset >= 0; offset = tracker_->getNextEvent(offset)) {
      igTrackerEvent event;
      if (tracker_->getEvent(offset, &event) != 0) break;
      all.push_back(event);
    }
    return all;
  }
  // Events are compared by the low 32 bits of an address: on a 64-bit platform 0x7F0012345678
  // becomes 0x12345678.
  static unsigned int addressOf(const void* block) {
    return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(block));
  }

  igArenaMemoryPool* pool_ = nullptr;
  igEventTracker* tracker_ = nullptr;
};

TEST_F(PoolEventsTest, AnAllocationAndItsFreeAreRecordedWithTheCallersTextsAndThePoolName) {
  void* block = pool_->mallocAlignedTracked(40, 16, "render", "vertices", "src/mesh.c", 12, 0, 0);
  ASSERT_NE(block, nullptr);
  pool_->freeTracked(block, "render", "done", "src/mesh.c", 20, 0, 0);
  const std::vector<igTrackerEvent> all = events();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].type, igTrackerEvent::kMemoryAllocation);
  EXPECT_EQ(all[0].address, addressOf(block));
  EXPECT_EQ(all[0].size, 40u);
  EXPECT_EQ(all[0].alignment, 16u);
  EXPECT_STREQ(all[0].group, "render");
  EXPECT_STREQ(all[0].annotation, "vertices");
  EXPECT_STREQ(all[0].sourceFile, "src/mesh.c");
  EXPECT_EQ(all[0].sourceLine, 12u);
  EXPECT_STREQ(all[0].poolName, "Tracked");
  EXPECT_EQ(all[1].type, igTrackerEvent::kMemoryDeallocation);
  EXPECT_EQ(all[1].address, addressOf(block));
  EXPECT_EQ(all[1].size, 40u) << "the size of the block's allocation record";
  EXPECT_EQ(tracker_->getLeakCount(), 0);
}

TEST_F(PoolEventsTest, EachTrackedOperationRecordsItsEvents) {
  constexpr int kAlloc = igTrackerEvent::kMemoryAllocation;
  constexpr int kFree = igTrackerEvent::kMemoryDeallocation;
  void* a = pool_->mallocTracked(24, nullptr, nullptr, nullptr, 0, 0, 0);
  void* b = pool_->callocTracked(3, 8, nullptr, nullptr, nullptr, 0, 0, 0);
  char* text = pool_->strdupTracked("hello", nullptr, nullptr, nullptr, 0, 0, 0);
  // The realloc consumes the old block, so the frees below name the new one. The old pointer
  // serves later only as a number to compare.
  void* c = pool_->reallocTracked(a, 100, nullptr, nullptr, nullptr, 0, 0, 0);
  const unsigned int sizes[] = {16, 32};
  void* pair[2] = {};
  ASSERT_EQ(pool_->mallocMultipleTracked(2, sizes, pair, nullptr, nullptr, nullptr, 0, 0, 0), 0);
  // Has to be read while the blocks are live. The set's free event carries this sum of block
  // sizes, while its allocation event carries the requested 16 + 32 = 48.
  const unsigned int pairSize = igGetSize(pair[0]) + igGetSize(pair[1]);
  pool_->freeMultipleTracked(2, pair, nullptr, nullptr, nullptr, 0, 0, 0);
  void* none = pool_->mallocTracked(0x7FFFFFFF, nullptr, nullptr, nullptr, 0, 0, 0);
  EXPECT_EQ(none, nullptr);
  for (void* block : {b, static_cast<void*>(text), c}) pool_->freeTracked(block, nullptr, nullptr, nullptr, 0, 0, 0);
  pool_->freeTracked(nullptr, nullptr, nullptr, nullptr, 0, 0, 0);

  // malloc, calloc, strdup, realloc (free, then allocate), the set, its
  // free, then the three frees.
  const std::vector<int> expected = {kAlloc, kAlloc, kAlloc, kFree, kAlloc, kAlloc, kFree, kFree, kFree, kFree};
  const std::vector<igTrackerEvent> all = events();
  ASSERT_EQ(all.size(), expected.size()) << "a failed allocation and a null free record nothing";
  for (size_t i = 0; i < all.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i].type, expected[i]);
    EXPECT_STREQ(all[i].poolName, "Tracked");
  }
  EXPECT_EQ(all[3].address, addressOf(a)) << "the old block goes before the new one comes";
  EXPECT_EQ(all[4].address, addressOf(c));
  EXPECT_EQ(all[4].size, 100u);
  EXPECT_EQ(all[5].address, addressOf(pair[0])) << "one event for the set, at its first block";
  EXPECT_EQ(all[5].size, 48u);
  EXPECT_EQ(all[6].size, pairSize);
  EXPECT_EQ(all[2].size, 6u) << "the text and its end";
  EXPECT_EQ(tracker_->getLeakCount(), 0);
}

// An event is recorded when its mask is 0 or shares a bit with the global mask. A free outside the
// scope is recorded too if the block's latest record is an allocation; otherwise the first block
// here would be counted as a leak.
TEST_F(PoolEventsTest, OutOfScopeOnlyTheReleaseOfARecordedAllocationIsRecorded) {
  igSetMemoryEventMask(0x1);
  void* inScope = pool_->mallocTracked(32, nullptr, nullptr, nullptr, 0, 0x1, 0);
  void* outOfScope = pool_->mallocTracked(32, nullptr, nullptr, nullptr, 0, 0x2, 0);
  EXPECT_EQ(tracker_->getCount(), 1) << "the allocation of another scope is not recorded";
  pool_->freeTracked(outOfScope, nullptr, nullptr, nullptr, 0, 0x2, 0);
  EXPECT_EQ(tracker_->getCount(), 1) << "its free finds no record of the block";
  // Freed with mask 0x2 on purpose: the scope alone would leave this event out, so the count can
  // rise only through the block's earlier record.
  pool_->freeTracked(inScope, nullptr, nullptr, nullptr, 0, 0x2, 0);
  EXPECT_EQ(tracker_->getCount(), 2) << "the block's latest record is an allocation";
  EXPECT_EQ(tracker_->getLeakCount(), 0);
  void* unmasked = pool_->mallocTracked(8, nullptr, nullptr, nullptr, 0, 0, 0);
  EXPECT_EQ(tracker_->getCount(), 3) << "mask 0 is always recorded";
  pool_->freeTracked(unmasked, nullptr, nullptr, nullptr, 0, 0, 0);
}

TEST_F(PoolEventsTest, WithoutATrackerTheTrackedOperationsArePlain) {
  pool_->setEventTracker(nullptr);
  EXPECT_EQ(pool_->getEventTracker(), nullptr);
  // The one reference left is the fixture's, so the tracker can still be read after the pool has
  // dropped it.
  EXPECT_EQ(tracker_->getRefCount(), 1) << "the pool let go of it";
  void* block = pool_->mallocTracked(16, nullptr, nullptr, nullptr, 0, 0, 0);
  ASSERT_NE(block, nullptr);
  pool_->freeTracked(block, nullptr, nullptr, nullptr, 0, 0, 0);
  EXPECT_EQ(tracker_->getCount(), 0);
}

// Such a tracker would live in the very memory whose events it records. The refusal keeps the
// earlier tracker and takes no reference, so the count stays 1.
TEST_F(PoolEventsTest, APoolRefusesATrackerMadeInItself) {
  igEventTracker* inside = igEventTracker::instantiateFromPool(pool_);
  ASSERT_NE(inside, nullptr);
  pool_->setEventTracker(inside);
  EXPECT_EQ(pool_->getEventTracker(), tracker_) << "unchanged";
  EXPECT_EQ(inside->getRefCount(), 1);
  // Released here, while the pool that holds its memory is still active; TearDown shuts that pool
  // down.
  inside->release();
}

}  // namespace
}  // namespace Gap::Core::testing
