/*
 * Checks igStackMemoryPool to the byte on small aligned buffers. Blocks grow up from the start of
 * the range with _stackPtr as their top, while one 32-bit record per block grows down from the end
 * with _nextInt as the next slot. A record holds the padding before its block plus the block's
 * size, and gets its top bit set when the block is freed below a live one. Freeing the newest
 * block pops it and the marked blocks directly beneath it. The fixture's makeStack() sets up a
 * pool, and expected addresses are counted from start().
 */
#include "engine/core/memory/igStackMemoryPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/core/memory/igPoolKindTestSupport.h"

namespace Gap::Core {
namespace {

using testing::igAlignedBuffer;
using testing::igReportLog;

// The buffers start on a 64-byte boundary unless a misalignment is asked for, so paddings follow
// from offsets alone: a top at offset 1 needs 7 bytes to reach a multiple of 8 and 15 to reach a
// multiple of 16.
class StackMemoryPoolTest : public testing::igPoolKindTest {
 protected:
  // The memory has to be set before activate(): a pool without raw memory stays inactive, and one
  // with memory that was not activated hands out nothing.
  igStackMemoryPool* makeStack(unsigned int size, unsigned int misalign = 0) {
    _buffers.push_back(std::make_unique<igAlignedBuffer>(size, misalign));
    igStackMemoryPool* pool = makePool<igStackMemoryPool>("Stack");
    pool->setRawMemoryForPool(_buffers.back()->data(), size, false);
    pool->activate();
    return pool;
  }
  // The range of the pool made last.
  uintptr_t start() const { return _buffers.back()->address(); }
  // Copies the bytes instead of reading through a cast pointer, so the address needs no particular
  // alignment or type.
  unsigned int recordAt(uintptr_t address) const {
    unsigned int record;
    std::memcpy(&record, reinterpret_cast<void*>(address), sizeof record);
    return record;
  }

