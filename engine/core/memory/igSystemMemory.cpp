/*
 * Tracks the state of heap pages in two-bit tables and hands out page ranges from them, beside
 * thin wrappers of the C library heap. allocateRange looks for free pages first and then raises
 * the heap top through growHeap; releaseRange either lowers the top or marks the pages free. Both
 * record the outcome through setPageState, which also keeps the size counters and the heap's span.
 * The growHeap defined here refuses every request and commitHook accepts every one. Tables and
 * counters are static, so all instances share them. The remaining methods print this state as
 * dumps, statistics and memory maps.
 */
#include "engine/core/memory/igSystemMemory.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/memory/igMemoryMap.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igSemaphore.h"

namespace Gap::Core {

namespace {

constexpr int kPageShift = 12;
// A region spans 64 MB and has one state table. 26 - 12 leaves 14 bits of page index, so 16384
// pages; at two bits each they fill 4096 bytes, which is why a table takes one page.
constexpr int kRegionShift = 26;
constexpr uint32_t kPageIndexMask = igSystemMemory::kPagesPerRegion - 1;
constexpr int kMemoryMapCapacity = 1024;
// The flag that marks a tracker holding a memory map.
constexpr int kMemoryMapTrackerFlag = 0x10;

igSystemMemory* sInstance = nullptr;
uint32_t* sPageStateTables[igSystemMemory::kRegionCount];
// The lowest address and the highest end setPageState has seen. They only widen: releasing pages
// does not draw them in, so they bound the search in findFreeRange but do not tell the current
// top.
uintptr_t sHeapBase = igSystemMemory::kNoAddress;
uintptr_t sSpanEnd = 0;
// The total is the sum of the in-use and available bytes; setPageState changes the three together
// to keep it so.
uint32_t sTotalSize = 0;
uint32_t sAllocatedAndInUse = 0;
uint32_t sAllocatedAndAvailable = 0;
uint32_t sMinimumSize = 0;
uint32_t sMaximumSize = 0xFFFFFFFFu;
uintptr_t sWatchAddress = 0;
igSystemMemory::WatchCallback sWatchCallback = nullptr;

// Sixteen pages share a 32-bit word. Page 21 is in word 1, at bit 5 * 2 = 10.
uint32_t stateOf(const uint32_t* table, uint32_t page) { return (table[page >> 4] >> ((page & 15) * 2)) & 3u; }

void setStateOf(uint32_t* table, uint32_t page, uint32_t state) {
  const uint32_t shift = (page & 15) * 2;
  table[page >> 4] = (table[page >> 4] & ~(3u << shift)) | (state << shift);
}

// The pages of [address, address + size): first page number, one past the last.
uint64_t firstPage(uintptr_t address) { return address >> kPageShift; }
// The 64-bit sum lets a range reach the end of a 32-bit address space: 0xFFFFF000 plus 0x1000
// gives page 0x100000 instead of wrapping to 0. The result rounds down, so a partly covered last
// page is left out.
uint64_t endPage(uintptr_t address, intptr_t size) {
  return (static_cast<uint64_t>(address) + static_cast<uint64_t>(size)) >> kPageShift;
}

// The order of the names follows the state values 0 to 3, the same digits the page dumps print.
const char* pageStateName(uint32_t state) {
  static const char* const kNames[] = {"Heap Unknown", "Heap Free", "Heap Blocked", "Heap Allocated"};
  return kNames[state & 3];
}

}  // namespace

igSystemMemory::~igSystemMemory() = default;

// Clearing each slot matters: pages of a region without a table read as unknown, and setPageState
// makes a new table when it next needs one. The counters and the span keep their values.
void igSystemMemory::releasePageStateTables() {
  for (auto& table : sPageStateTables) {
    if (table) freeInternal(table);
    table = nullptr;
  }
}

void* igSystemMemory::malloc(size_t size) {
  void* block = std::malloc(size);
  // Tells the callback the size of a block that landed exactly on the watched address. calloc and
  // realloc go straight to the C library and do not pass here, while strdup and mallocAligned do.
  if (sWatchCallback && reinterpret_cast<uintptr_t>(block) == sWatchAddress) sWatchCallback(size);
  return block;
}

void* igSystemMemory::mallocAligned(size_t size, size_t) { return malloc(size); }

void* igSystemMemory::calloc(size_t count, size_t size) { return std::calloc(count, size); }

void* igSystemMemory::realloc(void* block, size_t size) { return std::realloc(block, size); }

char* igSystemMemory::strdup(const char* text) {
  // Null is copied as an empty string, so a null result means only that the allocation failed. The
  // caller owns the copy.
  if (!text) text = "";
  const size_t length = std::strlen(text) + 1;
  char* copy = static_cast<char*>(malloc(length));
  if (copy) std::memcpy(copy, text, length);
  return copy;
}

void igSystemMemory::free(void* block) { std::free(block); }

uintptr_t igSystemMemory::allocatePages(intptr_t size) { return allocateRange(0, size); }

int igSystemMemory::freePages(uintptr_t block, intptr_t size) { return releaseRange(block, size); }

// Shrinking gives back the tail. Growing first asks for the pages right behind the block, so
// growing 0x10000000 from 0x2000 to 0x3000 bytes asks for 0x1000 bytes at 0x10002000. Only when
// these cannot be had does the block move. On failure the answer is null and the old block stays
// allocated, still the caller's to free.
void* igSystemMemory::reallocatePages(void* block, intptr_t newSize, intptr_t oldSize) {
  const uintptr_t start = reinterpret_cast<uintptr_t>(block);
  if (newSize < oldSize) {
    releaseRange(start + static_cast<uintptr_t>(newSize), oldSize - newSize);
    return block;
  }
  if (newSize == oldSize) return block;
  if (allocateRange(start + static_cast<uintptr_t>(oldSize), newSize - oldSize) != kNoAddress) return block;
  const uintptr_t moved = allocateRange(0, newSize);
  if (moved == kNoAddress) return nullptr;
  std::memcpy(reinterpret_cast<void*>(moved), block, static_cast<size_t>(oldSize));
  releaseRange(start, oldSize);
  return reinterpret_cast<void*>(moved);
}

uintptr_t igSystemMemory::allocatePhysicalPages(intptr_t size) { return allocatePages(size); }

int igSystemMemory::freePhysicalPages(uintptr_t block, intptr_t size) { return freePages(block, size); }

void* igSystemMemory::reallocatePhysicalPages(void* block, intptr_t newSize, intptr_t oldSize) {
  return reallocatePages(block, newSize, oldSize);
}

// Raises the heap top ahead of need and marks the new pages free, where findFreeRange will find
// them later. Answers 0 on success and 1 when the heap cannot grow.
int igSystemMemory::reserve(intptr_t size) {
  const uintptr_t oldTop = growHeap(size);
  if (oldTop == kNoAddress) return 1;
  setPageState(kPageFree, oldTop, size);
  return 0;
}

uintptr_t igSystemMemory::moveHeapTop(intptr_t delta) {
  const uintptr_t top = getHeapTop();
  if (delta == 0) return top;
  if (delta < 0) {
    // The range released here ends at the top, so releaseRange lowers the heap instead of marking
    // pages free.
    releaseRange(top + static_cast<uintptr_t>(delta), -delta);
    return getHeapTop();
  }
  const uintptr_t result = allocateRange(top, delta);
  // When the heap cannot grow in place, the pages may come from elsewhere. The result is then the
  // start of that range and not the old top.
  return result != kNoAddress ? result : allocateRange(0, delta);
}

// Address 0 means anywhere; any other address must be met exactly or the call fails. The answer is
// the start of the range or kNoAddress. Only growth is held against the maximum size, since
// reusing free pages leaves the total as it is.
uintptr_t igSystemMemory::allocateRange(uintptr_t address, intptr_t size) {
  if (size < 0) return kNoAddress;
  // Whether growing the total by n bytes stays within the maximum size.
  const auto withinMaximum = [](intptr_t n) {
    // Summed in 64 bits so that a large request cannot wrap below the limit. With a total of
    // 0x3000 and a maximum of 0x4000, 0x1000 more bytes pass and 0x2000 do not.
    return static_cast<uint64_t>(n) + sTotalSize <= static_cast<uint64_t>(sMaximumSize);
  };
  lock();
  for (;;) {
    uintptr_t result = kNoAddress;
    if (address == 0) {
      result = findFreeRange(size);
      if (result == kNoAddress) {
        if (!withinMaximum(size)) {
          unlock();
          return kNoAddress;
        }
        result = growHeap(size);
      }
    } else if (isRangeFree(address, size)) {
      result = address;
    } else {
      const uintptr_t top = getHeapTop();
      const uint64_t end = static_cast<uint64_t>(address) + static_cast<uint64_t>(size);
      if (top == address) {
        if (!withinMaximum(size)) {
          unlock();
          return kNoAddress;
        }
        const uintptr_t grown = growHeap(size);
        // growHeap answers where the new area starts. If that is not the expected top, the area is
        // of no use for a fixed address and is given back.
        if (grown == address) {
          result = address;
        } else if (grown != kNoAddress) {
          growHeap(-size);
        }
      } else if (address < top && top < end && isRangeFree(address, static_cast<intptr_t>(top - address))) {
        const intptr_t more = static_cast<intptr_t>(end - top);
        if (!withinMaximum(more)) {
          unlock();
          return kNoAddress;
        }
        const uintptr_t grown = growHeap(more);
        if (grown == top) {
          result = address;
        } else if (grown != kNoAddress) {
          growHeap(-more);
        }
      }
    }
    if (result != kNoAddress) {
      // A nonzero answer means the pages could not be readied. They are then handed back with 0 as
      // last argument and the search starts over; if even that fails, the call gives up. The pages
      // are marked allocated only after the hook has accepted them.
      if (commitHook(result, size, 1) != 0) {
        if (commitHook(result, size, 0) != 0) {
          unlock();
          return kNoAddress;
        }
        continue;
      }
      setPageState(kPageAllocated, result, size);
    }
    unlock();
    return result;
  }
}

int igSystemMemory::releaseRange(uintptr_t address, intptr_t size) {
  if (size < 0) return 1;
  lock();
  // Only a range that ends exactly at the top can shrink the heap. Any other range stays part of
  // it, marked free for reuse. Free pages just below a range given back this way are not given
  // back with it.
  if (address + static_cast<uintptr_t>(size) != getHeapTop()) {
    const int result = releaseToFree(address, size);
    unlock();
    return result;
  }
  // The heap shrinks before the states change, so a refusal leaves the pages recorded as they
  // were.
  if (growHeap(-size) == kNoAddress) {
    unlock();
    return 1;
  }
  setPageState(kPageUnknown, address, size);
  unlock();
  return 0;
}

uintptr_t igSystemMemory::allocate(intptr_t size) { return allocateRange(0, size); }

void igSystemMemory::setLocking(bool on) {
  if (on) {
    // Asking for the state already in force changes nothing. The lock is made in the bootstrap
    // pool, or with a null pool when there is no core state yet.
    if (_lock) return;
    igCoreState* core = igCoreState::getInstance();
    _lock = igSemaphore::createEngineLock(core ? core->_bootstrapPool : nullptr);
    return;
  }
  if (!_lock) return;
  igSemaphore* semaphore = _lock;
  _lock = nullptr;
  semaphore->wait(true);
  semaphore->destroy();
  semaphore->release();
}

// Does nothing until setLocking(true) has made a lock, and the same holds for unlock. Every way
// out of a locked section has to call unlock, as the early returns in allocateRange do.
void igSystemMemory::lock() {
  if (_lock) _lock->wait(true);
}

void igSystemMemory::unlock() {
  if (_lock) _lock->signal();
}

uintptr_t igSystemMemory::getHeapTop() {
  // Growing by 0 asks for the top without moving it. A top of 0 is turned into kNoAddress, so
  // callers have one value to test for failure.
  const uintptr_t top = growHeap(0);
  return top == 0 ? kNoAddress : top;
}

// Answers 0 while no page has been recorded; getHeapBaseRaw answers kNoAddress in that case.
uintptr_t igSystemMemory::getHeapBase() { return sHeapBase == kNoAddress ? 0 : sHeapBase; }

uint32_t igSystemMemory::getPageSize() { return kPageSize; }

// Not the 64 MB region that one state table covers.
uint32_t igSystemMemory::getRegionSize() { return 65536; }

uintptr_t igSystemMemory::getHeapBaseRaw() { return sHeapBase; }

uintptr_t igSystemMemory::getSpanEnd() { return sSpanEnd; }

void igSystemMemory::getHeapRegion(igHeapRegion* record) {
  // Fills every field with -1, the mark for "not known" that the memory map code tests for. Fields
  // not set below keep it.
  std::memset(record, 0xFF, sizeof(*record));
  uintptr_t top = getHeapTop();
  if (top == kNoAddress) top = sSpanEnd;
  record->allocationSpan = static_cast<int32_t>(top - sHeapBase);
  record->maximumSpan = static_cast<int32_t>(sSpanEnd - sHeapBase);
  record->allocatedAndInUse = static_cast<int32_t>(sAllocatedAndInUse);
  record->allocatedAndAvailable = static_cast<int32_t>(sAllocatedAndAvailable);
  record->minimumSize = static_cast<int32_t>(sMinimumSize);
  record->maximumSize = static_cast<int32_t>(sMaximumSize);
}

int igSystemMemory::getPlatformCode() { return 0; }

// Sets the state of every page in the range and moves the counters by the difference to the old
// states. Address and size should be multiples of the page size: states go by whole pages while
// the counters take the size in bytes.
void igSystemMemory::setPageState(uint32_t state, uintptr_t address, intptr_t size) {
  const uint64_t first = firstPage(address);
  const uint64_t end = endPage(address, size);
  uint32_t wasCounted = 0;  // pages in state 1 or 3
  uint32_t wasInUse = 0;    // pages in state 3
  uint32_t wasFree = 0;     // pages in state 1
  for (uint64_t region = first / kPagesPerRegion; region * kPagesPerRegion < end; ++region) {
    if (region >= kRegionCount) break;
    const uint64_t regionFirst = region * kPagesPerRegion;
    // Clips the range to this region. For 0x2000 bytes at 0x03FFF000 the pages are 16383 and
    // 16384: region 0 gets 16383 up to 16384, region 1 gets 0 up to 1.
    const uint32_t from = static_cast<uint32_t>(first > regionFirst ? first - regionFirst : 0);
    const uint32_t to =
        static_cast<uint32_t>(end - regionFirst < kPagesPerRegion ? end - regionFirst : kPagesPerRegion);
    uint32_t*& table = sPageStateTables[region];
    if (!table) {
      // With the allocateInternal below, tables come from the C library heap and not from the
      // pages they describe, so making one does not lead back into this method.
      table = static_cast<uint32_t*>(allocateInternal(kPageSize));
      if (!table) continue;
      std::memset(table, 0, kPageSize);
    }
    for (uint32_t page = from; page < to; ++page) {
      const uint32_t old = stateOf(table, page);
      if (old == kPageFree || old == kPageAllocated) ++wasCounted;
      if (old == kPageAllocated) ++wasInUse;
      if (old == kPageFree) ++wasFree;
      setStateOf(table, page, state);
    }
  }
  const uint32_t bytes = static_cast<uint32_t>(size);
  // Pages that already counted are taken off so that none counts twice. Marking four pages
  // allocated, three of them free and one unknown before, adds 0x4000 - 0x3000 = 0x1000 to the
  // total and 0x4000 to the bytes in use, and takes 0x3000 from the available ones.
  switch (state) {
    case kPageFree:
      sTotalSize += bytes - wasCounted * kPageSize;
      sAllocatedAndInUse -= wasInUse * kPageSize;
      sAllocatedAndAvailable += bytes - wasFree * kPageSize;
      break;
    case kPageAllocated:
      sTotalSize += bytes - wasCounted * kPageSize;
      sAllocatedAndInUse += bytes - wasInUse * kPageSize;
      sAllocatedAndAvailable -= wasFree * kPageSize;
      break;
    default:
      sTotalSize -= wasCounted * kPageSize;
      sAllocatedAndInUse -= wasInUse * kPageSize;
      sAllocatedAndAvailable -= wasFree * kPageSize;
      break;
  }
  if (address < sHeapBase) sHeapBase = address;
  const uintptr_t rangeEnd = address + static_cast<uintptr_t>(size);
  if (rangeEnd > sSpanEnd) sSpanEnd = rangeEnd;
}

uint32_t igSystemMemory::pageStateAt(uintptr_t address) const {
  const uint32_t* table = sPageStateTables[address >> kRegionShift];
  return table ? stateOf(table, (address >> kPageShift) & kPageIndexMask) : kPageUnknown;
}

bool igSystemMemory::isRangeFree(uintptr_t address, intptr_t size) {
  // An empty range is never free, so a fixed-address request of size 0 does not succeed through
  // this test.
  if (size <= 0) return false;
  const uint64_t end = endPage(address, size);
  for (uint64_t page = firstPage(address); page < end; ++page) {
    if (pageStateAt(static_cast<uintptr_t>(page << kPageShift)) != kPageFree) return false;
  }
  return true;
}

// First fit: answers the lowest run of free pages that is long enough. A run may go on from one
// region into the next when both have tables. The time taken grows with the heap's span.
uintptr_t igSystemMemory::findFreeRange(intptr_t size) {
  if (sHeapBase == kNoAddress || size < 0) return kNoAddress;
  // Rounded up to whole pages: 0x1001 bytes need two.
  const uint64_t needed = (static_cast<uint64_t>(size) + kPageSize - 1) / kPageSize;
  const uint64_t end = (static_cast<uint64_t>(sSpanEnd) + kPageSize - 1) >> kPageShift;
  uint64_t runStart = 0;
  uint64_t runLength = 0;
  bool inRun = false;
  for (uint64_t page = firstPage(sHeapBase); page < end;) {
    const uint32_t* table = sPageStateTables[page / kPagesPerRegion];
    if (!table) {  // a region without a table breaks a run
      inRun = false;
      page = (page / kPagesPerRegion + 1) * kPagesPerRegion;
      continue;
    }
    if (stateOf(table, static_cast<uint32_t>(page & kPageIndexMask)) == kPageFree) {
      if (!inRun) {
        inRun = true;
        runStart = page;
        runLength = 0;
      }
      ++runLength;
      if (runLength >= needed) return static_cast<uintptr_t>(runStart << kPageShift);
    } else {
      inRun = false;
    }
    ++page;
  }
  return kNoAddress;
}

void igSystemMemory::printPageLine(uintptr_t lineAddress, const char* digits, uint32_t count) {
  // The digits carry no terminating zero, so the count limits what is printed.
  igStdOutPrintf("%08x:  %.*s\n", static_cast<unsigned>(lineAddress), static_cast<int>(count), digits);
  igStdOutFlush();
}

void igSystemMemory::dumpPageStates() {
  char digits[64];
  for (uint32_t region = 0; region < kRegionCount; ++region) {
    const uintptr_t base = static_cast<uintptr_t>(region) << kRegionShift;
    const uint32_t* table = sPageStateTables[region];
    if (!table) {
      igStdOutPrintf("%08x:  (null)\n", static_cast<unsigned>(base));
      igStdOutFlush();
      continue;
    }
    // One line shows 64 pages, 256 KB of addresses, with one state digit for each page.
    for (uint32_t line = 0; line < kPagesPerRegion; line += 64) {
      for (uint32_t i = 0; i < 64; ++i) digits[i] = static_cast<char>('0' + stateOf(table, line + i));
      printPageLine(base + (static_cast<uintptr_t>(line) << kPageShift), digits, 64);
    }
  }
  printStatistics();
}

void igSystemMemory::dumpPageStatesOfRange(uintptr_t address, intptr_t size) {
  if (size <= 0) return;
  char digits[64];
  const uint64_t end = endPage(address, size);
  for (uint64_t line = firstPage(address); line < end; line += 64) {
    // The last line may be shorter: 70 pages give lines of 64 and 6 digits.
    const uint32_t count = static_cast<uint32_t>(end - line < 64 ? end - line : 64);
    for (uint32_t i = 0; i < count; ++i) {
      digits[i] = static_cast<char>('0' + pageStateAt(static_cast<uintptr_t>((line + i) << kPageShift)));
    }
    printPageLine(static_cast<uintptr_t>(line << kPageShift), digits, count);
  }
}

void igSystemMemory::printStatistics() {
  igHeapRegion region;
  getHeapRegion(&region);
  static const char* const kNames[] = {"totalSystemMemorySize",
                                       "allocationSpan",
                                       "maximumSpan",
                                       "allocatedAndInUse",
                                       "allocatedAndAvailable",
                                       "minimumSize",
                                       "maximumSize",
                                       "freeFromTop",
                                       "codeStart",
                                       "codeSize",
                                       "dataStart",
                                       "dataSize",
                                       "initializedStart",
                                       "initializedSize",
                                       "uninitializedStart",
                                       "uninitializedSize",
                                       "stackStart",
                                       "stackSize",
                                       "fastStart",
                                       "fastSize",
                                       "virtualStart",
                                       "virtualSize",
                                       "heapTop"};
  // Guards the number of names only. Their order must follow igHeapRegion's fields, because the
  // loop below reads the record as a plain array of 32-bit values from its first field on.
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == sizeof(igHeapRegion) / 4);
  igStdOutPrintf("System memory statistics:\n");
  igStdOutFlush();
  const int32_t* values = &region.totalSystemMemorySize;
  for (size_t i = 0; i < sizeof(kNames) / sizeof(kNames[0]); ++i) {
    igStdOutPrintf("    %-26s%d (0x%x)\n", kNames[i], values[i], static_cast<unsigned>(values[i]));
    igStdOutFlush();
  }
}

