/*
 * Checks a pool that hands out blocks from one caller-supplied memory range and keeps its
 * bookkeeping outside that range, as a list of 32-bit descriptors. Each test builds an active
 * 1024-byte pool through the fixture, allocates or frees, then compares the whole list with the
 * expected one. The list is in address order, so it shows sizes, positions and merges at once.
 * Where a block lands follows from the placement cost, which several tests work out by hand.
 */
#include "engine/core/memory/igBlockMemoryPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/memory/igMemoryDescriptorList.h"
#include "engine/core/memory/igMemoryMap.h"
#include "tests/engine/core/memory/igPoolKindTestSupport.h"

namespace Gap::Core {
namespace {

using testing::igAlignedBuffer;

// ORed onto a size in the expected lists: kUsed | 100 is an allocated block of 100 bytes, a bare
// 924 a free one.
constexpr uint32_t kUsed = igMemoryDescriptorList::kInUse;

// Pools and their memory are made per test; raw() and at() refer to the buffer of the latest
// makeBlockPool() call, so call that first.
class BlockMemoryPoolTest : public testing::igPoolKindTest {
 protected:
  // Alignment and memory are set before activate(), which turns the range into the first free
  // descriptor.
  igBlockMemoryPool* makeBlockPool(unsigned int size = 1024, unsigned int alignment = 16) {
    _buffers.push_back(std::make_unique<igAlignedBuffer>(size));
    igBlockMemoryPool* pool = makePool<igBlockMemoryPool>("VRAM");
    pool->setAlignment(alignment);
    pool->setRawMemoryForPool(_buffers.back()->data(), size, false);
    pool->activate();
    return pool;
  }
  uintptr_t raw() const { return _buffers.back()->address(); }
  void* at(uintptr_t offset) const { return reinterpret_cast<void*>(raw() + offset); }
  // Copies the list for comparison. A block's offset is the sum of the sizes before it, flags left
  // out: in {kUsed | 16, 944, kUsed | 32, 32} the third block starts at 16 + 944 = 960.
  static std::vector<uint32_t> descriptors(igBlockMemoryPool* pool) {
    std::vector<uint32_t> result;
    for (int i = 0; i < pool->_descriptors->getCount(); ++i) result.push_back(pool->_descriptors->get(i));
    return result;
  }

  // Keeps earlier buffers alive when a test makes several pools, since each pool works directly in
  // its buffer.
  std::vector<std::unique_ptr<igAlignedBuffer>> _buffers;
};

TEST_F(BlockMemoryPoolTest, ActivationCoversTheRangeWithOneFreeBlock) {
  igBlockMemoryPool* pool = makeBlockPool();
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{1024}));
  pool->activate();  // already active: no second descriptor
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{1024}));
  EXPECT_EQ(pool->getLargestAvailable(), 1024u);
  EXPECT_EQ(pool->getAvailable(), 1024u);
  EXPECT_EQ(pool->getNetAllocated(), 0u);
  // The descriptors live in the pool that holds the pool object.
  EXPECT_EQ(_tables.bootstrap->getSize(pool->_descriptors->_data), 4u * 4);
}

TEST_F(BlockMemoryPoolTest, FirstBlockGoesToTheCheaperFrontPlacement) {
  igBlockMemoryPool* pool = makeBlockPool();
  // Front: 1024² − 924² = 194800; back at offset 912: 1024² − 12² − 912² = 216688.
  EXPECT_EQ(igBlockMemoryPool::placementCost(1024, 100, 0), 194800u);
  // The arguments are free size r, block size b and alignment slack c; the cost is r² − (r − b −
  // c)² − c². The lower cost wins, which favours leaving one large remainder over two pieces.
  EXPECT_EQ(igBlockMemoryPool::placementCost(1024, 100, 12), 216688u);
  EXPECT_EQ(pool->malloc(100), at(0));
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{kUsed | 100, 924}));
  EXPECT_EQ(pool->getNetAllocated(), 100u);
  EXPECT_EQ(pool->getNetAllocatedWithOverhead(), 104u);
  EXPECT_EQ(pool->_localNetAllocated, 100u);
  EXPECT_EQ(pool->_localAllocationCount, 1u);
}