  // Holds the ranges behind the pools. Since start() looks at the last entry, a test that makes
  // another stack can no longer reach the earlier range through it.
  std::vector<std::unique_ptr<igAlignedBuffer>> _buffers;
};

TEST_F(StackMemoryPoolTest, BlocksGrowUpAndRecordsGrowDown) {
  igStackMemoryPool* pool = makeStack(64);
  const uintptr_t end = start() + 64;
  EXPECT_EQ(pool->_stackPtr, start());
  EXPECT_EQ(pool->_nextInt, end - 4);

  EXPECT_EQ(reinterpret_cast<uintptr_t>(pool->malloc(10)), start());
  EXPECT_EQ(pool->_stackPtr, start() + 10);
  EXPECT_EQ(recordAt(end - 4), 10u);
  EXPECT_EQ(pool->_nextInt, end - 8);

  // The top at offset 10 is rounded up to 16, so the second record becomes 6 + 1 = 7 and the top
  // moves to 17.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pool->malloc(1)), start() + 16);  // padding 6
  EXPECT_EQ(recordAt(end - 8), 7u);
  EXPECT_EQ(pool->_nextInt, end - 12);
  EXPECT_EQ(pool->getNetAllocated(), 17u);
  // The room is the gap between the top and the next record slot, here 52 - 17 = 35 bytes.
  EXPECT_EQ(pool->getAvailable(), static_cast<unsigned int>(end - 12 - (start() + 17)));
  EXPECT_EQ(pool->getNetAllocatedWithOverhead(), 64u - pool->getLargestAvailable());
  pool->activate();  // already active: the blocks stay
  EXPECT_EQ(pool->_stackPtr, start() + 17);
}

// Of the calls made here, plain malloc() refuses a size of zero, while the aligned and the zeroing
// forms hand out a block of one byte.
TEST_F(StackMemoryPoolTest, ZeroSizes) {
  igStackMemoryPool* pool = makeStack(64);
  EXPECT_EQ(pool->malloc(0), nullptr);
  void* block = pool->mallocAligned(0, 4);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(pool->getSize(block), 1u);
  void* zeroed = pool->calloc(0, 8);
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(pool->getSize(zeroed), 1u);
}

// The pool's own alignment of 8 is the lower limit, so a request for 4 still gets a multiple of 8.
// The 3 bytes taken first put the top off these boundaries, so that the alignment has work to do.
TEST_F(StackMemoryPoolTest, AlignedRequestsUseTheLargerAlignment) {
  igStackMemoryPool* pool = makeStack(256);
  ASSERT_NE(pool->malloc(3), nullptr);
  struct Case {
    unsigned int alignment;
    unsigned int expectedMultiple;
  } cases[] = {{4, 8}, {8, 8}, {32, 32}, {64, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    void* block = pool->mallocAligned(5, c.alignment);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.expectedMultiple, 0u);
    EXPECT_EQ(pool->getSize(block), 5u);
  }
}

TEST_F(StackMemoryPoolTest, FreeingTheOlderBlockFirstPopsBothLater) {
  igStackMemoryPool* pool = makeStack(64);
  void* older = pool->malloc(10);
  void* newer = pool->malloc(8);
  // Two records have been written, so _nextInt stands two slots below the first one, and adding 8
  // gives the slot of the older block.
  const unsigned int firstSlot = pool->_nextInt + 8;
  pool->free(older);
  EXPECT_EQ(pool->_stackPtr, start() + 24);  // only marked
  EXPECT_EQ(recordAt(firstSlot), 0x80000000u | 10u);
  // This drops 6 + 8 bytes from the top at 24, meets the marked record of 10 and drops that as
  // well, which brings both ends back to where they began.
  pool->free(newer);
  EXPECT_EQ(pool->_stackPtr, start());
  EXPECT_EQ(pool->_nextInt, firstSlot);
  EXPECT_EQ(pool->getNetAllocated(), 0u);
}

// Blocks of 8 need no padding, so the tops are 8, 16 and 24. Popping has to end at the first
// unmarked record, or the bytes of the live block would be handed out again.
TEST_F(StackMemoryPoolTest, FreeOfTheNewestKeepsLiveBlocksBelow) {
  igStackMemoryPool* pool = makeStack(128);
  void* a = pool->malloc(8);
  void* b = pool->malloc(8);
  void* c = pool->malloc(8);
  pool->free(b);
  pool->free(c);  // pops c and the marked b, stops at the live a
  EXPECT_EQ(pool->_stackPtr, start() + 8);
  EXPECT_EQ(pool->getSize(a), 8u);
  pool->free(a);
  EXPECT_EQ(pool->_stackPtr, start());
}

TEST_F(StackMemoryPoolTest, FreeOfAddressesOutsideLiveBlocksChangesNothing) {
  igStackMemoryPool* pool = makeStack(64);
  void* block = pool->malloc(10);
  const unsigned int stackPtr = pool->_stackPtr;
  const unsigned int nextInt = pool->_nextInt;
  int outside = 0;
  // Besides null and a variable on the test's own stack, these are an offset above the top at 10
  // and offset 60, which holds the block's own record.
  void* addresses[] = {nullptr, &outside, reinterpret_cast<void*>(start() + 20),
                       reinterpret_cast<void*>(start() + 60)};
  for (void* address : addresses) {
    pool->free(address);
    EXPECT_EQ(pool->_stackPtr, stackPtr);
    EXPECT_EQ(pool->_nextInt, nextInt);
  }
  EXPECT_EQ(pool->getSize(block), 10u);
}

TEST_F(StackMemoryPoolTest, GetSizeCountsToTheEndOfTheHoldingBlock) {
  igStackMemoryPool* pool = makeStack(128);
  auto* first = static_cast<unsigned char*>(pool->malloc(10));
  auto* second = static_cast<unsigned char*>(pool->malloc(20));  // padding 6
  // The first block covers offsets 0 to 10 and the second record 10 to 36, padding included. An
  // address in that padding therefore counts to the end of the second block: 36 - 12 = 24. The top
  // itself and an address below the range give 0.
  struct Case {
    void* address;
    unsigned int size;
  } cases[] = {{first, 10}, {first + 4, 6}, {first + 9, 1}, {first + 12, 24} /* padding of the second */, {second, 20}, {second + 19, 1}, {second + 20, 0},
               {first - 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(c.address) - start());
    EXPECT_EQ(pool->getSize(c.address), c.size);
  }
}

TEST_F(StackMemoryPoolTest, RequestsBeyondTheRoomFailWithTheOperationNamed) {
  struct Case {
    const char* operation;
    void* (*allocate)(igStackMemoryPool*);
  } cases[] = {
      {"malloc()", [](igStackMemoryPool* p) { return p->malloc(100); }},
      {"mallocAligned()", [](igStackMemoryPool* p) { return p->mallocAligned(100, 16); }},
      {"calloc()", [](igStackMemoryPool* p) { return p->calloc(10, 10); }},
      {"callocAligned()", [](igStackMemoryPool* p) { return p->callocAligned(10, 10, 16); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // A new log in each round starts from an empty list, because the destructor clears the shared
    // entries; otherwise the count of one report would fail from the second round on.
    igReportLog log;
    igStackMemoryPool* pool = makeStack(64);
    ASSERT_NE(pool->malloc(1), nullptr);  // the next top needs 7 (or 15) bytes of padding
    const unsigned int stackPtr = pool->_stackPtr;
    // One byte is in use and the next record slot is at offset 56, which leaves 55 bytes.
    const int available = static_cast<int>(pool->_nextInt - pool->_stackPtr);
    // The reported size includes the padding: 107 for the forms that use the pool's 8 and 115 for
    // those that ask for 16.
    const unsigned int padding = std::string(c.operation).find("Aligned") != std::string::npos ? 15 : 7;
    EXPECT_EQ(c.allocate(pool), nullptr);
    EXPECT_EQ(pool->_stackPtr, stackPtr);
    ASSERT_EQ(igReportLog::entries().size(), 1u);
    EXPECT_EQ(igReportLog::entries()[0].first, kError);
    EXPECT_EQ(igReportLog::entries()[0].second,
              std::string("igStackMemoryPool: Allocation via ") + c.operation +
                  " failed because there is not enough remaining free space.  Allocation of size " +
                  std::to_string(100 + padding) + " requested, " + std::to_string(available) + " available.");
  }
}

TEST_F(StackMemoryPoolTest, MessagesFollowTheMessageLevel) {
  igReportLog log;
  igStackMemoryPool* pool = makeStack(64);
  // The level silences the report only; the request still fails.
  pool->_messageLevel = igMemoryPool::kNoMessages;
  EXPECT_EQ(pool->malloc(1000), nullptr);
  EXPECT_TRUE(igReportLog::entries().empty());
}

TEST_F(StackMemoryPoolTest, HugeRequestsCannotWrapIntoSmallOnes) {
  igReportLog log;
  igStackMemoryPool* pool = makeStack(64);
  ASSERT_NE(pool->malloc(1), nullptr);
  const unsigned int stackPtr = pool->_stackPtr;
  // With 7 bytes of padding added in 32 bits, 0xFFFFFFFF would wrap to 6 and 0xFFFFFFF9 to 0, and
  // both would seem to fit.
  EXPECT_EQ(pool->mallocAligned(0xFFFFFFFFu, 8), nullptr);
  EXPECT_EQ(pool->malloc(0xFFFFFFF9u), nullptr);
  EXPECT_EQ(pool->calloc(0x10000, 0x10001), nullptr);  // count × size overflows 32 bits
  // This product is exactly 2 to the power of 32, so a 32-bit result would be 0 and could pass for
  // an empty request.
  EXPECT_EQ(pool->callocAligned(0x10000, 0x10000, 8), nullptr);
  EXPECT_EQ(pool->_stackPtr, stackPtr);
}

TEST_F(StackMemoryPoolTest, CallocZeroesTheUserBytes) {
  igStackMemoryPool* pool = makeStack(128);
  // The bytes are made dirty so that the zeros can only come from calloc(). The fill also runs
  // over the record slots, so it has to happen before the first block exists.
  std::memset(_buffers.back()->data(), 0x5A, 128);
  auto* block = static_cast<unsigned char*>(pool->calloc(3, 5));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(block[i], 0) << i;
}

TEST_F(StackMemoryPoolTest, ReallocCopiesAndFreesTheOldBlock) {
  igStackMemoryPool* pool = makeStack(128);
  auto* old = static_cast<char*>(pool->malloc(6));
  std::memcpy(old, "stack", 6);
  auto* grown = static_cast<char*>(pool->realloc(old, 20));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "stack");
  EXPECT_EQ(pool->getSize(grown), 20u);
  const unsigned int firstSlot = reinterpret_cast<uintptr_t>(_buffers.back()->data()) + 124;
  EXPECT_EQ(recordAt(firstSlot) & 0x80000000u, 0x80000000u);  // the old block is marked freed
  // A size of zero frees the block. As it is the newest, it pops together with the old block
  // marked below it.
  EXPECT_EQ(pool->realloc(grown, 0), nullptr);
  EXPECT_EQ(pool->_stackPtr, start());  // both popped
  // With a null block realloc() behaves as malloc(), which is why a size of zero then gives null.
  void* fresh = pool->realloc(nullptr, 4);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(fresh), start());
  EXPECT_EQ(pool->realloc(nullptr, 0), nullptr);
}

TEST_F(StackMemoryPoolTest, FailedReallocKeepsTheOldBlockAndItsContent) {
  igReportLog log;
  igStackMemoryPool* pool = makeStack(64);
  auto* old = static_cast<char*>(pool->malloc(8));
  std::memcpy(old, "keep me", 8);
  const unsigned int stackPtr = pool->_stackPtr;
  const unsigned int nextInt = pool->_nextInt;
  // The old block may be given up only once the new one exists. 200 bytes cannot fit into 64, so
  // the caller keeps the old block with its record unmarked.
  EXPECT_EQ(pool->realloc(old, 200), nullptr);
  EXPECT_EQ(pool->reallocAligned(old, 200, 16), nullptr);
  EXPECT_EQ(pool->_stackPtr, stackPtr);
  EXPECT_EQ(pool->_nextInt, nextInt);
  EXPECT_EQ(recordAt(nextInt + 4), 8u);  // still live, not marked
  EXPECT_STREQ(old, "keep me");
}

TEST_F(StackMemoryPoolTest, MallocMultipleFitsWithExactPadding) {
  // 56 bytes: three blocks of 10 need 10 + 6 + 10 + 6 + 10 = 42 bytes and
  // 12 bytes of records; the worst case (3 × (8 + 3) more) would not fit.
  igStackMemoryPool* pool = makeStack(56);
  // The records take offsets 52, 48 and 44, just above the last block's end at 42. The next slot
  // would be at 40, below the top, so the pool is full.
  const unsigned int sizes[] = {10, 10, 10};
  void* out[3] = {};
  ASSERT_EQ(pool->mallocMultiple(3, sizes, out), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(out[0]), start());
  EXPECT_EQ(reinterpret_cast<uintptr_t>(out[1]), start() + 16);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(out[2]), start() + 32);
  EXPECT_EQ(pool->_stackPtr, start() + 42);
  EXPECT_EQ(pool->_nextInt, start() + 56 - 16);
  for (void* block : out) EXPECT_EQ(pool->getSize(block), 10u);
}

TEST_F(StackMemoryPoolTest, MallocMultipleThatDoesNotFitChangesNothing) {
  igStackMemoryPool* pool = makeStack(56);
  // The third block would end at 32 + 20 = 52, and three records take 12 more: 64 bytes against
  // 56. The group is refused as a whole, and the output entries start non-null to show that
  // failure clears them.
  const unsigned int sizes[] = {10, 10, 20};
  void* out[3] = {&out, &out, &out};
  EXPECT_EQ(pool->mallocMultiple(3, sizes, out), 1);
  for (void* block : out) EXPECT_EQ(block, nullptr);
  EXPECT_EQ(pool->_stackPtr, start());
  EXPECT_EQ(pool->_nextInt, start() + 52);
}

TEST_F(StackMemoryPoolTest, MallocMultipleAlignedUsesEachAlignment) {
  igStackMemoryPool* pool = makeStack(256);
  ASSERT_NE(pool->malloc(1), nullptr);
  const unsigned int sizes[] = {4, 4, 4};
  const unsigned int alignments[] = {16, 4, 64};
  void* out[3] = {};
  // From a top at 1 the first block goes to 16 and ends at 20, the second goes to 24 and ends at
  // 28, and the third skips to 64.
  ASSERT_EQ(pool->mallocMultipleAligned(3, sizes, out, alignments), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(out[0]), start() + 16);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(out[1]), start() + 24);  // the pool's 8 wins over 4
  EXPECT_EQ(reinterpret_cast<uintptr_t>(out[2]), start() + 64);
}

