// The context's handle pools: which handle comes first, growth, the live
// test, stale handles, and frees that must not hand a record out twice.
#include "engine/gfx/psp/HandlePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igReport.h"
#include "tests/engine/math/igMathTestCore.h"

namespace Gap::Gfx {
namespace {

// Exercises the handle pool through its free functions and checks the counters in the pool
// structure after each step. A handle is taken from the free list, names a record while it is
// live, and goes back on the list when freed; a later allocation may then hand the same record out
// under a different handle. For that reason tests that reuse a record compare handleIndex values,
// not handles. Each test creates its own pool from the default handle memory pool, which the
// fixture looks up once the Core is started, and destroys it at the end.
class HandlePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Math::testing::igStartMathTestCore();
    memoryPool = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleDefault);
  }
  Core::igMemoryPool* memoryPool = nullptr;
};

TEST_F(HandlePoolTest, AFreshPoolHandsOutItsHighestIndexFirstAndCapacityZeroCountsAsOne) {
  struct Case {
    int capacity, expectedCapacity, firstHandle;
  };
  // Capacities 0 and -3 are both raised to 1, so such a pool still hands out handle 0 before it
  // has to grow.
  for (const Case c : {Case{4, 4, 3}, Case{8, 8, 7}, Case{1, 1, 0}, Case{0, 1, 0}, Case{-3, 1, 0}}) {
    HandlePool* pool = createHandlePool(memoryPool, c.capacity, 32);
    ASSERT_NE(pool, nullptr) << c.capacity;
    EXPECT_EQ(pool->capacity, c.expectedCapacity);
    EXPECT_EQ(pool->freeListCapacity, c.expectedCapacity);
    EXPECT_EQ(pool->freeCount, c.expectedCapacity);
    ASSERT_NE(pool->name.getString(), nullptr);
    EXPECT_STREQ(pool->name.getString(), "");
    // Record storage starts on a 16-byte boundary; the growth test checks this again after the
    // records have been enlarged.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pool->records) % 16, 0u);
    EXPECT_EQ(allocateHandle(pool), c.firstHandle) << c.capacity;
    destroyHandlePool(pool);
  }
}

TEST_F(HandlePoolTest, AFullPoolGrowsByFourZeroedRecordsAndKeepsTheOldOnes) {
  HandlePool* pool = createHandlePool(memoryPool, 4, 24);
  ASSERT_NE(pool, nullptr);
  std::vector<int> handles;
  for (int i = 0; i < 4; ++i) {
    // Each record is marked with 100 plus its handle, so the check after growth shows both that
    // the contents survived and that they still sit at the same index.
    handles.push_back(allocateHandle(pool));
    *static_cast<int*>(handleRecord(pool, handles.back())) = 100 + handles.back();
  }
  EXPECT_EQ(handles, (std::vector<int>{3, 2, 1, 0}));
  // The fifth allocation finds the list empty and grows the pool from 4 to 8. The new indices 4 to
  // 7 go out highest first, so this one gets 7 and three stay free.
  EXPECT_EQ(allocateHandle(pool), 7);
  EXPECT_EQ(pool->capacity, 8);
  EXPECT_EQ(pool->freeCount, 3);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pool->records) % 16, 0u);
  for (int handle = 0; handle < 4; ++handle) EXPECT_EQ(*static_cast<int*>(handleRecord(pool, handle)), 100 + handle);
  const auto* fresh = static_cast<const unsigned char*>(handleRecord(pool, 7));
  for (int i = 0; i < 24; ++i) EXPECT_EQ(fresh[i], 0) << i;
  EXPECT_EQ(allocateHandle(pool), 6);
  destroyHandlePool(pool);
}

// Growth frees four handles at once, more than the single slot this free list was created with, so
// the list has to be enlarged along with the records. Capacity goes from 1 to 5, and the new
// handles come out as 4, 3, 2, 1.
TEST_F(HandlePoolTest, APoolOfOneGrowsItsFreeListToFourSlots) {
  HandlePool* pool = createHandlePool(memoryPool, 1, 16);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(allocateHandle(pool), 0);
  EXPECT_EQ(allocateHandle(pool), 4);
  EXPECT_EQ(pool->freeListCapacity, 4);
  EXPECT_EQ(pool->capacity, 5);
  for (int expected : {3, 2, 1}) EXPECT_EQ(allocateHandle(pool), expected);
  destroyHandlePool(pool);
}