namespace {

// The memory map as an event file: one allocation event per entry, its
// annotation and pool name as the event's texts, without call stacks.
void writeMemoryMapEvents(const igMemoryMap& map, const char* fileName) {
  igEventTracker* tracker = igEventTracker::instantiateFromPool(igGetNonTrackedMemoryPool());
  if (!tracker) return;
  // Each entry becomes one event, so the entry count is the capacity needed; it is set before
  // allocate.
  tracker->setCapacity(map.getCount());
  tracker->_flags |= kMemoryMapTrackerFlag;
  tracker->_memoryFieldFilterFlags = ~igEventTracker::kRecordCallStack;
  tracker->allocate();
  for (int i = 0; i < map.getCount(); ++i) {
    const igMemoryMapEntry* entry = map.getEntry(i);
    igTrackerEvent event;
    igTrackerEvent::makeMemoryEvent(&event, igTrackerEvent::kMemoryAllocation, entry->start, entry->size, 0, nullptr,
                                    nullptr, nullptr, entry->annotation, nullptr, 0, entry->poolName);
    tracker->addEvent(&event, -1);
  }
  tracker->writeToFile(fileName);
  tracker->deallocate();
  tracker->release();
}

}  // namespace

void igSystemMemory::printMemoryMap(const char* title, const char* fileName, bool withOther, bool withProgram,
                                    bool withHeap, bool withPools) {
  igStdOutPrintf("%s:\n\n", title ? title : "Memory Map");
  igStdOutFlush();
  // Entries live in the NonTracked pool (the C library heap before any pool).
  igMemoryMap map(igGetNonTrackedMemoryPool(), kMemoryMapCapacity);
  if (withOther) addOtherBlocks(&map);
  if (withProgram) addProgramSections(&map);
  if (withHeap) addHeapBlocks(&map);
  if (withPools) addPoolBlocks(&map);
  // The event file is written before the table is printed, and only for a nonempty name and a map
  // with entries.
  if (fileName && fileName[0] && map.getCount() > 0) writeMemoryMapEvents(map, fileName);
  igStdOutPrintf("%10s %10s %10s %-18s %s \n\n", "Start", "End", "Size", "Pool Name", "Annotation");
  igStdOutFlush();
  for (int i = 0; i < map.getCount(); ++i) {
    const igMemoryMapEntry* entry = map.getEntry(i);
    // The end is exclusive: an entry at 0x1000 of 0x200 bytes prints 0x1200.
    igStdOutPrintf("0x%08x 0x%08x 0x%08x %-18s %s\n", entry->start, entry->start + entry->size, entry->size,
                   entry->poolName, entry->annotation);
    igStdOutFlush();
  }
  igStdOutPrintf("\n");
  igStdOutFlush();
}