TEST_F(StackMemoryPoolTest, FreeMultiplePopsOrMarksTheWholeGroup) {
  igStackMemoryPool* pool = makeStack(256);
  void* base = pool->malloc(8);
  const unsigned int sizes[] = {8, 8, 8};
  void* group[3];
  ASSERT_EQ(pool->mallocMultiple(3, sizes, group), 0);
  void* top = pool->malloc(8);
  // The group lies at offsets 8 to 32 and the live block above it at 32 to 40, so the top has to
  // stay at 40.
  pool->freeMultiple(3, group);  // below a live block: only marked
  EXPECT_EQ(pool->_stackPtr, start() + 40);
  pool->free(top);  // pops the top and the marked group
  EXPECT_EQ(pool->_stackPtr, start() + 8);
  ASSERT_EQ(pool->mallocMultiple(3, sizes, group), 0);
  pool->freeMultiple(3, group);  // the newest blocks: popped at once
  EXPECT_EQ(pool->_stackPtr, start() + 8);
  EXPECT_EQ(pool->getSize(base), 8u);
}

TEST_F(StackMemoryPoolTest, WithoutActivationNothingIsHandedOut) {
  igReportLog log;
  igAlignedBuffer buffer(64);
  igStackMemoryPool* pool = makePool<igStackMemoryPool>();
  pool->activate();  // no raw memory: stays inactive
  EXPECT_FALSE(pool->_isActive);
  EXPECT_EQ(pool->malloc(8), nullptr);
  // Setting the memory does not activate the pool, so single and group requests fail alike until
  // activate() is called again.
  pool->setRawMemoryForPool(buffer.data(), 64, false);
  EXPECT_EQ(pool->malloc(8), nullptr);  // the top is still 0
  const unsigned int sizes[] = {4};
  void* out[1];
  EXPECT_EQ(pool->mallocMultiple(1, sizes, out), 1);
  EXPECT_EQ(pool->getNetAllocated(), 0u);
}

TEST_F(StackMemoryPoolTest, ResetDropsEveryBlock) {
  igStackMemoryPool* pool = makeStack(64);
  pool->malloc(10);
  pool->malloc(10);
  // The result is the size of the whole range. Of its 64 bytes 60 can be used, since the last 4
  // are kept for the next record.
  EXPECT_EQ(pool->reset(), 64u);
  EXPECT_EQ(pool->_stackPtr, start());
  EXPECT_EQ(pool->_nextInt, start() + 60);
  EXPECT_EQ(pool->getLargestAvailable(), 60u);
}

}  // namespace
}  // namespace Gap::Core
