// Delayed freeing once the Core runs: freed blocks wait in a list, filled
// with a pattern, and a write after free is found by the heap check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igReport.h"
#include "tests/engine/core/object/igObjectModelTestCore.h"

namespace Gap::Core {
namespace {

// Kept at namespace scope because the report handler is a plain function with no argument to carry
// state; SetUp empties it, so its entries belong to one test.
std::vector<std::string> gReports;

int capture(int, const char* text) {
  gReports.emplace_back(text);
  return 0;
}

class DelayedFreeTest : public ::testing::Test {
 protected:
  // The static pool is shared by the whole process, so its flags and message level are saved
  // before they are changed. The handler is swapped last, and the list starts empty.
  void SetUp() override {
    testing::igStartObjectModel();
    pool = igGetMemoryPool(kIGMemoryPoolHandleStatic);
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(pool, igGetNonTrackedMemoryPool());
    flags = pool->_poolOptionFlags;
    level = pool->_messageLevel;
    pool->setPoolOptionFlags(flags | igMemoryPool::kDelayFree);
    pool->_messageLevel = igMemoryPool::kNotifications;
    gReports.clear();
    previous = igSetReportHandler(capture);
  }
  // The old handler goes back first, so whatever the flush reports does not land in gReports. The
  // flush then hands back blocks that a test left waiting, before the saved flags return.
  void TearDown() override {
    igSetReportHandler(previous);
    pool->flushDelayedFrees();
    pool->setPoolOptionFlags(flags);
    pool->_messageLevel = level;
  }

  igMemoryPool* pool = nullptr;
  int flags = 0;
  igMemoryPool::MessageLevel level = igMemoryPool::kErrorMessages;
  igReportHandler previous = nullptr;
};

TEST_F(DelayedFreeTest, FreedBlocksWaitFilledUntilFlushed) {
  auto* first = static_cast<unsigned char*>(pool->malloc(24));
  auto* second = static_cast<unsigned char*>(pool->malloc(40));
  ASSERT_TRUE(first && second);
  // Taken after both allocations: an unchanged count after the two frees shows that the blocks are
  // still held, and the flush must lower it by exactly 2.
  const unsigned int netCount = pool->_localNetAllocationCount;
  pool->free(first);
  pool->free(second);
  // Still allocated to the pool, filled with the pattern.
  EXPECT_EQ(pool->_localNetAllocationCount, netCount);
  // getSize still answers for a freed block while it waits. Looping to its result instead of 40
  // also covers bytes the pool may have added.
  for (unsigned int i = 0; i < pool->getSize(second); ++i) ASSERT_EQ(second[i], 0x99) << i;
  EXPECT_EQ(pool->checkDelayedFreeBlocks(), 0);

  pool->flushDelayedFrees();
  EXPECT_EQ(pool->_localNetAllocationCount, netCount - 2);
  EXPECT_NE(pool->_poolOptionFlags & igMemoryPool::kDelayFree, 0);
  EXPECT_TRUE(gReports.empty());
}

TEST_F(DelayedFreeTest, AWriteAfterFreeIsFoundAtItsOffset) {
  auto* first = static_cast<unsigned char*>(pool->malloc(16));
  auto* second = static_cast<unsigned char*>(pool->malloc(16));
  pool->free(first);
  pool->free(second);
  second[5] = 0;  // not the first block of the list

  // Both blocks are waiting but one is damaged, so exactly one report is due; the intact first
  // block adds none.
  EXPECT_TRUE(pool->checkHeap());
  ASSERT_EQ(gReports.size(), 1u);
  char expected[160];
  // The offset counts from the address malloc returned, and the second address is that of the
  // changed byte. The whole text must match, newline included.
  std::snprintf(expected, sizeof expected, "Delayed free block 0x%08x from pool %s modified at offset %d (0x%x).\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(second)), pool->getName(), 5,
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(second + 5)));
  EXPECT_EQ(gReports[0], expected);
}

}  // namespace
}  // namespace Gap::Core