void igSystemMemory::addOtherBlocks(igMemoryMap*) {}

void igSystemMemory::addProgramSections(igMemoryMap* map) {
  igHeapRegion region;
  getHeapRegion(&region);
  const struct {
    int32_t start;
    int32_t size;
    const char* annotation;
  } kSections[] = {
      {region.codeStart, region.codeSize, "Section Code"},
      {region.dataStart, region.dataSize, "Section Data"},
      {region.initializedStart, region.initializedSize, "Section Initialized Data"},
      {region.uninitializedStart, region.uninitializedSize, "Section Uninitialized Data"},
      {region.stackStart, region.stackSize, "Section Stack Data"},
  };
  for (const auto& section : kSections) {
    // Sections that were not filled in are left out. The getHeapRegion above sets none of the
    // five, so with it nothing is added.
    if (section.start == -1) continue;
    map->add(static_cast<uint32_t>(section.start), static_cast<uint32_t>(section.size), section.annotation, "Program");
  }
}

void igSystemMemory::addHeapBlocks(igMemoryMap* map) {
  for (uint32_t region = 0; region < kRegionCount; ++region) {
    const uint32_t* table = sPageStateTables[region];
    if (!table) continue;
    const uintptr_t base = static_cast<uintptr_t>(region) << kRegionShift;
    uint32_t runStart = 0;
    // Adds one entry for each run of pages with equal state. The loop goes one step past the last
    // page to close the final run, and the bound is tested first so that no state is read beyond
    // the table. If pages 0 to 3 are allocated and the rest unknown, the entries cover 4 and 16380
    // pages. Runs end at the region's border even if the state goes on.
    for (uint32_t page = 1; page <= kPagesPerRegion; ++page) {
      const uint32_t state = stateOf(table, runStart);
      if (page < kPagesPerRegion && stateOf(table, page) == state) continue;
      map->add(static_cast<uint32_t>(base + (static_cast<uintptr_t>(runStart) << kPageShift)),
               (page - runStart) * kPageSize, pageStateName(state), "SystemHeap");
      runStart = page;
    }
  }
  igHeapRegion record;
  getHeapRegion(&record);
  if (record.heapTop != -1 && record.freeFromTop != -1) {
    map->add(static_cast<uint32_t>(record.heapTop), static_cast<uint32_t>(record.freeFromTop), "Heap Free from top",
             "SystemHeap");
  }
}

