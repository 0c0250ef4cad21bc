/*
 * Checks a pool that hands out memory in whole pages: sizes and alignments of blocks, the map that
 * marks where they start and end, the byte and call counters, fill patterns, limits and report
 * texts. Most tests get a ready pool from makePages and then compare the returned pointer, getSize
 * and the _local counters after an operation, since these must agree on success and stay put on
 * failure. Tests of messages keep an igReportLog alive while the pool works and compare its
 * entries with the exact text. The inactive-pool test goes around makePages, because that helper
 * activates the pool.
 */
#include "engine/core/memory/igPageMemoryPool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/engine/core/memory/igPoolKindTestSupport.h"

namespace Gap::Core {
namespace {

using testing::igReportLog;

constexpr unsigned int kPage = igPageMemoryPool::kPageSize;

// A page pool whose failure handler refuses everything.
class igRefusingPageMemoryPool : public igPageMemoryPool {
 public:
  // Answering false makes an operation that asks the handler fail, where the base handler would
  // let it go on; the assert-on-operation test needs both answers.
  bool handleAllocationFailure(unsigned int, int, int) override { return false; }
};

class PageMemoryPoolTest : public testing::igPoolKindTest {
 protected:
  // The class defaults (zeroing, auto-lock) unless flags are given.
  template <class T = igPageMemoryPool>
  T* makePages(int flags = -1) {
    // The order matters: the flags are written after userReset, so that the given value is the one
    // in force, and before activate, so that the pool is activated with them.
    T* pool = makePool<T>("Pages");
    pool->userReset(true);
    // Only a negative value means "keep the class defaults". Zero is a real flag set, with neither
    // zeroing nor filling, and the calloc test passes it.
    if (flags >= 0) pool->_poolOptionFlags = flags;
    pool->activate();
    return pool;
  }
  static bool allBytes(const void* block, unsigned int size, unsigned char value) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (unsigned int i = 0; i < size; ++i)
      if (bytes[i] != value) return false;
    return true;
  }
};

TEST_F(PageMemoryPoolTest, ClassDefaultsAndRefusedOperations) {
  igPageMemoryPool* pool = makePages();
  EXPECT_EQ(pool->_poolOptionFlags, igMemoryPool::kZeroMemory | igMemoryPool::kAutoLock);
  EXPECT_NE(pool->_allocationLock, nullptr);
  EXPECT_TRUE(pool->hasFixedCapacity());
  EXPECT_TRUE(pool->isGetSizeSupported());
  int raw = 0;
  // This pool takes its pages from the system, so an offered buffer is refused with 1 and
  // getRawMemory stays null.
  EXPECT_EQ(pool->setRawMemoryForPool(&raw, sizeof raw, false), 1);
  EXPECT_EQ(pool->getRawMemory(), nullptr);
  EXPECT_EQ(pool->mallocElement(), nullptr);
  const unsigned int sizes[] = {16};
  void* out[1] = {&raw};
  EXPECT_EQ(pool->mallocMultiple(1, sizes, out), 1);
  // The one-element array is passed twice, so 16 serves as the size and as the alignment.
  EXPECT_EQ(pool->mallocMultipleAligned(1, sizes, out, sizes), 1);
  // Refused calls must leave the allocation count alone.
  EXPECT_EQ(pool->_localAllocationCount, 0u);
}

TEST_F(PageMemoryPoolTest, BlocksAreWholePagesCountedByTheirPages) {
  igPageMemoryPool* pool = makePages();
  struct Case {
    // Requests round up to whole pages, and zero still gets one: with 4096-byte pages, 4097
    // becomes 8192 and 20477 becomes 20480. The five cases add up to ten pages, 40960 bytes.
    unsigned int request;
    unsigned int size;
  } cases[] = {{0, kPage}, {1, kPage}, {kPage, kPage}, {kPage + 1, 2 * kPage}, {5 * kPage - 3, 5 * kPage}};
  unsigned int total = 0;
  // The global statistics are shared between pools, so only the growth since this point can be
  // compared with this pool's total.
  const unsigned int globalBefore = igMemoryPool::_globalStatistics.netAllocated;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    auto* block = static_cast<unsigned char*>(pool->malloc(c.request));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kPage, 0u);
    EXPECT_EQ(pool->getSize(block), c.size);
    EXPECT_TRUE(pool->contains(block));
    EXPECT_TRUE(pool->isBlockStart(block));
    // A page inside a block has no size of its own; only the first page answers for the whole
    // block.
    if (c.size > kPage) {
      EXPECT_EQ(pool->getSize(block + kPage), 0u);
    }
    EXPECT_FALSE(pool->contains(block + 1));  // only a page boundary starts a block
    EXPECT_EQ(pool->getSize(block + 1), 0u);
    EXPECT_TRUE(allBytes(block, c.size, 0));
    total += c.size;
    EXPECT_EQ(pool->_localNetAllocated, total);
    // The figure with overhead equals the plain one, so the map's own memory is not charged to the
    // blocks.
    EXPECT_EQ(pool->_localNetAllocatedWithOverhead, total);
    EXPECT_EQ(pool->getAllocatedPageBytes(), total);
  }
  EXPECT_EQ(pool->_localAllocationCount, 5u);
  EXPECT_EQ(igMemoryPool::_globalStatistics.netAllocated - globalBefore, total);
  // Without a maximum size the limit is the whole 32-bit range: 0xFFFFFFFF less 40960 leaves
  // 0xFFFF5FFF.
  EXPECT_EQ(pool->getLargestAvailable(), 0xFFFFFFFFu - total);
}