TEST_F(BlockMemoryPoolTest, PlacementCostWrapsAsUnsigned32Bit) {
  struct Case {
    unsigned int r, b, c, cost;
  } cases[] = {
      {100, 100, 0, 10000},                   // an exact fit costs b·b
      {0x20000, 0x10000, 0, 0},               // 2^34 − 2^32 wraps to 0
      {0x10000, 16, 0x10000 - 16, 0x1FFF00u},  // 2^32 − (2^16 − 16)², modulo 2^32
  };
  // In the last case r² is 2^32 and wraps to 0, but the subtraction wraps back, so the cost is
  // still the exact 2097152 − 256 = 0x1FFF00.
  for (const Case& c : cases) EXPECT_EQ(igBlockMemoryPool::placementCost(c.r, c.b, c.c), c.cost) << c.r;
}

TEST_F(BlockMemoryPoolTest, BackPlacementWinsWhenItLeavesLessSlack) {
  igBlockMemoryPool* pool = makeBlockPool(1024, 16);
  ASSERT_EQ(pool->malloc(16), at(0));
  // Free block at 16 of 1008 bytes; 64-aligned 32 bytes: front at 64 (slack
  // 48 before), back at 960 (32 after): the back costs less.
  EXPECT_LT(igBlockMemoryPool::placementCost(1008, 32, 32), igBlockMemoryPool::placementCost(1008, 32, 48));
  // By the formula the back costs 1008² − 944² − 32² = 123904, the front 1008² − 928² − 48² =
  // 152576.
  EXPECT_EQ(pool->mallocAligned(32, 64), at(960));
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{kUsed | 16, 944, kUsed | 32, 32}));
  // An exact fit beats every split.
  EXPECT_EQ(pool->malloc(32), at(992));
  // The exact fit costs 32² = 1024, while splitting the 944 bytes would cost 944² − 912² = 59392.
  // No descriptor is added; the last one just gains the flag.
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{kUsed | 16, 944, kUsed | 32, kUsed | 32}));
}

TEST_F(BlockMemoryPoolTest, FreedNeighboursMergeInEitherOrder) {
  for (bool firstFirst : {true, false}) {
    SCOPED_TRACE(firstFirst);
    // Alignment 4 lets 100-byte blocks sit back to back; with 16, slack would show up as extra
    // free descriptors. Front and back then cost the same, and the list below shows that a tie
    // goes to the front.
    igBlockMemoryPool* pool = makeBlockPool(1024, 4);
    void* a = pool->malloc(100);
    void* b = pool->malloc(100);
    void* c = pool->malloc(100);
    EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{kUsed | 100, kUsed | 100, kUsed | 100, 724}));
    // With a freed first, the second free has to merge with the block before it; with b first,
    // with the block after it.
    pool->free(firstFirst ? a : b);
    pool->free(firstFirst ? b : a);
    EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{200, kUsed | 100, 724}));
    // Here both neighbours are free, so three descriptors become one: 200 + 100 + 724 = 1024.
    pool->free(c);
    EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{1024}));
    EXPECT_EQ(pool->_localNetAllocated, 0u);
    EXPECT_EQ(pool->_localFreeCount, 3u);
  }
}

