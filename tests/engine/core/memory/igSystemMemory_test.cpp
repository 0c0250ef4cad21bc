/*
 * Tests the page manager igSystemMemory on a fake heap of known address and size. FakeHeapMemory
 * supplies growHeap(), through which the manager moves its heap top, whereas page states and
 * totals are shared by the whole process. The fixture therefore blocks free pages found elsewhere
 * and restores them and the size limit afterwards. Freed pages stay available to later searches
 * unless they end at the heap top, in which case the heap shrinks. Further tests cover the C
 * library calls, locking, the printed dumps and the order of igMemoryMap's entries.
 */
#include "engine/core/memory/igSystemMemory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/memory/igMemoryMap.h"
#include "engine/core/services/igCoreState.h"

namespace Gap::Core {
namespace {

// A manager whose heap is a private mapping, so that the heap top is known
// and nothing else grows it. The page states and totals are process-wide:
// tests compare differences, and every page of the mapping is given back to
// state 0 at the end, so that no other manager ever finds it free. The
// mapping lies below the console's main memory, so that first-fit searches
// meet its pages first.
class FakeHeapMemory : public igSystemMemory {
 public:
  static constexpr uint32_t kSize = 1024 * 1024;
  static constexpr uintptr_t kBase = 0x07000000;

  FakeHeapMemory() {
    // MAP_FIXED_NOREPLACE makes the call fail when something is already mapped there, where plain
    // MAP_FIXED would silently replace it.
    void* mapping = mmap(reinterpret_cast<void*>(kBase), kSize, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    EXPECT_EQ(mapping, reinterpret_cast<void*>(kBase));
    base = top = kBase;
  }
  ~FakeHeapMemory() override {
    setPageState(kPageUnknown, base, kSize);
    munmap(reinterpret_cast<void*>(base), kSize);
  }

  // Works like sbrk: the result is the top before the move, a delta of 0 only asks for it, and a
  // negative one gives memory back. The top may reach base + kSize exactly; a move past either end
  // leaves it alone and returns kNoAddress.
  uintptr_t growHeap(intptr_t delta) override {
    ++growCalls;
    // Signed 64-bit arithmetic keeps a large negative delta from wrapping, so the comparison with
    // the base can catch it.
    const int64_t next = static_cast<int64_t>(top) + delta;
    if (next < static_cast<int64_t>(base) || next > static_cast<int64_t>(base) + kSize) return kNoAddress;
    const uintptr_t old = top;
    top = static_cast<uintptr_t>(next);
    return old;
  }

  uintptr_t base;
  uintptr_t top;
  // Refused calls count too, so an unchanged value proves that growHeap() was not called at all.
  int growCalls = 0;
};

// Free pages that other managers left (the console heap) are set aside while
// a test runs, so that first-fit searches see the fake heap alone.
class SystemMemoryTest : public ::testing::Test {
 protected:
  // The member memory is declared before _maximum and _hidden. It is thus ready when this body
  // uses it and still alive while the destructor restores the pages.
  SystemMemoryTest() : _maximum(igSystemMemory::getMaximumSize()) {
    const uintptr_t base = memory.getHeapBaseRaw();
    if (base == igSystemMemory::kNoAddress) return;
    for (uintptr_t page = base & ~uintptr_t{4095}; page < memory.getSpanEnd(); page += 4096) {
      // Only pages that were free are noted, because the destructor sets each noted page to free,
      // and a page in use must not become available that way.
      if (!memory.isRangeFree(page, 4096)) continue;
      _hidden.push_back(page);
      memory.setPageState(igSystemMemory::kPageBlocked, page, 4096);
    }
  }
  ~SystemMemoryTest() override {
    for (uintptr_t page : _hidden) memory.setPageState(igSystemMemory::kPageFree, page, 4096);
    igSystemMemory::setMaximumSize(_maximum);
  }

  FakeHeapMemory memory;