void igSystemMemory::addPoolBlocks(igMemoryMap* map) { igAddAllPoolsToMemoryMap(map); }

// The contract the callers rely on: a positive amount raises the top and answers the old one, 0
// answers the current top, a negative amount lowers it, and kNoAddress means refusal.
uintptr_t igSystemMemory::growHeap(intptr_t) { return kNoAddress; }

int igSystemMemory::releaseToFree(uintptr_t address, intptr_t size) {
  setPageState(kPageFree, address, size);
  commitHook(address, size, 0);
  return 0;
}

void* igSystemMemory::allocateInternal(size_t size) { return malloc(size); }

void igSystemMemory::freeInternal(void* block) { free(block); }

// Called with 1 before pages are handed out and with 0 when they are given up; 0 as the answer
// means success.
int igSystemMemory::commitHook(uintptr_t, intptr_t, int) { return 0; }

igSystemMemory* igSystemMemory::ensureInstance() {
  if (!sInstance) installInstance();
  return sInstance;
}

void igSystemMemory::setInstance(igSystemMemory* manager) { sInstance = manager; }

uint32_t igSystemMemory::getTotalSize() { return sTotalSize; }
uint32_t igSystemMemory::getAllocatedAndInUse() { return sAllocatedAndInUse; }
uint32_t igSystemMemory::getAllocatedAndAvailable() { return sAllocatedAndAvailable; }
uint32_t igSystemMemory::getMinimumSize() { return sMinimumSize; }
uint32_t igSystemMemory::getMaximumSize() { return sMaximumSize; }
// Bounds later growth in allocateRange. Lowering it gives back nothing already held.
void igSystemMemory::setMaximumSize(uint32_t size) { sMaximumSize = size; }

void igSystemMemory::setMinimumSize(uint32_t size) {
  sMinimumSize = size;
  // Tops the heap up at once: a minimum of 0x100000 with a total of 0x40000 reserves 0xC0000
  // bytes. Without an instance the value is only stored.
  if (sInstance && size > sTotalSize) sInstance->reserve(static_cast<intptr_t>(size - sTotalSize));
}

// There is one watch at a time, so a new call replaces the last; a null callback turns it off.
void igSystemMemory::setWatch(uintptr_t address, WatchCallback callback) {
  sWatchAddress = address;
  sWatchCallback = callback;
}

}  // namespace Gap::Core