TEST_F(HandlePoolTest, LiveHandlesAreInRangeAndNotFree) {
  HandlePool* pool = createHandlePool(memoryPool, 4, 8);
  ASSERT_NE(pool, nullptr);
  const int handle = allocateHandle(pool);
  EXPECT_TRUE(isLiveHandle(pool, handle));
  // Handle 3 was taken, so 0 to 2 are in range but free, 4 is the first value past the end, and -1
  // is what a failed allocation answers.
  for (int other : {-1, 0, 1, 2, 4, 1000}) {
    EXPECT_FALSE(isLiveHandle(pool, other)) << other;
    EXPECT_EQ(handleRecord(pool, other), nullptr) << other;
  }
  EXPECT_FALSE(isLiveHandle(nullptr, 0));
  EXPECT_EQ(allocateHandle(nullptr), -1);
  freeHandle(pool, handle);
  EXPECT_FALSE(isLiveHandle(pool, handle));
  EXPECT_EQ(handleIndex(allocateHandle(pool)), handle);
  destroyHandlePool(pool);
}

// A handle given back is stale: refused with a warning, also once its
// record is handed out again under a new handle, which alone names it.
TEST_F(HandlePoolTest, AHandleGivenBackIsStaleAndItsRecordComesBackUnderANewHandle) {
  // Static, because the report handler is passed as a lambda without captures and could not reach
  // an ordinary local variable.
  static int warnings;
  warnings = 0;
  Core::igSetReportHandler([](int level, const char*) {
    warnings += level == Core::kWarning;
    return 0;
  });
  HandlePool* pool = createHandlePool(memoryPool, 2, 8);
  ASSERT_NE(pool, nullptr);
  const int old = allocateHandle(pool);
  EXPECT_EQ(old, 1);  // a record's first handle is its index
  freeHandle(pool, old);
  EXPECT_TRUE(isStaleHandle(pool, old));
  const int reused = allocateHandle(pool);
  EXPECT_EQ(handleIndex(reused), handleIndex(old));
  EXPECT_NE(reused, old);
  // A reissued handle stays positive, so it cannot be mistaken for the -1 that means none.
  EXPECT_GT(reused, 0);
  EXPECT_TRUE(isLiveHandle(pool, reused));
  EXPECT_EQ(liveHandleAt(pool, handleIndex(old)), reused);
  EXPECT_EQ(liveHandleAt(pool, 0), -1);
  EXPECT_FALSE(isLiveHandle(pool, old));
  EXPECT_TRUE(isStaleHandle(pool, old));
  EXPECT_EQ(handleRecord(pool, old), nullptr);
  EXPECT_NE(handleRecord(pool, reused), nullptr);

  // The stale handle gives nothing back; the new one is still live.
  EXPECT_EQ(warnings, 0);
  freeHandle(pool, old);
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(isLiveHandle(pool, reused));
  // Only record 0 is free here. Had the stale free been accepted, the count would be 2 and the
  // record still in use could be handed out again.
  EXPECT_EQ(pool->freeCount, 1);
  EXPECT_TRUE(reportStaleHandle(pool, old, "test"));
  EXPECT_EQ(warnings, 2);
  // None and handles outside the pool are not stale, and go unreported.
  for (int other : {-1, 2, 0x20002, reused}) {
    EXPECT_FALSE(isStaleHandle(pool, other)) << other;
    EXPECT_FALSE(reportStaleHandle(pool, other, "test")) << other;
  }
  EXPECT_EQ(warnings, 2);
  freeHandle(pool, reused);
  EXPECT_EQ(pool->freeCount, 2);
  // The counting handler is taken out again, so that it does not outlive this test.
  Core::igSetReportHandler(nullptr);
  destroyHandlePool(pool);
}