// Marks are set directly at chosen addresses, without allocating, because malloc could not be made
// to return these positions. The addresses are only looked up, and the test does not read or write
// through them.
TEST_F(PageMemoryPoolTest, TheMapFindsEndsAcrossWordsAndTables) {
  igPageMemoryPool* pool = makePages();
  struct Case {
    // Sixteen pages share a map word, so a word covers 0x10000 bytes. The 40-page block at
    // 0x08830000 starts in one word, skips the next and ends on page 7 of the third. The first
    // three blocks touch one another, so a missed end mark would run into the neighbour.
    uintptr_t address;
    unsigned int size;
  } cases[] = {
      {0x0880F000u, 17 * kPage},  // page 15 of a word to page 15 of the next: 69632 bytes
      {0x08820000u, 16 * kPage},  // exactly one word
      {0x08830000u, 40 * kPage},  // past a whole word without marks
      {0x0FFFF000u, 2 * kPage},   // the last page of one table, the first of the next
      {0x08860000u, kPage},       // start and end mark on one page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    void* block = reinterpret_cast<void*>(c.address);
    ASSERT_EQ(pool->markBlock(block, c.size, true), 0);
    EXPECT_EQ(pool->getBlockSize(block), c.size);
    // For the longer blocks this is an interior page, for the last case the unmarked page behind
    // it; both must answer 0.
    EXPECT_EQ(pool->getBlockSize(reinterpret_cast<void*>(c.address + kPage)), 0u);
  }
  // Clearing needs the same size as marking, as the size tells where the end mark lies. All blocks
  // are cleared before the first is checked.
  for (const Case& c : cases) pool->markBlock(reinterpret_cast<void*>(c.address), c.size, false);
  for (const Case& c : cases) EXPECT_FALSE(pool->isBlockStart(reinterpret_cast<void*>(c.address)));
}

TEST_F(PageMemoryPoolTest, FreeGivesThePagesBackAndForgetsTheBlock) {
  igPageMemoryPool* pool = makePages();
  void* block = pool->malloc(3 * kPage);
  ASSERT_NE(block, nullptr);
  pool->free(block);
  EXPECT_EQ(pool->getSize(block), 0u);
  EXPECT_FALSE(pool->contains(block));
  EXPECT_EQ(pool->_localNetAllocated, 0u);
  // Freed bytes are counted in whole pages, here 12288.
  EXPECT_EQ(pool->_localFreed, 3 * kPage);
  EXPECT_EQ(pool->_localFreeCount, 1u);
}

TEST_F(PageMemoryPoolTest, FreeOfAnythingButABlockStartChangesNothing) {
  igPageMemoryPool* pool = makePages();
  auto* block = static_cast<unsigned char*>(pool->malloc(2 * kPage));
  ASSERT_NE(block, nullptr);
  int local = 0;
  // Null, the second page of a live block, an address within a page and a variable the pool never
  // handed out: free has to look each up and ignore it.
  void* addresses[] = {nullptr, block + kPage, block + 8, &local};
  for (void* address : addresses) pool->free(address);
  EXPECT_EQ(pool->getSize(block), 2 * kPage);
  EXPECT_EQ(pool->_localFreeCount, 0u);
  EXPECT_EQ(pool->_localNetAllocated, 2 * kPage);
}