TEST_F(BlockMemoryPoolTest, OnlyTheStartOfABlockInUseCanBeFreed) {
  igBlockMemoryPool* pool = makeBlockPool();
  auto* block = static_cast<char*>(pool->malloc(100));
  const std::vector<uint32_t> before = descriptors(pool);
  int local = 0;
  // In turn: inside a used block, a free block, outside the range, and one past its end.
  void* addresses[] = {block + 4, at(100) /* start of the free block */, &local, at(1024)};
  for (void* address : addresses) {
    pool->free(address);
    // The size is not zero, so nullptr means the address was refused, not that a block was freed.
    EXPECT_EQ(pool->realloc(address, 8), nullptr);
    EXPECT_EQ(descriptors(pool), before);
  }
  pool->free(block);
  pool->free(block);  // the second free finds a free block: nothing happens
  // Refused calls leave the counter alone, so just the one valid free is counted.
  EXPECT_EQ(pool->_localFreeCount, 1u);
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{1024}));
}

TEST_F(BlockMemoryPoolTest, ContainsAndGetSizeAnswerForBlockStartsOnly) {
  igBlockMemoryPool* pool = makeBlockPool();
  auto* block = static_cast<char*>(pool->malloc(100));
  struct Case {
    void* address;
    bool contained;
    unsigned int size;
  } cases[] = {{block, true, 100}, {at(100), true, 924}, {block + 1, false, 0}, {at(1024), false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(c.address) - raw());
    EXPECT_EQ(pool->contains(c.address), c.contained);
    EXPECT_EQ(pool->getSize(c.address), c.size);
  }
}

TEST_F(BlockMemoryPoolTest, ReallocGrowsInPlaceAndKeepsContent) {
  igBlockMemoryPool* pool = makeBlockPool();
  auto* block = static_cast<char*>(pool->malloc(100));
  std::memcpy(block, "video memory", 13);
  // The block's own 100 bytes count as free space for the new placement: they join the 924 behind
  // them, and offset 0 is again the cheapest place.
  EXPECT_EQ(pool->realloc(block, 200), block);
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{kUsed | 200, 824}));
  EXPECT_STREQ(block, "video memory");
  EXPECT_EQ(pool->realloc(block, 50), block);
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{kUsed | 50, 974}));
  EXPECT_STREQ(block, "video memory");
}

TEST_F(BlockMemoryPoolTest, ReallocMovesOverlappingContent) {
  igBlockMemoryPool* pool = makeBlockPool();
  void* front = pool->malloc(16);
  auto* block = static_cast<unsigned char*>(pool->malloc(48));
  ASSERT_EQ(block, at(16));
  // Fills the rest of the range, so the larger block can go nowhere but the front.
  void* tail = pool->malloc(960);
  ASSERT_EQ(tail, at(64));
  for (int i = 0; i < 48; ++i) block[i] = static_cast<unsigned char>(i);
  pool->free(front);
  // Released, the block merges with the free 16 bytes in front: 64 bytes
  // from 0, where 60 bytes go to the front.
  auto* moved = static_cast<unsigned char*>(pool->realloc(block, 60));
  ASSERT_EQ(moved, at(0));
  // The content moves from 16–63 to 0–47, so source and target share 32 bytes; distinct values
  // would reveal bytes overwritten before they were copied.
  for (int i = 0; i < 48; ++i) EXPECT_EQ(moved[i], i);
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{kUsed | 60, 4, kUsed | 960}));
}

TEST_F(BlockMemoryPoolTest, FailedRequestsLeaveEverythingInPlace) {
  igBlockMemoryPool* pool = makeBlockPool();
  auto* block = static_cast<char*>(pool->malloc(100));
  std::memcpy(block, "stays", 6);
  void* other = pool->malloc(100);
  const std::vector<uint32_t> before = descriptors(pool);
  const unsigned int allocated = pool->_localNetAllocated;
  // 1024 − 200 leaves 824 bytes free in total, so 825 cannot fit.
  EXPECT_EQ(pool->malloc(825), nullptr);
  // Even with its own 100 bytes given back there are at most 924, so the block must end up as it
  // was, content included.
  EXPECT_EQ(pool->realloc(block, 1000), nullptr);
  EXPECT_EQ(pool->mallocAligned(0x80000000u, 16), nullptr);
  EXPECT_EQ(pool->calloc(0x10000, 0x10001), nullptr);  // count × size overflows 32 bits
  EXPECT_EQ(descriptors(pool), before);
  EXPECT_EQ(pool->_localNetAllocated, allocated);
  EXPECT_STREQ(block, "stays");
  EXPECT_EQ(pool->getSize(other), 100u);
}