// Freeing a handle twice, or one out of range, must not put it on the free
// list again: two later allocations would otherwise share one record.
TEST_F(HandlePoolTest, FreesOfFreeOrOutOfRangeHandlesAreIgnored) {
  HandlePool* pool = createHandlePool(memoryPool, 2, 8);
  ASSERT_NE(pool, nullptr);
  const int a = allocateHandle(pool);
  const int b = allocateHandle(pool);
  freeHandle(pool, a);
  freeHandle(pool, a);
  freeHandle(pool, -1);
  freeHandle(pool, 2);
  freeHandle(pool, 70000);
  // Both records were taken, so the count was 0; of the five frees only the first one counts.
  EXPECT_EQ(pool->freeCount, 1);
  EXPECT_EQ(handleIndex(allocateHandle(pool)), a);
  // The list is empty again, so this allocation must grow the pool. A doubled entry would show up
  // here as a second handle for a's record.
  const int grown = allocateHandle(pool);
  EXPECT_NE(handleIndex(grown), a);
  EXPECT_NE(handleIndex(grown), b);
  freeHandle(nullptr, 0);
  destroyHandlePool(pool);
}

TEST_F(HandlePoolTest, FreeingMoreHandlesThanTheFreeListHoldsGrowsItByEight) {
  HandlePool* pool = createHandlePool(memoryPool, 4, 8);
  ASSERT_NE(pool, nullptr);
  std::vector<int> handles;
  for (int i = 0; i < 12; ++i) handles.push_back(allocateHandle(pool));
  EXPECT_EQ(pool->capacity, 12);
  // The pool grew twice, from 4 to 8 to 12, but no more than four handles were free at any moment,
  // so four list slots were enough. The fifth free below is the first to need more, and eight
  // added slots then hold all twelve.
  EXPECT_EQ(pool->freeListCapacity, 4);
  for (int handle : handles) freeHandle(pool, handle);
  EXPECT_EQ(pool->freeCount, 12);
  EXPECT_EQ(pool->freeListCapacity, 12);
  // The list works as a stack: the handle freed last is handed out first.
  for (int i = 11; i >= 0; --i) EXPECT_EQ(handleIndex(allocateHandle(pool)), handles[i]);
  destroyHandlePool(pool);
}

TEST_F(HandlePoolTest, APoolAtTheLargestHandleCannotGrow) {
  // The highest index is 0xFFFE. A record size of 0 keeps the test about handle numbers and not
  // about storage.
  HandlePool* pool = createHandlePool(memoryPool, 0xFFFF, 0);
  ASSERT_NE(pool, nullptr);
  for (int i = 0; i < 0xFFFF; ++i) ASSERT_EQ(allocateHandle(pool), 0xFFFE - i);
  EXPECT_EQ(allocateHandle(pool), -1);
  EXPECT_EQ(pool->capacity, 0xFFFF);
  destroyHandlePool(pool);
  // The limit also holds at creation: one record more than 0xFFFF is refused with null.
  EXPECT_EQ(createHandlePool(memoryPool, 0x10000, 4), nullptr);
}

TEST_F(HandlePoolTest, DestroyCallsTheKindsDestroyForEveryLiveHandleFromTheHighest) {
  HandlePool* pool = createHandlePool(memoryPool, 6, 8);
  ASSERT_NE(pool, nullptr);
  for (int i = 0; i < 5; ++i) allocateHandle(pool);  // 5, 4, 3, 2, 1
  freeHandle(pool, 3);
  // The destroy callback receives only an owner pointer and a handle, so the pool it must free
  // into travels with the list of handles seen.
  struct Seen {
    HandlePool* pool;
    std::vector<int> handles;
  } seen{pool, {}};
  // The kind's destroy usually frees the handle itself.
  destroyHandlePool(
      pool,
      [](void* owner, int handle) {
        auto* s = static_cast<Seen*>(owner);
        s->handles.push_back(handle);
        freeHandle(s->pool, handle);
      },
      &seen);
  // Index 0 was never allocated and 3 was already freed, so neither is reported. The walk must go
  // on correctly although the callback changes the free list under it.
  EXPECT_EQ(seen.handles, (std::vector<int>{5, 4, 2, 1}));
  destroyHandlePool(nullptr);
}

}  // namespace
}  // namespace Gap::Gfx