 private:
  uint32_t _maximum;
  std::vector<uintptr_t> _hidden;
};

TEST_F(SystemMemoryTest, AllocatingPagesGrowsTheHeapAndMarksWholePages) {
  const uint32_t total = igSystemMemory::getTotalSize();
  const uint32_t inUse = igSystemMemory::getAllocatedAndInUse();
  const uintptr_t start = memory.top;
  // 5000 bytes fill one page of 4096 and 904 bytes of the next. The heap top and the totals move
  // by the exact size, not by the 8192 bytes of two whole pages.
  EXPECT_EQ(memory.allocatePages(5000), start);
  EXPECT_EQ(memory.top, start + 5000);
  EXPECT_EQ(igSystemMemory::getTotalSize() - total, 5000u);
  EXPECT_EQ(igSystemMemory::getAllocatedAndInUse() - inUse, 5000u);
  EXPECT_EQ(memory.getSpanEnd() >= start + 5000, true);
  // The first page is in use, the partial second page has no state.
  EXPECT_FALSE(memory.isRangeFree(start, 4096));
  memory.setPageState(igSystemMemory::kPageFree, start, 4096);
  EXPECT_TRUE(memory.isRangeFree(start, 4096));
  EXPECT_FALSE(memory.isRangeFree(start + 4096, 4096));
}

TEST_F(SystemMemoryTest, FreedPagesBelowTheTopAreReusedAndAtTheTopGoBack) {
  const uintptr_t first = memory.allocatePages(8192);
  const uintptr_t second = memory.allocatePages(8192);
  ASSERT_EQ(second, first + 8192);
  const uint32_t available = igSystemMemory::getAllocatedAndAvailable();
  EXPECT_EQ(memory.freePages(first, 8192), 0);
  EXPECT_TRUE(memory.isRangeFree(first, 8192));
  EXPECT_EQ(igSystemMemory::getAllocatedAndAvailable() - available, 8192u);
  const int grows = memory.growCalls;
  // The freed range is the first that fits, so it is handed out again and the heap top stays where
  // it is.
  EXPECT_EQ(memory.allocatePages(8192), first);
  EXPECT_EQ(memory.growCalls - grows, 0);  // only asked for the heap top, never grown
  // This range ends at the heap top, so the heap shrinks and the pages are not kept as free. The
  // first range then ends at the top in its turn.
  EXPECT_EQ(memory.freePages(second, 8192), 0);
  EXPECT_EQ(memory.top, second);
  EXPECT_FALSE(memory.isRangeFree(second, 8192));
  EXPECT_EQ(memory.freePages(first, 8192), 0);
}

TEST_F(SystemMemoryTest, RangeAtTheTopGrowsOverFreePagesBelowIt) {
  const uintptr_t start = memory.allocatePages(16384);
  memory.setPageState(igSystemMemory::kPageFree, start + 8192, 8192);
  const uintptr_t top = memory.getHeapTop();
  ASSERT_EQ(top, start + 16384);
  // The first 8192 bytes of the range are free pages below the top, so the heap has to grow only
  // by the other 8192.
  EXPECT_EQ(memory.allocateRange(top - 8192, 16384), top - 8192);
  EXPECT_EQ(memory.top, top + 8192);
  EXPECT_FALSE(memory.isRangeFree(top - 8192, 4096));
  // In the middle of used pages nothing can be had.
  EXPECT_EQ(memory.allocateRange(start, 4096), igSystemMemory::kNoAddress);
}

TEST_F(SystemMemoryTest, RangeFreedomNeedsEveryPageAndSomeSize) {
  const uintptr_t start = memory.allocatePages(4 * 4096);
  memory.setPageState(igSystemMemory::kPageFree, start, 4 * 4096);
  EXPECT_TRUE(memory.isRangeFree(start, 4 * 4096));
  // Blocking the third of four pages leaves a run of two and a single page. Two pages are still
  // found at the start, but the range as a whole no longer counts as free.
  memory.setPageState(igSystemMemory::kPageBlocked, start + 2 * 4096, 4096);
  EXPECT_FALSE(memory.isRangeFree(start, 4 * 4096));
  EXPECT_FALSE(memory.isRangeFree(start, 0));
  EXPECT_EQ(memory.findFreeRange(2 * 4096), start);
  // The blocked page breaks the run: three pages are found only elsewhere.
  const uintptr_t three = memory.findFreeRange(3 * 4096);
  EXPECT_TRUE(three < start || three > start + 4 * 4096);
}

TEST_F(SystemMemoryTest, MaximumSizeRefusesWithoutAskingThePlatform) {
  memory.allocatePages(4096);
  // The limit leaves room for exactly one more page: 8192 bytes are refused before growHeap() is
  // reached, while 4096 bytes just meet the limit and are granted.
  igSystemMemory::setMaximumSize(igSystemMemory::getTotalSize() + 4096);
  const int grows = memory.growCalls;
  EXPECT_EQ(memory.allocatePages(8192), igSystemMemory::kNoAddress);
  EXPECT_EQ(memory.growCalls, grows);
  EXPECT_NE(memory.allocatePages(4096), igSystemMemory::kNoAddress);
}

TEST_F(SystemMemoryTest, ReallocatingPagesShrinksExtendsOrMoves) {
  auto* block = reinterpret_cast<unsigned char*>(memory.allocatePages(8192));
  std::memset(block, 0x3C, 8192);
  // The new size comes before the old one. The block ends at the heap top, so shrinking it from
  // 8192 to 4096 lowers the top by a page.
  EXPECT_EQ(memory.reallocatePages(block, 4096, 8192), block);
  EXPECT_EQ(memory.top, reinterpret_cast<uintptr_t>(block) + 4096);
  EXPECT_EQ(memory.reallocatePages(block, 12288, 4096), block);  // grown at the top
  // This page directly above the block stops it from growing in place, so the next request has to
  // move it and leave its 12288 bytes free.
  const uintptr_t wall = memory.allocatePages(4096);
  ASSERT_EQ(wall, reinterpret_cast<uintptr_t>(block) + 12288);
  auto* moved = static_cast<unsigned char*>(memory.reallocatePages(block, 20480, 12288));
  ASSERT_NE(moved, nullptr);
  EXPECT_NE(moved, block);
  // The check stops at byte 4095 because the block was cut to 4096 bytes before it grew again, and
  // nothing was written to the later pages.
  EXPECT_EQ(moved[4095], 0x3C);
  EXPECT_TRUE(memory.isRangeFree(reinterpret_cast<uintptr_t>(block), 12288));
}

TEST_F(SystemMemoryTest, MovingTheHeapTop) {
  const uintptr_t top = memory.moveHeapTop(0);
  EXPECT_EQ(top, memory.top);
  EXPECT_EQ(memory.moveHeapTop(8192), top);
  // Moving down returns the new, lower top, unlike growHeap(), which returns the old one. In both
  // directions the result is the start of the bytes that were added or taken away.
  EXPECT_EQ(memory.moveHeapTop(-8192), top);
  EXPECT_EQ(memory.top, top);
}

TEST_F(SystemMemoryTest, ReservingAddsFreePages) {
  const uint32_t available = igSystemMemory::getAllocatedAndAvailable();
  const uintptr_t top = memory.top;
  EXPECT_EQ(memory.reserve(8192), 0);
  EXPECT_TRUE(memory.isRangeFree(top, 8192));
  EXPECT_EQ(igSystemMemory::getAllocatedAndAvailable() - available, 8192u);
  // With 8192 bytes already taken, another full kSize would pass the end of the mapping, so growth
  // is refused and the result is 1.
  EXPECT_EQ(memory.reserve(FakeHeapMemory::kSize), 1);
}

TEST_F(SystemMemoryTest, TheBaseManagerHasNoHeap) {
  // The plain manager cannot grow a heap, so everything that depends on one reports failure:
  // kNoAddress for addresses, 1 from reserve() and -1 in the region's fields about the heap and
  // the system.
  igSystemMemory base;
  EXPECT_EQ(base.growHeap(4096), igSystemMemory::kNoAddress);
  EXPECT_EQ(base.getHeapTop(), igSystemMemory::kNoAddress);
  EXPECT_EQ(base.reserve(4096), 1);
  EXPECT_EQ(base.getPageSize(), 4096u);
  EXPECT_EQ(base.getRegionSize(), 65536u);
  EXPECT_EQ(base.getPlatformCode(), 0);
  igHeapRegion region;
  base.getHeapRegion(&region);
  EXPECT_EQ(region.totalSystemMemorySize, -1);
  EXPECT_EQ(region.freeFromTop, -1);
  EXPECT_EQ(region.codeStart, -1);
  EXPECT_EQ(region.stackSize, -1);
  EXPECT_EQ(region.heapTop, -1);
  // This field is filled even without a heap, because the total belongs to the process and not to
  // one manager.
  EXPECT_EQ(region.allocatedAndInUse, static_cast<int32_t>(igSystemMemory::getAllocatedAndInUse()));
  ::testing::internal::CaptureStdout();
  base.printStatistics();
  const std::string out = ::testing::internal::GetCapturedStdout();
  // Searching backwards from position 0 can match only at the very start, so this checks that the
  // output begins with the heading.
  EXPECT_EQ(out.rfind("System memory statistics:\n", 0), 0u) << out;
  EXPECT_NE(out.find("    totalSystemMemorySize     -1 (0xffffffff)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("    heapTop                   -1 (0xffffffff)\n"), std::string::npos) << out;
}

TEST_F(SystemMemoryTest, PassThroughToTheCLibrary) {
  // A null text gives an empty string of its own, which the caller has to free like any other
  // copy.
  char* empty = memory.strdup(nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_STREQ(empty, "");
  memory.free(empty);
  char* copy = memory.strdup("pages");
  EXPECT_STREQ(copy, "pages");
  copy = static_cast<char*>(memory.realloc(copy, 64));
  EXPECT_STREQ(copy, "pages");
  memory.free(copy);
  auto* zeroed = static_cast<int*>(memory.calloc(4, sizeof(int)));
  EXPECT_EQ(zeroed[3], 0);
  memory.free(zeroed);
}

// Global because the callback below captures nothing and can write only to something that outlives
// it.
size_t gWatchedSize = 0;

TEST_F(SystemMemoryTest, TheWatchedAddressTellsItsSize) {
  void* block = memory.malloc(24);
  memory.free(block);
  // The watch is set on an address that was just freed, in the hope that the next request of the
  // same size gets it back.
  igSystemMemory::setWatch(reinterpret_cast<uintptr_t>(block), [](size_t size) { gWatchedSize = size; });
  void* again = memory.malloc(24);
  igSystemMemory::setWatch(0, nullptr);
  // The C library need not reuse the address, so the size is checked only when it did.
  if (again == block) {
    EXPECT_EQ(gWatchedSize, 24u);
  }
  memory.free(again);
}

TEST_F(SystemMemoryTest, LockingMakesAndDropsASemaphore) {
  // The Core turns locking on once its state exists; without it a released
  // object is never destroyed.
  ASSERT_NE(igCoreState::createInstance(), nullptr);
  // Switching locking on or off twice in a row has to work, and pages must be available both with
  // locking on and after it is off again.
  memory.setLocking(true);
  EXPECT_NE(memory.allocatePages(4096), igSystemMemory::kNoAddress);
  memory.setLocking(true);
  memory.setLocking(false);
  memory.setLocking(false);
  EXPECT_NE(memory.allocatePages(4096), igSystemMemory::kNoAddress);
}

TEST_F(SystemMemoryTest, MemoryMapOfTheHeapListsRunsOfEqualStates) {
  const uintptr_t start = memory.allocatePages(3 * 4096);
  // Freeing the middle page splits the allocation into three runs. The third page stays in use and
  // so ends the free run at start + 8192.
  memory.setPageState(igSystemMemory::kPageFree, start + 4096, 4096);
  ::testing::internal::CaptureStdout();
  memory.printMemoryMap("Heap", nullptr, false, false, true, false);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("Heap:\n\n     Start        End       Size Pool Name          Annotation \n\n", 0), 0u) << out;
  char line[160];
  std::snprintf(line, sizeof line, "0x%08x 0x%08x 0x%08x %-18s %s\n", static_cast<unsigned>(start),
                static_cast<unsigned>(start + 4096), 4096u, "SystemHeap", "Heap Allocated");
  const size_t first = out.find(line);
  EXPECT_NE(first, std::string::npos) << out;
  std::snprintf(line, sizeof line, "0x%08x 0x%08x 0x%08x %-18s %s\n", static_cast<unsigned>(start + 4096),
                static_cast<unsigned>(start + 8192), 4096u, "SystemHeap", "Heap Free");
  const size_t second = out.find(line);
  EXPECT_NE(second, std::string::npos) << out;
  // The runs have to be listed in the order of their addresses.
  EXPECT_LT(first, second);
}

TEST_F(SystemMemoryTest, PageDumpsShowEveryPageAsADigit) {
  const uintptr_t start = memory.allocatePages(2 * 4096);
  // Giving the two pages different states makes their digits differ, so the dump cannot pass by
  // repeating one digit.
  memory.setPageState(igSystemMemory::kPageBlocked, start + 4096, 4096);
  ::testing::internal::CaptureStdout();
  memory.dumpPageStatesOfRange(start, 2 * 4096);
  // A range of size 0 prints nothing, which is why the captured text is the single line of the
  // call before it.
  memory.dumpPageStatesOfRange(start, 0);
  std::string out = ::testing::internal::GetCapturedStdout();
  char expected[64];
  std::snprintf(expected, sizeof expected, "%08x:  32\n", static_cast<unsigned>(start));
  EXPECT_EQ(out, expected);
  ::testing::internal::CaptureStdout();
  memory.dumpPageStates();
  out = ::testing::internal::GetCapturedStdout();
  // The full dump also lists address 0, where (null) stands in place of digits, and includes the
  // statistics.
  EXPECT_NE(out.find("00000000:  (null)\n"), std::string::npos);
  EXPECT_NE(out.find("System memory statistics:\n"), std::string::npos);
}

TEST(MemoryMapTest, EntriesStaySortedByStartAndTextsAreCut) {
  // The map is made with 2 yet accepts four entries, added out of order to show that each is put
  // in its sorted place.
  igMemoryMap map(nullptr, 2);
  const std::string longText(100, 'a');
  EXPECT_TRUE(map.add(0x9000, 16, "third", "pool"));
  EXPECT_TRUE(map.add(0x1000, 16, longText.c_str(), "pool"));
  // Starts are compared as unsigned values: taken as a signed 32-bit number, this one would be
  // negative and come first instead of last.
  EXPECT_TRUE(map.add(0xF0000000u, 16, "high", "pool"));
  // With equal starts the earlier entry stays in front, so the one of size 16 precedes this one of
  // size 32. The null pool name is stored as an empty string.
  EXPECT_TRUE(map.add(0x1000, 32, "second", nullptr));
  ASSERT_EQ(map.getCount(), 4);
  EXPECT_EQ(map.getEntry(0)->size, 16u);
  // The text of 100 characters is cut to 79.
  EXPECT_EQ(std::strlen(map.getEntry(0)->annotation), 79u);
  EXPECT_STREQ(map.getEntry(1)->annotation, "second");
  EXPECT_STREQ(map.getEntry(1)->poolName, "");
  EXPECT_STREQ(map.getEntry(2)->annotation, "third");
  EXPECT_STREQ(map.getEntry(3)->annotation, "high");
}

}  // namespace
}  // namespace Gap::Core
