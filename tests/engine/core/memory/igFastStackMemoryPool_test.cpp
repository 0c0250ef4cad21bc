/*
 * Exercises a pool that allocates by moving one top pointer, _stackPtr, up through a buffer the
 * test supplies. The fixture makes the buffer, hands it to the pool and activates it, in that
 * order, and the tests then compare returned addresses and the top with the buffer's start.
 * Allocation pads the top to the alignment and fails with null at the end of the range. Single
 * blocks are not taken back; reset returns the whole range at once.
 */
#include "engine/core/memory/igFastStackMemoryPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/memory/igMemoryMap.h"
#include "tests/engine/core/memory/igPoolKindTestSupport.h"

namespace Gap::Core {
namespace {

using testing::igAlignedBuffer;
using testing::igReportLog;

class FastStackMemoryPoolTest : public testing::igPoolKindTest {
 protected:
  // The raw memory has to be set before activate, since a pool without it stays inactive. The
  // buffer goes into _buffers so that it outlives this call, and start() refers to the one made
  // last.
  igFastStackMemoryPool* makeFastStack(unsigned int size) {
    _buffers.push_back(std::make_unique<igAlignedBuffer>(size));
    igFastStackMemoryPool* pool = makePool<igFastStackMemoryPool>("Fast");
    pool->setRawMemoryForPool(_buffers.back()->data(), size, false);
    pool->activate();
    return pool;
  }
  uintptr_t start() const { return _buffers.back()->address(); }

  std::vector<std::unique_ptr<igAlignedBuffer>> _buffers;
};

TEST_F(FastStackMemoryPoolTest, AllocationBumpsTheTopWithPadding) {
  igFastStackMemoryPool* pool = makeFastStack(64);
  // The cases share one pool and run in order, so each offset builds on the previous top: after
  // malloc(3) the top is 3, the next block starts at 8, and its single byte moves the top to 9.
  struct Case {
    void* (*allocate)(igFastStackMemoryPool*);
    uintptr_t offset;
    unsigned int top;
  } cases[] = {
      {[](igFastStackMemoryPool* p) { return p->malloc(3); }, 0, 3},
      {[](igFastStackMemoryPool* p) { return p->malloc(0); }, 8, 9},  // size 0 takes one byte
      {[](igFastStackMemoryPool* p) { return p->mallocAligned(4, 32); }, 32, 36},
      {[](igFastStackMemoryPool* p) { return p->mallocAligned(1, 2); }, 40, 41},  // the pool's 8 wins
      {[](igFastStackMemoryPool* p) { return p->calloc(0, 8); }, 48, 49},
      {[](igFastStackMemoryPool* p) { return p->calloc(8, 0); }, 56, 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(c.allocate(pool)), start() + c.offset);
    EXPECT_EQ(pool->_stackPtr, start() + c.top);
  }
  // Padding counts as allocated: the six requests take 3 + 1 + 4 + 1 + 1 + 1 = 11 bytes, yet the
  // top stands at 57. The 7 bytes reported as available ignore padding too; the next multiple of 8
  // is 64, so not even one byte could be had.
  EXPECT_EQ(pool->getNetAllocated(), 57u);
  EXPECT_EQ(pool->getNetAllocatedWithOverhead(), 57u);
  EXPECT_EQ(pool->getAvailable(), 7u);
  EXPECT_EQ(pool->getLargestAvailable(), 7u);
}

TEST_F(FastStackMemoryPoolTest, RequestsBeyondTheEndFailSilently) {
  igReportLog log;
  igFastStackMemoryPool* pool = makeFastStack(64);
  ASSERT_NE(pool->malloc(1), nullptr);
  EXPECT_EQ(pool->malloc(57), nullptr);  // 7 bytes of padding + 57 > 63
  EXPECT_NE(pool->malloc(56), nullptr);  // exactly to the end
  EXPECT_EQ(pool->malloc(1), nullptr);
  EXPECT_EQ(pool->malloc(0x80000000u), nullptr);
  EXPECT_EQ(pool->calloc(0x10000, 0x10001), nullptr);  // count × size overflows 32 bits
  // The block of 56 started at 8 and ended at 64. The refused requests neither moved the top nor
  // produced a report.
  EXPECT_EQ(pool->_stackPtr, start() + 64);
  EXPECT_TRUE(igReportLog::entries().empty());
}

TEST_F(FastStackMemoryPoolTest, CallocZeroesItsBytes) {
  igFastStackMemoryPool* pool = makeFastStack(64);
  // Filled after activation, which works because the top is kept in the pool object and not in the
  // buffer. The request is 4 × 3 = 12 bytes, so byte 12 must keep its 0x77.
  std::memset(_buffers.back()->data(), 0x77, 64);
  auto* block = static_cast<unsigned char*>(pool->callocAligned(4, 3, 16));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(block[i], 0);
  EXPECT_EQ(block[12], 0x77);
}

TEST_F(FastStackMemoryPoolTest, FreeDoesNothingAndResetTakesAllBack) {
  igFastStackMemoryPool* pool = makeFastStack(64);
  void* block = pool->malloc(16);
  void* blocks[] = {block};
  // Even the topmost block is not taken back: the top stays at 16 after both kinds of free, until
  // reset moves it to the start.
  pool->free(block);
  pool->freeMultiple(1, blocks);
  EXPECT_EQ(pool->_stackPtr, start() + 16);
  pool->reset();
  EXPECT_EQ(pool->_stackPtr, start());
}

TEST_F(FastStackMemoryPoolTest, ReallocOnlyAllocates) {
  igFastStackMemoryPool* pool = makeFastStack(64);
  auto* block = static_cast<char*>(pool->realloc(nullptr, 8));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block), start());
  std::memcpy(block, "fast", 5);
  // There is room for 16 more bytes, so null here is a refusal to resize and not a lack of space.
  // The old block stays valid with its contents, and the top does not move. Given null, both forms
  // simply allocate.
  EXPECT_EQ(pool->realloc(block, 16), nullptr);
  EXPECT_EQ(pool->reallocAligned(block, 16, 16), nullptr);
  EXPECT_STREQ(block, "fast");
  EXPECT_EQ(pool->_stackPtr, start() + 8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pool->reallocAligned(nullptr, 4, 16)), start() + 16);
}