TEST_F(PageMemoryPoolTest, FillPatterns) {
  struct Case {
    int flags;
    // Expected content of a new block. The middle case shows that the fill pattern wins when both
    // flags are set.
    unsigned char fresh;
  } cases[] = {{igMemoryPool::kFillMemory, 0xCD},
               {igMemoryPool::kFillMemory | igMemoryPool::kZeroMemory, 0xCD},
               {igMemoryPool::kZeroMemory, 0x00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    igPageMemoryPool* pool = makePages(c.flags);
    // One byte over a page gives two pages, and the pattern has to cover both in full, not just
    // the 4097 bytes asked for.
    auto* block = static_cast<unsigned char*>(pool->malloc(kPage + 1));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(allBytes(block, 2 * kPage, c.fresh));
    // A value that is neither pattern, so that old content surviving the realloc can be told from
    // a fresh fill.
    std::memset(block, 0x11, 2 * kPage);
    auto* grown = static_cast<unsigned char*>(pool->realloc(block, 3 * kPage));
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(allBytes(grown, 2 * kPage, 0x11));  // a reallocation fills nothing
    pool->free(grown);
    // The pages stay mapped; with kFillMemory they carry the freed pattern.
    if (c.flags & igMemoryPool::kFillMemory) {
      EXPECT_TRUE(allBytes(grown, 3 * kPage, 0xFD));
    }
  }
}

TEST_F(PageMemoryPoolTest, CallocAnswersZeroedMemory) {
  // With kFillMemory alone or with no flags the pool does not zero new blocks by itself, so the
  // zeros must come from calloc.
  const int flagSets[] = {igMemoryPool::kZeroMemory, igMemoryPool::kFillMemory | igMemoryPool::kZeroMemory,
                          igMemoryPool::kFillMemory, 0};
  for (int flags : flagSets) {
    SCOPED_TRACE(flags);
    igPageMemoryPool* pool = makePages(flags);
    auto* block = static_cast<unsigned char*>(pool->calloc(2, 2048));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(pool->getSize(block), kPage);
    EXPECT_TRUE(allBytes(block, 2 * 2048, 0));
    auto* aligned = static_cast<unsigned char*>(pool->callocAligned(3, 1000, 64));
    ASSERT_NE(aligned, nullptr);
    EXPECT_TRUE(allBytes(aligned, 3000, 0));
  }
}

TEST_F(PageMemoryPoolTest, CallocWhoseByteCountOverflowsFails) {
  igPageMemoryPool* pool = makePages();
  // In 32 bits this product wraps to 0x10000 and the next one to 0. Both would look like requests
  // that can be served, the zero one even getting a page, so the overflow has to be caught before
  // allocating.
  EXPECT_EQ(pool->calloc(0x10000, 0x10001), nullptr);
  EXPECT_EQ(pool->callocAligned(0x100000, 0x1000, 4096), nullptr);
  EXPECT_EQ(pool->_localAllocationCount, 0u);
}

TEST_F(PageMemoryPoolTest, ReallocResizesAndKeepsContent) {
  igPageMemoryPool* pool = makePages();
  auto* block = static_cast<char*>(pool->malloc(100));
  std::strcpy(block, "pages");
  // 100 and 4000 bytes both need one page, so the block stays where it is.
  EXPECT_EQ(pool->realloc(block, 4000), block);  // same page count
  EXPECT_EQ(pool->_localAllocationCount, 2u);    // counted as freed and allocated again
  EXPECT_EQ(pool->_localNetAllocated, kPage);
  auto* grown = static_cast<char*>(pool->realloc(block, 9 * kPage));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "pages");
  EXPECT_EQ(pool->getSize(grown), 9 * kPage);
  EXPECT_EQ(pool->_localNetAllocated, 9 * kPage);
  // Shrinking keeps the address and gives up the eight pages behind the first: the second page is
  // no longer part of a block and the net count drops to one page.
  auto* shrunk = static_cast<char*>(pool->realloc(grown, kPage));
  EXPECT_EQ(shrunk, grown);
  EXPECT_EQ(pool->getSize(shrunk), kPage);
  EXPECT_EQ(pool->getSize(shrunk + kPage), 0u);
  EXPECT_EQ(pool->_localNetAllocated, kPage);
  EXPECT_EQ(pool->realloc(shrunk + kPage, 2 * kPage), nullptr);  // not a block of this pool
  // Rounding up by adding 4095 would wrap to 4094 and then round down to 0, the size that asks
  // realloc to free. The checks after it show that the block survived.
  EXPECT_EQ(pool->realloc(shrunk, 0xFFFFFFFFu), nullptr);        // too large, not a free request
  EXPECT_EQ(pool->getSize(shrunk), kPage);
  EXPECT_EQ(pool->_localNetAllocated, kPage);
}