TEST_F(BlockMemoryPoolTest, ZeroSizeFreesOnRealloc) {
  igBlockMemoryPool* pool = makeBlockPool();
  void* block = pool->malloc(100);
  EXPECT_EQ(pool->malloc(0), nullptr);
  // This nullptr goes with a freed block, whereas a failed realloc returns nullptr and keeps the
  // block.
  EXPECT_EQ(pool->realloc(block, 0), nullptr);
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{1024}));
}

TEST_F(BlockMemoryPoolTest, CallocZeroesTheBlock) {
  igBlockMemoryPool* pool = makeBlockPool();
  // Makes stale content visible. Filling the whole range does not disturb the pool, as its
  // descriptors lie elsewhere.
  std::memset(_buffers.back()->data(), 0xAB, 1024);
  auto* block = static_cast<unsigned char*>(pool->calloc(5, 7));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 35; ++i) EXPECT_EQ(block[i], 0);
  // Just the requested 5 × 7 = 35 bytes are cleared, with no rounding up to the alignment of 16.
  EXPECT_EQ(block[35], 0xAB);
}

TEST_F(BlockMemoryPoolTest, MallocMultipleIsAllOrNothing) {
  igBlockMemoryPool* pool = makeBlockPool();
  const unsigned int sizes[] = {100, 200, 900};
  void* out[3] = {};
  // 1 means failure, 0 success. The first two sizes would fit, but 900 more exceed 1024, so
  // nothing may stay allocated.
  EXPECT_EQ(pool->mallocMultiple(3, sizes, out), 1);
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{1024}));
  for (void* block : out) EXPECT_EQ(block, nullptr);
  const unsigned int fitting[] = {100, 200, 300};
  const unsigned int alignments[] = {16, 64, 256};
  ASSERT_EQ(pool->mallocMultipleAligned(3, fitting, out, alignments), 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(out[i]) % alignments[i], 0u) << i;
    EXPECT_EQ(pool->getSize(out[i]), fitting[i]) << i;
  }
  pool->freeMultiple(3, out);
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{1024}));
}

TEST_F(BlockMemoryPoolTest, ResetReturnsToOneFreeBlock) {
  igBlockMemoryPool* pool = makeBlockPool();
  pool->malloc(100);
  pool->malloc(300);
  // The result is the full 1024 bytes, not the 400 that were allocated.
  EXPECT_EQ(pool->reset(), 1024u);
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{1024}));
  pool->deactivate();
  EXPECT_TRUE(descriptors(pool).empty());
  EXPECT_EQ(pool->malloc(8), nullptr);
  // The pool still knows its range after deactivate(), so activating again needs no new
  // setRawMemoryForPool().
  pool->activate();
  EXPECT_EQ(descriptors(pool), (std::vector<uint32_t>{1024}));
}

TEST_F(BlockMemoryPoolTest, MemoryMapEntryWhileActive) {
  igBlockMemoryPool* pool = makeBlockPool();
  igMemoryMap map(nullptr, 4);
  pool->addToMemoryMap(&map);
  ASSERT_EQ(map.getCount(), 1);
  EXPECT_EQ(map.getEntry(0)->start, raw());
  EXPECT_EQ(map.getEntry(0)->size, 1024u);
  // The annotation carries the class name; the name given at creation is in poolName.
  EXPECT_STREQ(map.getEntry(0)->annotation, "Pool igBlockMemoryPool");
  EXPECT_STREQ(map.getEntry(0)->poolName, "VRAM");
}

}  // namespace
}  // namespace Gap::Core