TEST_F(FastStackMemoryPoolTest, FailedMallocMultipleLeavesTheTopWhereItWas) {
  igFastStackMemoryPool* pool = makeFastStack(64);
  ASSERT_NE(pool->malloc(4), nullptr);
  const unsigned int sizes[] = {16, 16, 40};
  void* out[3] = {};
  // From top 4 the blocks would lie at 8, 24 and 40, and the last would end at 80, past 64. The
  // result 1 means failure, and the top returns to 4, so the batch is taken whole or not at all.
  EXPECT_EQ(pool->mallocMultiple(3, sizes, out), 1);
  EXPECT_EQ(out[2], nullptr);
  EXPECT_EQ(pool->_stackPtr, start() + 4);
  const unsigned int fitting[] = {16, 16, 8};
  ASSERT_EQ(pool->mallocMultiple(3, fitting, out), 0);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(out[0]), start() + 8);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(out[1]), start() + 24);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(out[2]), start() + 40);
  const unsigned int alignments[] = {32, 8, 8};
  EXPECT_EQ(pool->mallocMultipleAligned(3, fitting, out, alignments), 1);  // 64 + 16 does not fit
  EXPECT_EQ(pool->_stackPtr, start() + 48);
}

TEST_F(FastStackMemoryPoolTest, NothingIsHandedOutBeforeActivation) {
  igAlignedBuffer buffer(64);
  igFastStackMemoryPool* pool = makePool<igFastStackMemoryPool>();
  pool->activate();  // no raw memory: stays inactive
  EXPECT_FALSE(pool->_isActive);
  // Setting the range does not place the top; activate does that. The earlier activate without
  // memory does not stop a later one from working.
  pool->setRawMemoryForPool(buffer.data(), 64, false);
  EXPECT_EQ(pool->malloc(8), nullptr);  // the top is not in the range yet
  EXPECT_EQ(pool->calloc(1, 8), nullptr);
  pool->activate();
  EXPECT_EQ(pool->malloc(8), buffer.data());
}

TEST_F(FastStackMemoryPoolTest, MemoryMapEntryWhileActive) {
  igFastStackMemoryPool* pool = makeFastStack(64);
  igMemoryMap map(nullptr, 4);
  pool->addToMemoryMap(&map);
  ASSERT_EQ(map.getCount(), 1);
  EXPECT_EQ(map.getEntry(0)->start, start());
  // The entry spans the pool's whole range although nothing has been allocated. Once the pool is
  // deactivated, the same call adds nothing and the count stays at 1.
  EXPECT_EQ(map.getEntry(0)->size, 64u);
  EXPECT_STREQ(map.getEntry(0)->annotation, "Pool igFastStackMemoryPool");
  EXPECT_STREQ(map.getEntry(0)->poolName, "Fast");
  pool->deactivate();
  pool->addToMemoryMap(&map);
  EXPECT_EQ(map.getCount(), 1);
}

}  // namespace
}  // namespace Gap::Core