TEST_F(PageMemoryPoolTest, AlignmentsAboveAPageAreMet) {
  igPageMemoryPool* pool = makePages();
  // The realloc asks for twice the alignment, so the rounds end at 16384, 131072 and 32768.
  for (unsigned int alignment : {8192u, 65536u, 16384u}) {
    SCOPED_TRACE(alignment);
    auto* block = static_cast<char*>(pool->mallocAligned(kPage + 1, alignment));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
    EXPECT_EQ(pool->getSize(block), 2 * kPage);
    std::strcpy(block, "aligned");
    auto* moved = static_cast<char*>(pool->reallocAligned(block, 3 * kPage, alignment * 2));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(moved) % (alignment * 2), 0u);
    EXPECT_STREQ(moved, "aligned");
    EXPECT_EQ(pool->getSize(block), 0u);
    EXPECT_EQ(pool->getSize(moved), 3 * kPage);
  }
  // Each round leaves its three-page block allocated; the two-page originals must have been given
  // back, or the total would be higher.
  EXPECT_EQ(pool->_localNetAllocated, 9 * kPage);
}

TEST_F(PageMemoryPoolTest, FailedReallocLeavesTheBlockAsItWas) {
  igReportLog log;
  igPageMemoryPool* pool = makePages();
  pool->_messageLevel = igMemoryPool::kNotifications;
  auto* block = static_cast<char*>(pool->malloc(2 * kPage));
  std::strcpy(block, "stay");
  // A successful realloc counts as a free and an allocation, so a failed one must not leave the
  // free half in the counters.
  const unsigned int freed = pool->_localFreed;
  // More than the console has: the system memory manager cannot serve it.
  EXPECT_EQ(pool->realloc(block, 0x08000000u), nullptr);
  EXPECT_EQ(pool->getSize(block), 2 * kPage);
  EXPECT_TRUE(pool->contains(block));
  EXPECT_EQ(pool->_localFreed, freed);
  EXPECT_EQ(pool->_localNetAllocated, 2 * kPage);
  EXPECT_STREQ(block, "stay");
  // A failed aligned allocation reports the same text as the failed realloc, which is why the log
  // holds it twice.
  EXPECT_EQ(pool->mallocAligned(0x08000000u, 8192), nullptr);
  EXPECT_EQ(igReportLog::texts(),
            (std::vector<std::string>{
                "igPageMemoryPool::memoryOperation[" + std::to_string(pool->_poolIndex) +
                    "](E94) - Operation failed on request of 134217728 bytes\n",
                "igPageMemoryPool::memoryOperation[" + std::to_string(pool->_poolIndex) +
                    "](E94) - Operation failed on request of 134217728 bytes\n"}));
  // Freeing still works and brings the net count to zero, so the failure left a complete block.
  pool->free(block);
  EXPECT_EQ(pool->_localNetAllocated, 0u);
}

