/*
 * Checks what a memory pool counts and how it reports the numbers. Allocations on a test pool move
 * its local counters, while the tests feed the global counters by hand through
 * igUpdateGlobalPoolStatistics. From there the values go into snapshot records, sums over several
 * pools or printed reports, which are compared as text. The global counters, the Core's running
 * flag and its list of meta enums are shared by the whole process, so a test that changes one has
 * to put it back. The last tests cover the memory map, memory dumps, tracked calls and delayed
 * freeing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryMap.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/memory/igMemoryPoolStatisticsInfo.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/services/igCoreState.h"
#include "tests/engine/core/memory/igTestMemoryPool.h"

namespace Gap::Core {
namespace {

using testing::igPoolTables;
using testing::igTestMemoryPool;

// Test pools over raw memory, registered and active, destroyed at the end;
// objects are built from raw memory, as before the Core runs.
class PoolStatisticsTest : public ::testing::Test {
 protected:
  PoolStatisticsTest() : state_(igCoreState::createInstance()), wasRunning_(state_->_running) {
    state_->_running = false;
  }
  // This body runs before the members are destroyed, so the pools leave the table while tables_
  // still exists. Each pool is unregistered before its memory goes, or the table would keep a
  // dangling pointer. The "Idle" pool of the memory map test comes through here without ever
  // having been registered.
  ~PoolStatisticsTest() override {
    for (igTestMemoryPool* pool : pools_) {
      igMemoryPool::unregisterPool(pool);
      igTestMemoryPool::destroy(pool);
    }
    state_->_running = wasRunning_;
  }
  // Makes a pool that is ready for use and remembers it in pools_, which the destructor clears.
  // Tests therefore neither destroy these pools nor need to free their blocks.
  igTestMemoryPool* pool(unsigned int size, const char* name = "Test") {
    igTestMemoryPool* made = igTestMemoryPool::create(size, name);
    igMemoryPool::registerPool(made);
    made->activate();
    pools_.push_back(made);
    return made;
  }

  // Must stay declared before wasRunning_: members are initialized in the order of declaration,
  // and wasRunning_ is read through this pointer.
  igCoreState* state_;
  bool wasRunning_;
  igPoolTables tables_;
  std::vector<igTestMemoryPool*> pools_;
};

// Takes a plain function pointer, so the lambdas passed in can't capture anything and get the pool
// as their argument instead.
std::string captured(void (*print)(igMemoryPool*), igMemoryPool* pool) {
  ::testing::internal::CaptureStdout();
  print(pool);
  return ::testing::internal::GetCapturedStdout();
}

// ---------------------------------------------------------------- counters

TEST_F(PoolStatisticsTest, CountersFollowAllocationsAndFrees) {
  // The overhead sizes expected here fit a request rounded up to 8 plus 8 more bytes: 10 gives 24
  // and 30 gives 40. Both blocks are live at the peak, so the high marks are 40 and 64, and
  // freeing the first brings the net values down to 30 and 40.
  igTestMemoryPool* p = pool(4096);
  void* a = p->malloc(10);
  void* b = p->malloc(30);
  p->free(a);
  EXPECT_EQ(p->_localAllocated, 40u);
  EXPECT_EQ(p->_localFreed, 10u);
  EXPECT_EQ(p->_localNetAllocated, 30u);
  EXPECT_EQ(p->_localNetAllocatedHigh, 40u);
  EXPECT_EQ(p->_localAllocatedWithOverhead, 24u + 40u);
  EXPECT_EQ(p->_localNetAllocatedWithOverhead, 40u);
  EXPECT_EQ(p->_localNetAllocatedWithOverheadHigh, 64u);
  EXPECT_EQ(p->_localAllocationCount, 2u);
  EXPECT_EQ(p->_localFreeCount, 1u);
  EXPECT_EQ(p->_localNetAllocationCount, 1u);
  EXPECT_EQ(p->_localNetAllocationCountHigh, 2u);
  p->free(b);
}

TEST_F(PoolStatisticsTest, ResetTakingOutOfTheGlobalCountersUndoesThePool) {
  const igMemoryPool::GlobalStatistics before = igMemoryPool::_globalStatistics;
  igTestMemoryPool* p = pool(4096);
  ASSERT_TRUE(p->_updateGlobalStatistics);
  // The test pool keeps local counters only; the global ones as a kind would.
  p->malloc(100);
  // The sizes must be those the pool counted itself, 112 for 100 bytes and 64 for 50. The reset
  // takes the pool's own net values, 150 and 176, out of the global counters, so other numbers
  // here would leave a remainder.
  igUpdateGlobalPoolStatistics(100, 112, true);
  p->malloc(50);
  igUpdateGlobalPoolStatistics(50, 64, true);
  p->resetStatistics(true);
  // A reference to the live counters and not a copy, so the comparisons have to come before the
  // old values are put back.
  const igMemoryPool::GlobalStatistics& after = igMemoryPool::_globalStatistics;
  EXPECT_EQ(after.netAllocated, before.netAllocated);
  EXPECT_EQ(after.netAllocatedWithOverhead, before.netAllocatedWithOverhead);
  EXPECT_EQ(after.netAllocationCount, before.netAllocationCount);
  EXPECT_EQ(p->_localNetAllocated, 0u);
  EXPECT_EQ(p->_localAllocationCount, 0u);
  // After a reset the address range is empty: the low end is at the top and the high end at null,
  // ready for the next block to set both.
  EXPECT_EQ(p->getLowMemory(), reinterpret_cast<void*>(0xFFFFFFFFu));
  EXPECT_EQ(p->getHighMemory(), nullptr);
  igMemoryPool::_globalStatistics = before;
}

TEST_F(PoolStatisticsTest, GlobalCountersKeepTheirHighMarks) {
  const igMemoryPool::GlobalStatistics before = igMemoryPool::_globalStatistics;
  // Starts from zero, so the high marks come from the three calls below alone.
  igMemoryPool::_globalStatistics = {};
  // The net value goes 100, 0, 20, so the mark stays at 100, and at 112 with overhead. The two
  // allocations are never live together, which is why the high count is 1 although two were made.
  igUpdateGlobalPoolStatistics(100, 112, true);
  igUpdateGlobalPoolStatistics(100, 112, false);
  igUpdateGlobalPoolStatistics(20, 32, true);
  const igMemoryPool::GlobalStatistics& g = igMemoryPool::_globalStatistics;
  EXPECT_EQ(g.netAllocated, 20u);
  EXPECT_EQ(g.netAllocatedHigh, 100u);
  EXPECT_EQ(g.netAllocatedWithOverheadHigh, 112u);
  EXPECT_EQ(g.allocationCount, 2u);
  EXPECT_EQ(g.freeCount, 1u);
  EXPECT_EQ(g.netAllocationCountHigh, 1u);
  igMemoryPool::_globalStatistics = before;
}

// ---------------------------------------------------------------- snapshots

TEST_F(PoolStatisticsTest, SnapshotCopiesCountersAndSizes) {
  igTestMemoryPool* p = pool(8192);
  p->setMaxSize(10000);
  p->setMinimumIncrement(64);
  p->malloc(100);
  // Written after the allocation, so the snapshot has known addresses to copy.
  p->_lowMemory = reinterpret_cast<void*>(0x1000);
  p->_highMemory = reinterpret_cast<void*>(0x3000);
  igMemoryPoolStatisticsInfo info;
  EXPECT_EQ(p->getStatistics(&info), 0);
  EXPECT_EQ(info._allocated, 100u);
  EXPECT_EQ(info._netAllocationCount, 1u);
  EXPECT_EQ(info._fixedSize, 8192u);
  EXPECT_EQ(info._maxSize, 10000u);
  EXPECT_EQ(info._minimumIncrement, 64u);
  EXPECT_EQ(info._lowMemory, 0x1000u);
  EXPECT_EQ(info._highMemory, 0x3000u);
  EXPECT_TRUE(info._updateStatistics);
}

TEST_F(PoolStatisticsTest, SumsSkipUnlimitedMaximaAndSpanTheAddresses) {
  igTestMemoryPool* limited = pool(4096);
  igTestMemoryPool* unlimited = pool(4096);
  limited->setMaxSize(5000);
  ASSERT_EQ(unlimited->getMaxSize(), 0xFFFFFFFFu);
  // With its updates off, the 16 bytes allocated below stay out of the sum, which shows 8 and not
  // 24. The sizes and addresses of the pool still count.
  unlimited->_updateStatistics = false;
  limited->malloc(8);
  unlimited->malloc(16);
  limited->_lowMemory = reinterpret_cast<void*>(0x2000);
  limited->_highMemory = reinterpret_cast<void*>(0x3000);
  unlimited->_lowMemory = reinterpret_cast<void*>(0x1000);
  unlimited->_highMemory = reinterpret_cast<void*>(0x1800);

  igMemoryPoolStatisticsInfo sum;
  // A new record starts with its update flag on. The reset turns it off, so that finding it on at
  // the end means a pool has set it.
  sum.reset();
  EXPECT_EQ(sum._lowMemory, 0xFFFFFFFFu);
  EXPECT_FALSE(sum._updateStatistics);
  limited->addStatistics(&sum);
  unlimited->addStatistics(&sum);
  // 0xFFFFFFFF stands for "no limit" and is left out. Added as a number in 32 bits, it would wrap
  // and turn 5000 into 4999.
  EXPECT_EQ(sum._maxSize, 5000u);
  EXPECT_EQ(sum._fixedSize, 8192u);
  EXPECT_EQ(sum._allocated, 8u);
  EXPECT_TRUE(sum._updateStatistics);
  // The range grows to cover both pools: the smaller of 0x2000 and 0x1000, and the larger of
  // 0x3000 and 0x1800.
  EXPECT_EQ(sum._lowMemory, 0x1000u);
  EXPECT_EQ(sum._highMemory, 0x3000u);
}

// ---------------------------------------------------------------- printed reports

TEST_F(PoolStatisticsTest, StatisticsBlockWithNumbersBeforeTheEnumsExist) {
  igCoreState* state = state_;
  __internalObjectList* metaEnums = state->_metaEnums;
  // Without the list there are no keywords to look up, so flags and levels must be printed as hex
  // numbers. The list is put back at the end of the test, as it belongs to the Core.
  state->_metaEnums = nullptr;
  igTestMemoryPool* p = pool(4096, "Block");
  p->_poolOptionFlags = igMemoryPool::kZeroMemory | igMemoryPool::kDelayFree;
  p->malloc(10);
  const std::string text = captured([](igMemoryPool* q) { q->printStatistics("Title"); }, p);
  EXPECT_EQ(text.rfind("Title:\n    Total allocated:                      10\n", 0), 0u) << text;
  EXPECT_NE(text.find("    Net allocation count:                 1\n"), std::string::npos);
  EXPECT_NE(text.find("    Total pool arena size:                4096\n"), std::string::npos);
  EXPECT_NE(text.find("    Pool flags:                           0x00002004\n"), std::string::npos);
  EXPECT_NE(text.find("    Check level:                          0x00000000\n"), std::string::npos);
  EXPECT_NE(text.find("    Message Level:                        0x00000001\n"), std::string::npos);
  // An empty title leaves out the heading line, and the block starts directly with its first
  // counter.
  EXPECT_EQ(captured([](igMemoryPool* q) { q->printStatistics(""); }, p).rfind("    Total allocated:", 0), 0u);
  state->_metaEnums = metaEnums;
}

TEST_F(PoolStatisticsTest, StatisticsBlockNamesTheEnumsOnceTheyExist) {
  igCoreState* state = state_;
  __internalObjectList* metaEnums = state->_metaEnums;
  // Makes a list only if the Core has none yet; an existing one is used as it is and isn't
  // released here.
  __internalObjectList* list = metaEnums ? nullptr : __internalObjectList::instantiateFromPool(tables_.bootstrap);
  if (list) state->_metaEnums = list;
  igTestMemoryPool* p = pool(4096);
  p->_poolOptionFlags = igMemoryPool::kSentinels | igMemoryPool::kAutoLock | igMemoryPool::kDelayFree;
  p->_heapIntegrityCheckLevel = igMemoryPool::kModerateChecking;
  p->_messageLevel = igMemoryPool::kNotifications;
  const std::string text = captured([](igMemoryPool* q) { q->printStatistics(nullptr); }, p);
  EXPECT_NE(text.find("    Pool flags:                           Sentinels AutoLock DelayFree\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("    Check level:                          ModerateChecking\n"), std::string::npos);
  EXPECT_NE(text.find("    Message Level:                        Notifications\n"), std::string::npos);
  if (list) {
    // The old value goes back first, so the Core never points to a list that has been released.
    state->_metaEnums = metaEnums;
    list->release();
  }
}

TEST_F(PoolStatisticsTest, StatisticsLine) {
  igTestMemoryPool* p = pool(4096, "AVeryLongPoolNameThatIsCut");
  p->malloc(8);
  p->_preSize = 512;
  const std::string text = captured([](igMemoryPool* q) { q->printStatisticsLine(true); }, p);
  char row[128];
  // The name is given already cut to its 19 characters, because %-19s pads a short text but
  // doesn't shorten a long one. The 8 bytes allocated count as 16 with overhead, and the 512 is
  // the pre-size set by hand above.
  std::snprintf(row, sizeof row, "%-19s%9d%11d%7d%9d%9d%10d%4d\n", "AVeryLongPoolNameTh", 16, 16, 1, 1, 512, 4096, 0);
  EXPECT_EQ(text, std::string("Pool name            NetOvhd  NetOvhdHi NetCnt NetCntHi  PreSize  PoolSize AHi\n") + row);
  EXPECT_EQ(captured([](igMemoryPool* q) { q->printStatisticsLine(false); }, p), row);
}

TEST_F(PoolStatisticsTest, GlobalStatistics) {
  const igMemoryPool::GlobalStatistics before = igMemoryPool::_globalStatistics;
  igMemoryPool::_globalStatistics = {};
  // Leaves 208 net with overhead (320 less 112), a high mark of 320 and no live allocation, the
  // figures that both reports below are checked against.
  igUpdateGlobalPoolStatistics(300, 320, true);
  igUpdateGlobalPoolStatistics(100, 112, false);
  ::testing::internal::CaptureStdout();
  igPrintGlobalPoolStatistics("Combined");
  const std::string block = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(block.rfind("Combined:\n    Total allocated:                      300\n", 0), 0u) << block;
  EXPECT_NE(block.find("    Net allocated high with overhead:     320\n"), std::string::npos);
  EXPECT_NE(block.find("    Net allocation count high:            1\n"), std::string::npos);
  EXPECT_EQ(block.find("Total pool arena size"), std::string::npos);

  ::testing::internal::CaptureStdout();
  igPrintGlobalPoolStatisticsLine(true);
  const std::string line = ::testing::internal::GetCapturedStdout();
  // Read after the line was printed, so the expected row fits only if system memory doesn't change
  // in between.
  const unsigned int inUse = igSystemMemory::getAllocatedAndInUse();
  char row[128];
  // The PoolFree column is the memory in use less the high mark of 320, not less the current 208.
  std::snprintf(row, sizeof row, "%10d%10d%9d%10d%11d%10d%8d%10d\n", static_cast<int>(igSystemMemory::getTotalSize()),
                static_cast<int>(inUse), static_cast<int>(igSystemMemory::getAllocatedAndAvailable()), 208, 320,
                static_cast<int>(inUse - 320), 0, 1);
  EXPECT_EQ(line, std::string("     Owned Allocated    Freed   NetOvhd  NetOvhdHi  PoolFree  NetCnt  NetCntHi\n") + row);
  igMemoryPool::_globalStatistics = before;
}

TEST_F(PoolStatisticsTest, AllPoolsInTableOrder) {
  pool(1024, "First");
  pool(1024, "Second");
  ::testing::internal::CaptureStdout();
  igPrintAllPoolStatistics(nullptr);
  const std::string text = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(text.rfind("Pool statistics:\nPool statistics for Bootstrap (", 0), 0u) << text;
  const std::size_t first = text.find("Pool statistics for First (");
  const std::size_t second = text.find("Pool statistics for Second (");
  EXPECT_NE(first, std::string::npos);
  EXPECT_LT(first, second);
  // Needed beside the comparison above: npos is the largest value, so a missing second name would
  // pass as standing after the first.
  EXPECT_NE(second, std::string::npos);

  ::testing::internal::CaptureStdout();
  igPrintPoolStatistics("Report", pools_[0]);
  EXPECT_EQ(::testing::internal::GetCapturedStdout().rfind("Report First (", 0), 0u);
}

// ---------------------------------------------------------------- memory map, dumps, tracking, delayed freeing

TEST_F(PoolStatisticsTest, ActivePoolsWithMemoryJoinTheMemoryMap) {
  igTestMemoryPool* active = pool(2048, "Mapped");
  igTestMemoryPool* inactive = igTestMemoryPool::create(1024, "Idle");
  // Added by hand, because pool() would have registered and activated it. The destructor still has
  // to destroy it.
  pools_.push_back(inactive);
  // Active but without memory. Together with the idle pool it shows that a pool needs both to join
  // the map.
  igTestMemoryPool* empty = pool(0, "Empty");
  igMemoryMap map(nullptr, 4);
  active->addToMemoryMap(&map);
  inactive->addToMemoryMap(&map);
  empty->addToMemoryMap(&map);
  ASSERT_EQ(map.getCount(), 1);
  const igMemoryMapEntry* entry = map.getEntry(0);
  // The map keeps addresses in 32 bits, so the pointer is cut to its low half on a 64-bit build
  // before comparing.
  EXPECT_EQ(entry->start, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(active->getRawMemory())));
  EXPECT_EQ(entry->size, 2048u);
  EXPECT_EQ(std::string(entry->annotation), std::string("Pool ") + active->getClassName());
  EXPECT_STREQ(entry->poolName, "Mapped");
}

TEST_F(PoolStatisticsTest, DumpOfTheRawMemory) {
  igTestMemoryPool* p = pool(16);
  // The same byte throughout makes the expected text independent of byte order. The 16 bytes print
  // as four groups of four, each followed by a blank.
  std::memset(p->getRawMemory(), 0xAB, 16);
  ::testing::internal::CaptureStdout();
  p->dumpMemory(4, 4, 0, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "abababab abababab abababab abababab \n");
  igTestMemoryPool* none = pool(0);
  ::testing::internal::CaptureStdout();
  none->dumpMemory(4, 4, 0, nullptr);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// With no tracker attached, the tracked calls must behave like malloc, strdup and free. The size
// reported is the 12 bytes asked for, without overhead.
TEST_F(PoolStatisticsTest, WithoutATrackerTrackedOperationsArePlain) {
  igTestMemoryPool* p = pool(4096);
  ASSERT_EQ(p->getEventTracker(), nullptr);
  EXPECT_EQ(p->trackEvent(nullptr, 0, 0), 0);
  void* block = p->mallocTracked(12, "group", "note", __FILE__, __LINE__, 0, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(p->getSize(block), 12u);
  char* text = p->strdupTracked("abc", nullptr, nullptr, nullptr, 0, 0, 0);
  EXPECT_STREQ(text, "abc");
  p->freeTracked(block, nullptr, nullptr, nullptr, 0, 0, 0);
  EXPECT_EQ(p->lastFreed, block);
}

TEST_F(PoolStatisticsTest, DelayedFreeGivesTheBlockBackWithoutAList) {
  igTestMemoryPool* p = pool(4096);
  p->_poolOptionFlags |= igMemoryPool::kDelayFree;
  p->_heapIntegrityCheckLevel = igMemoryPool::kHeavyChecking;
  void* block = p->malloc(32);
  p->delayFree(block, 32);
  EXPECT_EQ(p->lastFreed, block);
  EXPECT_EQ(p->_localNetAllocationCount, 0u);
  // The flag and the check level were set before the call and must come out of the delayed free
  // unchanged, even though the block went back at once.
  EXPECT_NE(p->_poolOptionFlags & igMemoryPool::kDelayFree, 0);
  EXPECT_EQ(p->_heapIntegrityCheckLevel, igMemoryPool::kHeavyChecking);
  EXPECT_EQ(p->checkDelayedFreeBlocks(), 0);
  EXPECT_FALSE(p->checkHeap());
}

}  // namespace
}  // namespace Gap::Core
