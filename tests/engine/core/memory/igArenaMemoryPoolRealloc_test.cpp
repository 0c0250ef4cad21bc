// Growing a block in place keeps the block's note of whether the block
// before it is in use as it is after the growth: the allocation that finds
// the room behind the block may merge freed fast-bin blocks before it into
// one free block, and the heap must still read that block as free.
#include <gtest/gtest.h>

#include "engine/core/memory/igArenaMemoryPool.h"
#include "tests/engine/core/memory/igArenaTestSupport.h"

namespace Gap::Core::testing {
namespace {

class ArenaRealloc : public igArenaTest {};

TEST_F(ArenaRealloc, GrowingBehindAFreedFastBinBlockLeavesTheHeapSound) {
  struct Case {
    unsigned int before;  // the freed block in front, of a fast-bin size
    unsigned int size;
    unsigned int grown;
  };
  for (const Case c : {Case{16, 1000, 8000}, Case{24, 2655, 5316}, Case{40, 4000, 12000}, Case{64, 2655, 7965}}) {
    SCOPED_TRACE(c.size);
    igArenaMemoryPool* pool = makeArena();
    void* front = pool->malloc(c.before);
    auto* block = static_cast<unsigned char*>(pool->malloc(c.size));
    ASSERT_NE(front, nullptr);
    ASSERT_NE(block, nullptr);
    for (unsigned int i = 0; i < c.size; ++i) block[i] = static_cast<unsigned char>(i);
    pool->free(front);
    auto* grown = static_cast<unsigned char*>(pool->realloc(block, c.grown));
    ASSERT_NE(grown, nullptr);
    EXPECT_FALSE(pool->checkHeap());
    for (unsigned int i = 0; i < c.size; ++i) ASSERT_EQ(grown[i], static_cast<unsigned char>(i)) << i;
    pool->free(grown);
    EXPECT_FALSE(pool->checkHeap());
  }
}

}  // namespace
}  // namespace Gap::Core::testing