TEST_F(PageMemoryPoolTest, MaximumSizeRefusesAfterTheFailureHandler) {
  struct Case {
    int flags;
    int level;
    // A report level of -1 goes with a null text and means that nothing may be reported.
    int reportLevel;
    const char* text;
  } cases[] = {
      {igMemoryPool::kZeroMemory, igMemoryPool::kNotifications, kNotice,
       "igPageMemoryPool::memoryOperation[%d](E91) - Operation refused request of 4096 bytes\nPool has already "
       "allocated 8192 bytes of maximum 8192 bytes\n"},
      {igMemoryPool::kZeroMemory, igMemoryPool::kWarningMessages, -1, nullptr},
      {igMemoryPool::kZeroMemory | igMemoryPool::kAssertOnMaxSizeReached, igMemoryPool::kErrorMessages, kError,
       "igPageMemoryPool(E101): Maximum memory size limit of 8192 bytes reached.  8192 bytes already allocated."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // Created anew in each round: the second case expects an empty log right after the first one
    // wrote an entry.
    igReportLog log;
    igPageMemoryPool* pool = makePages(c.flags);
    pool->_messageLevel = static_cast<igMemoryPool::MessageLevel>(c.level);
    pool->setMaxSize(2 * kPage);
    // Reaching the maximum exactly is allowed. The next request of one byte counts as a whole
    // page, hence the 4096 in the E91 text, and is refused even though the base handler is in
    // place.
    ASSERT_NE(pool->malloc(2 * kPage), nullptr);
    EXPECT_EQ(pool->malloc(1), nullptr);
    EXPECT_EQ(pool->_localNetAllocated, 2 * kPage);
    if (!c.text) {
      EXPECT_TRUE(igReportLog::entries().empty());
      continue;
    }
    char expected[256];
    // The E101 text has no placeholder; snprintf ignores the surplus argument.
    std::snprintf(expected, sizeof expected, c.text, pool->_poolIndex);
    ASSERT_EQ(igReportLog::entries().size(), 1u);
    EXPECT_EQ(igReportLog::entries()[0].first, c.reportLevel);
    EXPECT_EQ(igReportLog::entries()[0].second, expected);
  }
}

TEST_F(PageMemoryPoolTest, AssertOnMemoryOperationWarnsAndAsksTheHandler) {
  igReportLog log;
  igPageMemoryPool* pool = makePages(igMemoryPool::kZeroMemory | igMemoryPool::kAssertOnMemoryOperation);
  pool->_messageLevel = igMemoryPool::kWarningMessages;
  void* block = pool->malloc(10);  // the base handler lets refused operations go on
  ASSERT_NE(block, nullptr);
  pool->free(block);
  const std::string prefix = "igPageMemoryPool(E110): Assert-on-memory-operation is in effect and ";
  const std::string suffix = " was requested of pool Pages (" + std::to_string(pool->_poolIndex) + ").";
  EXPECT_EQ(igReportLog::texts(),
            (std::vector<std::string>{prefix + "an allocation" + suffix, prefix + "a deallocation" + suffix}));
  EXPECT_EQ(igReportLog::entries()[0].first, kWarning);

  auto* refusing = makePages<igRefusingPageMemoryPool>(igMemoryPool::kAssertOnMemoryOperation);
  // The level silences only the warning; the handler is still asked, and its refusal makes malloc
  // answer null without counting an allocation.
  refusing->_messageLevel = igMemoryPool::kErrorMessages;  // no warning at this level
  // Drops the two warnings of the first pool, so that the emptiness check speaks for the refusing
  // pool alone.
  igReportLog::entries().clear();
  EXPECT_EQ(refusing->malloc(10), nullptr);
  EXPECT_EQ(refusing->_localAllocationCount, 0u);
  EXPECT_TRUE(igReportLog::entries().empty());
}

TEST_F(PageMemoryPoolTest, OperationsOnAnInactivePoolAreReportedButDone) {
  igReportLog log;
  // Taken from makePool directly, so activate is not called.
  igPageMemoryPool* pool = makePool<igPageMemoryPool>("Idle");
  void* block = pool->malloc(10);
  EXPECT_NE(block, nullptr);
  // With messages off, the free goes unreported but is still done: the log keeps the one entry
  // from malloc, and the net count returns to zero.
  pool->_messageLevel = igMemoryPool::kNoMessages;
  pool->free(block);
  EXPECT_EQ(igReportLog::texts(),
            (std::vector<std::string>{"A memory operation has been attempted on a pool (Idle) that has not had its "
                                      "activate function called."}));
  EXPECT_EQ(pool->_localNetAllocated, 0u);
}

TEST_F(PageMemoryPoolTest, ResetForgetsEveryBlock) {
  igPageMemoryPool* pool = makePages();
  void* block = pool->malloc(kPage);
  // Read after the malloc, so that only frees made by reset count. The block is left allocated on
  // purpose.
  const unsigned int bootstrapFrees = _tables.bootstrap->freeCalls;
  pool->reset();
  EXPECT_EQ(pool->getSize(block), 0u);
  EXPECT_FALSE(pool->contains(block));
  EXPECT_GT(_tables.bootstrap->freeCalls, bootstrapFrees);  // the map table went back to its pool
}

TEST_F(PageMemoryPoolTest, OutstandingAllocationsAreListedInAddressOrder) {
  igPageMemoryPool* pool = makePages();
  auto* first = static_cast<char*>(pool->malloc(kPage));
  auto* second = static_cast<char*>(pool->malloc(3 * kPage));
  ::testing::internal::CaptureStdout();
  pool->printOutstandingAllocations();
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // The system may place the second block below the first, so the expected lines are sorted by
  // address rather than by order of allocation.
  char* low = first < second ? first : second;
  char* high = first < second ? second : first;
  char expected[160];
  std::snprintf(expected, sizeof expected,
                "    Outstanding allocation at 0x%08x size %u\n    Outstanding allocation at 0x%08x size %u\n",
                static_cast<unsigned int>(reinterpret_cast<uintptr_t>(low)), pool->getSize(low),
                static_cast<unsigned int>(reinterpret_cast<uintptr_t>(high)), pool->getSize(high));
  EXPECT_EQ(printed, expected);
}

}  // namespace
}  // namespace Gap::Core
