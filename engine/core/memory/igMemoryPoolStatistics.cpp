// Statistics counters, snapshots, printed reports, memory-map entries, event
// tracking and delayed freeing of the memory pools.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryMap.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/memory/igMemoryPoolKeywords.h"
#include "engine/core/memory/igMemoryPoolStatisticsInfo.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igCoreState.h"
#include "engine/core/services/igEventTracker.h"
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"
#include "engine/core/services/igTrackerEvent.h"

namespace Gap::Core {

// Starts the pool's own counters afresh. With takeOutOfGlobal its net amounts first leave the
// process-wide ones, which must happen before the locals are zeroed: a pool with 300 net bytes out
// of 1000 leaves 700. The global totals and high marks stay as they are.
void igMemoryPool::resetStatistics(bool takeOutOfGlobal) {
  // A pool with _updateGlobalStatistics off is passed over, as subtracting amounts that were not
  // counted globally would wrap the unsigned totals.
  if (takeOutOfGlobal && _updateGlobalStatistics) {
    _globalStatistics.netAllocated -= _localNetAllocated;
    _globalStatistics.netAllocatedWithOverhead -= _localNetAllocatedWithOverhead;
    _globalStatistics.netAllocationCount -= _localNetAllocationCount;
  }
  _localAllocated = _localFreed = _localNetAllocated = _localNetAllocatedHigh = 0;
  _localAllocatedWithOverhead = _localFreedWithOverhead = 0;
  _localNetAllocatedWithOverhead = _localNetAllocatedWithOverheadHigh = 0;
  _localAllocationCount = _localFreeCount = _localNetAllocationCount = _localNetAllocationCountHigh = 0;
  // An empty address range is the highest possible low end with the lowest possible high end, so
  // that the first address compared with them replaces both. addStatistics relies on this too: a
  // pool without blocks does not widen the summed range.
  _lowMemory = reinterpret_cast<void*>(0xFFFFFFFFu);
  _highMemory = nullptr;
}

// Prints the full report, one counter or setting to a line. A null or empty title prints no
// heading, which the callers that have already written their own heading use.
void igMemoryPool::printStatistics(const char* title) {
  if (title && title[0]) {
    igStdOutPrintf("%s:\n", title);
    igStdOutFlush();
  }
  char flags[256];
  char check[64];
  char messages[64];
  const igCoreState* state = igCoreState::getInstance();
  // Names are printed only once the Core state exists and has its meta enums. An earlier report
  // shows the raw values in hexadecimal, so flags of 5 appear as 0x00000005.
  if (state && state->_metaEnums) {
    flagsToText(flags, sizeof flags, _poolOptionFlags, kPoolOptionFlagKeywords);
    enumToText(check, sizeof check, _heapIntegrityCheckLevel, kHeapIntegrityCheckLevelKeywords);
    enumToText(messages, sizeof messages, _messageLevel, kMessageLevelKeywords);
  } else {
    // Before the enumerations can be named, the numbers.
    std::snprintf(flags, sizeof flags, "0x%08x", static_cast<unsigned int>(_poolOptionFlags));
    std::snprintf(check, sizeof check, "0x%08x", static_cast<unsigned int>(_heapIntegrityCheckLevel));
    std::snprintf(messages, sizeof messages, "0x%08x", static_cast<unsigned int>(_messageLevel));
  }
  // The arguments must keep the order of the labels, as the format pairs them by position alone. A
  // pool without a limit shows 4294967295 as its max size.
  igStdOutPrintf(
      "    Total allocated:                      %u\n    Total freed:                          %u\n    Net "
      "allocated:                        %u\n    Net allocated high:                   %u\n    Total allocated "
      "with overhead:        %u\n    Total freed with overhead:            %u\n    Net allocated with overhead:  "
      "        %u\n    Net allocated high with overhead:     %u\n    Total allocation count:               %u\n  "
      "  Total free count:                     %u\n    Net allocation count:                 %u\n    Net "
      "allocation count high:            %u\n    Total pool arena size:                %u\n    Pre size:         "
      "                    %d\n    Max size limit:                       %u\n    Minimum increment:            "
      "        %d\n    Raw address:                          %p\n    Lowest address:                       %p\n  "
      "  Highest address:                      %p\n    Span:                                 %p\n    Pool index:  "
      "                         %d\n    Pool flags:                           %s\n    Check level:                "
      "          %s\n    Message Level:                        %s\n",
      _localAllocated, _localFreed, _localNetAllocated, _localNetAllocatedHigh, _localAllocatedWithOverhead,
      _localFreedWithOverhead, _localNetAllocatedWithOverhead, _localNetAllocatedWithOverheadHigh,
      _localAllocationCount, _localFreeCount, _localNetAllocationCount, _localNetAllocationCountHigh, getPoolSize(),
      static_cast<int>(getPreSize()), getMaxSize(), static_cast<int>(getMinimumIncrement()), getRawMemory(),
      getLowMemory(), getHighMemory(), reinterpret_cast<void*>(getSpan()), getPoolIndex(), flags, check, messages);
  igStdOutFlush();
}

// Prints one table row for the pool, and the column titles first when asked, so that a caller
// listing several pools asks for them only with the first.
void igMemoryPool::printStatisticsLine(bool printHeader) {
  if (printHeader) {
    igStdOutPrintf("Pool name            NetOvhd  NetOvhdHi NetCnt NetCntHi  PreSize  PoolSize AHi\n");
    igStdOutFlush();
  }
  // The widths match the header: the name is padded or cut to 19 characters and the first number
  // takes 9, so it ends in column 28, right under the end of "NetOvhd". Changing a width here
  // means changing the header text as well.
  igStdOutPrintf("%-19.19s%9d%11d%7d%9d%9d%10d%4d\n", _poolName, static_cast<int>(_localNetAllocatedWithOverhead),
                 static_cast<int>(_localNetAllocatedWithOverheadHigh), static_cast<int>(_localNetAllocationCount),
                 static_cast<int>(_localNetAllocationCountHigh), static_cast<int>(getPreSize()),
                 static_cast<int>(getPoolSize()), getArenaCountHigh());
  igStdOutFlush();
}

// Overwrites the snapshot with this pool's counters and sizes, whatever it held before. To sum
// several pools, use addStatistics for the further ones. The result is always 0, and info must not
// be null.
int igMemoryPool::getStatistics(igMemoryPoolStatisticsInfo* info) {
  info->_allocated = _localAllocated;
  info->_freed = _localFreed;
  info->_netAllocated = _localNetAllocated;
  info->_netAllocatedHigh = _localNetAllocatedHigh;
  info->_allocatedWithOverhead = _localAllocatedWithOverhead;
  info->_freedWithOverhead = _localFreedWithOverhead;
  info->_netAllocatedWithOverhead = _localNetAllocatedWithOverhead;
  info->_netAllocatedWithOverheadHigh = _localNetAllocatedWithOverheadHigh;
  info->_allocationCount = _localAllocationCount;
  info->_freeCount = _localFreeCount;
  info->_netAllocationCount = _localNetAllocationCount;
  info->_netAllocationCountHigh = _localNetAllocationCountHigh;
  info->_updateStatistics = _updateStatistics;
  info->_fixedSize = _fixedSize;
  info->_dynamicSize = _dynamicSize;
  info->_maxSize = _maxSize;
  info->_preSize = _preSize;
  info->_minimumIncrement = _minimumIncrement;
  // The snapshot keeps addresses as 32-bit numbers, which lets addStatistics compare them as plain
  // integers.
  info->_lowMemory = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(_lowMemory));
  info->_highMemory = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(_highMemory));
  return 0;
}

// Adds this pool to a snapshot that already holds valid values, as nothing is cleared here.
// Counters and sizes are summed, while the address range is widened to cover both.
int igMemoryPool::addStatistics(igMemoryPoolStatisticsInfo* info) {
  info->_allocated += _localAllocated;
  info->_freed += _localFreed;
  info->_netAllocated += _localNetAllocated;
  // High marks are summed too, so the result is an upper bound and not a joint peak: pools that
  // peaked at 100 and 200 bytes at different times give 300.
  info->_netAllocatedHigh += _localNetAllocatedHigh;
  info->_allocatedWithOverhead += _localAllocatedWithOverhead;
  info->_freedWithOverhead += _localFreedWithOverhead;
  info->_netAllocatedWithOverhead += _localNetAllocatedWithOverhead;
  info->_netAllocatedWithOverheadHigh += _localNetAllocatedWithOverheadHigh;
  info->_allocationCount += _localAllocationCount;
  info->_freeCount += _localFreeCount;
  info->_netAllocationCount += _localNetAllocationCount;
  info->_netAllocationCountHigh += _localNetAllocationCountHigh;
  // The sum counts as updated as soon as one of the pools in it keeps statistics.
  info->_updateStatistics = info->_updateStatistics || _updateStatistics;
  info->_fixedSize += _fixedSize;
  info->_dynamicSize += _dynamicSize;
  // An unlimited pool adds no limit.
  if (_maxSize != 0xFFFFFFFFu) info->_maxSize += _maxSize;
  info->_preSize += _preSize;
  info->_minimumIncrement += _minimumIncrement;
  const auto low = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(_lowMemory));
  const auto high = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(_highMemory));
  if (low < info->_lowMemory) info->_lowMemory = low;
  if (high > info->_highMemory) info->_highMemory = high;
  return 0;
}

// Enters the pool's fixed memory as one range of the map, labelled with its class and its name. An
// inactive pool or one of size 0 adds nothing. _dynamicSize is not part of the entry.
void igMemoryPool::addToMemoryMap(igMemoryMap* map) {
  if (!_isActive || getPoolSize() == 0) return;
  char annotation[igMemoryMapEntry::kTextSize];
  // snprintf cuts a long class name to the entry's text size and still terminates it.
  std::snprintf(annotation, sizeof annotation, "Pool %s", getClassName());
  map->add(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(_rawMemory)), _fixedSize, annotation, _poolName);
}

// Dumps the _fixedSize bytes from _rawMemory on. A pool without raw memory writes nothing.
void igMemoryPool::dumpMemory(int unitSize, int unitsPerLine, int addressDigits, const char* fileName) {
  if (_rawMemory) igDumpMemory(unitSize, unitsPerLine, addressDigits, _rawMemory, _fixedSize, fileName);
}

// ---------------------------------------------------------------- event tracking

namespace {

// A memory event of the pool with the caller's tracking texts and line.
igTrackerEvent poolEvent(igMemoryPool* pool, int type, const void* block, unsigned int size, unsigned int alignment,
                         const char* group, const char* annotation, const char* file, int line) {
  igTrackerEvent event;
  igTrackerEvent::makeMemoryEvent(&event, type, static_cast<unsigned int>(reinterpret_cast<uintptr_t>(block)), size,
                                  alignment, group, nullptr, nullptr, annotation, file, static_cast<unsigned int>(line),
                                  pool->getName());
  return event;
}

// The sizes of a set of blocks added up.
unsigned int sizeSum(const unsigned int* sizes, int count) {
  unsigned int sum = 0;
  for (int i = 0; i < count; ++i) sum += sizes[i];
  return sum;
}

// Detaches count as releases beside the deallocations. trackEvent uses this to pick the events
// that may still be recorded when their category is masked out.
bool isRelease(int type) {
  return type == igTrackerEvent::kMemoryDetach || type == igTrackerEvent::kMemoryDeallocation ||
         type == igTrackerEvent::kObjectDetach || type == igTrackerEvent::kObjectDeallocation;
}

}  // namespace

// The tracker is lent without a count of its own, and is null while the pool is not tracked.
igEventTracker* igMemoryPool::getEventTracker() { return _eventTracker; }

// A tracker made in this very pool would record its own growth: refused.
void igMemoryPool::setEventTracker(igEventTracker* tracker) {
  // A refused tracker leaves the current one in place. Null passes this test and ends the
  // tracking.
  if (tracker && tracker->getMemoryPool() == this) return;
  // The new tracker is counted before the old one is released. In the other order, setting the
  // tracker that is already set could destroy it when the pool holds its last count.
  if (tracker) tracker->addRef();
  igEventTracker* old = _eventTracker;
  _eventTracker = tracker;
  igObject::releaseIfSet(old);
}

// Passes an event to the pool's tracker if its category is in scope. Returns 0 when there is no
// tracker or event, -1 when the event is left out, and otherwise what the tracker's addEvent
// returns. The tracked allocation methods below ignore the result, so a failed record does not
// fail the allocation.
int igMemoryPool::trackEvent(igTrackerEvent* event, unsigned int categoryMask, int depth) {
  igEventTracker* tracker = _eventTracker;
  if (!tracker || !event) return 0;
  // Category 0 is always in scope; otherwise one shared bit is enough. With a process-wide mask of
  // 6, category 4 is recorded at once, while category 1 goes on to the release test below.
  if (categoryMask == 0 || (categoryMask & _memoryEventMask)) return tracker->addEvent(event, depth);
  // Out of scope: a release is still recorded when the block's latest record
  // is an allocation, so that no block recorded as allocated stays so.
  if (!isRelease(event->type)) return -1;
  // A negative offset means that the tracker holds no record for the address, so there is nothing
  // to close.
  const int offset = tracker->findAllocation(event->address);
  if (offset < 0) return -1;
  igTrackerEvent latest;
  if (tracker->getEvent(offset, &latest) != 0) return -1;
  // If the latest record is already a release, a second one would close nothing, and it is
  // dropped.
  if (latest.type != igTrackerEvent::kMemoryAllocation && latest.type != igTrackerEvent::kObjectAllocation) return -1;
  return tracker->addEvent(event, depth);
}

// Allocates one element and records it. Like the other tracked allocations, it records after the
// call, because the event needs the block's address, and records nothing when the allocation
// fails. The caller gives no size here, so it is read back from the block.
void* igMemoryPool::mallocElementTracked(const char* group, const char* annotation, const char* file, int line,
                                         unsigned int categoryMask, int depth) {
  void* block = mallocElement();
  if (block && _eventTracker) {
    igTrackerEvent event = poolEvent(this, igTrackerEvent::kMemoryAllocation, block, igGetSize(block), getAlignment(),
                                     group, annotation, file, line);
    // Each tracking layer adds one to depth, so that the tracker is told how many calls lie
    // between it and the caller.
    trackEvent(&event, categoryMask, depth + 1);
  }
  return block;
}

// Records the size asked for, not the size the pool may have rounded it to, with the pool's
// default alignment.
void* igMemoryPool::mallocTracked(unsigned int size, const char* group, const char* annotation, const char* file,
                                  int line, unsigned int categoryMask, int depth) {
  void* block = malloc(size);
  if (block && _eventTracker) {
    igTrackerEvent event =
        poolEvent(this, igTrackerEvent::kMemoryAllocation, block, size, getAlignment(), group, annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  return block;
}

// As mallocTracked, but the event carries the alignment the caller asked for instead of the pool's
// default.
void* igMemoryPool::mallocAlignedTracked(unsigned int size, unsigned int alignment, const char* group,
                                         const char* annotation, const char* file, int line, unsigned int categoryMask,
                                         int depth) {
  void* block = mallocAligned(size, alignment);
  if (block && _eventTracker) {
    igTrackerEvent event =
        poolEvent(this, igTrackerEvent::kMemoryAllocation, block, size, alignment, group, annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  return block;
}

// The event holds the whole block's size: 4 elements of 12 bytes are recorded as 48.
void* igMemoryPool::callocTracked(unsigned int count, unsigned int size, const char* group, const char* annotation,
                                  const char* file, int line, unsigned int categoryMask, int depth) {
  void* block = calloc(count, size);
  if (block && _eventTracker) {
    igTrackerEvent event = poolEvent(this, igTrackerEvent::kMemoryAllocation, block, count * size, getAlignment(),
                                     group, annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  return block;
}

// Combines the two variants above: the size is the product of count and size, the alignment is the
// caller's.
void* igMemoryPool::callocAlignedTracked(unsigned int count, unsigned int size, unsigned int alignment,
                                         const char* group, const char* annotation, const char* file, int line,
                                         unsigned int categoryMask, int depth) {
  void* block = callocAligned(count, size, alignment);
  if (block && _eventTracker) {
    igTrackerEvent event = poolEvent(this, igTrackerEvent::kMemoryAllocation, block, count * size, alignment, group,
                                     annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  return block;
}

// The old block's free is recorded before it goes, the new block after.
void* igMemoryPool::reallocTracked(void* ptr, unsigned int size, const char* group, const char* annotation,
                                   const char* file, int line, unsigned int categoryMask, int depth) {
  // Alignment 0 stands for a plain realloc. The forwarding is one more layer, so a depth of 0
  // reaches trackEvent as 2 on this path.
  return reallocAlignedTracked(ptr, size, 0, group, annotation, file, line, categoryMask, depth + 1);
}

// Shows a reallocation to the tracker as a free followed by an allocation, even when the block
// stays at its address. A null ptr has no free to record, so only the allocation appears.
void* igMemoryPool::reallocAlignedTracked(void* ptr, unsigned int size, unsigned int alignment, const char* group,
                                          const char* annotation, const char* file, int line, unsigned int categoryMask,
                                          int depth) {
  if (ptr && _eventTracker) {
    // This has to come before the reallocation: igGetSize needs the old block while it is still
    // valid, and the new block may have the same address, whose records must read free first, then
    // allocation.
    igTrackerEvent event =
        poolEvent(this, igTrackerEvent::kMemoryDeallocation, ptr, igGetSize(ptr), 0, group, annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  // With alignment 0 the event below records the pool's default alignment in its place.
  void* block = alignment ? reallocAligned(ptr, size, alignment) : realloc(ptr, size);
  if (block && _eventTracker) {
    igTrackerEvent event = poolEvent(this, igTrackerEvent::kMemoryAllocation, block, size,
                                     alignment ? alignment : getAlignment(), group, annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  return block;
}

// Duplicates the text in the pool and records the copy as an allocation of its length plus the
// terminator, so "abc" counts as 4 bytes.
char* igMemoryPool::strdupTracked(const char* text, const char* group, const char* annotation, const char* file,
                                  int line, unsigned int categoryMask, int depth) {
  char* copy = strdup(text);
  if (copy && _eventTracker) {
    // The copy is measured, not the argument, and only once it is known to exist.
    const unsigned int size = static_cast<unsigned int>(std::strlen(copy)) + 1;
    igTrackerEvent event =
        poolEvent(this, igTrackerEvent::kMemoryAllocation, copy, size, getAlignment(), group, annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  return copy;
}

// Differs from strdupTracked only in the alignment, which is used for the copy and recorded with
// it.
char* igMemoryPool::strdupAlignedTracked(const char* text, unsigned int alignment, const char* group,
                                         const char* annotation, const char* file, int line, unsigned int categoryMask,
                                         int depth) {
  char* copy = strdupAligned(text, alignment);
  if (copy && _eventTracker) {
    const unsigned int size = static_cast<unsigned int>(std::strlen(copy)) + 1;
    igTrackerEvent event =
        poolEvent(this, igTrackerEvent::kMemoryAllocation, copy, size, alignment, group, annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  return copy;
}

// One event for the whole set: the first block with the sum of the sizes.
int igMemoryPool::mallocMultipleTracked(int count, const unsigned int* sizes, void** out, const char* group,
                                        const char* annotation, const char* file, int line, unsigned int categoryMask,
                                        int depth) {
  const int result = mallocMultiple(count, sizes, out);
  // A result of 0 means success. The count is tested as well because out[0] is read for the event,
  // and an empty set has no first block.
  if (result == 0 && _eventTracker && count > 0) {
    igTrackerEvent event = poolEvent(this, igTrackerEvent::kMemoryAllocation, out[0], sizeSum(sizes, count),
                                     getAlignment(), group, annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  return result;
}

// Records the set as mallocMultipleTracked does, so sizes of 100, 200 and 50 give one event of 350
// bytes at out[0]. The alignment is recorded as 0, since each block can have its own and one event
// cannot hold them all.
int igMemoryPool::mallocMultipleAlignedTracked(int count, const unsigned int* sizes, void** out,
                                               const unsigned int* alignments, const char* group,
                                               const char* annotation, const char* file, int line,
                                               unsigned int categoryMask, int depth) {
  const int result = mallocMultipleAligned(count, sizes, out, alignments);
  if (result == 0 && _eventTracker && count > 0) {
    igTrackerEvent event = poolEvent(this, igTrackerEvent::kMemoryAllocation, out[0], sizeSum(sizes, count), 0, group,
                                     annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  return result;
}

// Records one free for the whole set under the address of its first block. It pairs with the
// single event of a multiple allocation when the same block comes first again.
void igMemoryPool::freeMultipleTracked(int count, void** ptrs, const char* group, const char* annotation,
                                       const char* file, int line, unsigned int categoryMask, int depth) {
  if (_eventTracker && count > 0) {
    unsigned int sum = 0;
    // The sizes must be read before freeMultiple runs, while the blocks are still valid. Null
    // entries add 0.
    for (int i = 0; i < count; ++i) sum += ptrs[i] ? igGetSize(ptrs[i]) : 0;
    igTrackerEvent event =
        poolEvent(this, igTrackerEvent::kMemoryDeallocation, ptrs[0], sum, 0, group, annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  freeMultiple(count, ptrs);
}

// Records a block taken by mallocFromSystem like one of the pool's own, with the requested size
// and the pool's default alignment.
void* igMemoryPool::mallocFromSystemTracked(unsigned int size, const char* group, const char* annotation,
                                            const char* file, int line, unsigned int categoryMask, int depth) {
  void* block = mallocFromSystem(size);
  if (block && _eventTracker) {
    igTrackerEvent event =
        poolEvent(this, igTrackerEvent::kMemoryAllocation, block, size, getAlignment(), group, annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  return block;
}

// Size 0: the tracker takes the size from the block's allocation record.
void igMemoryPool::freeTracked(void* ptr, const char* group, const char* annotation, const char* file, int line,
                               unsigned int categoryMask, int depth) {
  // The free is recorded while the block is still held. Once freed, its address could be handed
  // out again, and the new allocation's record could then come ahead of this one. A null ptr
  // records nothing but is still passed on to free.
  if (ptr && _eventTracker) {
    igTrackerEvent event =
        poolEvent(this, igTrackerEvent::kMemoryDeallocation, ptr, 0, 0, group, annotation, file, line);
    trackEvent(&event, categoryMask, depth + 1);
  }
  free(ptr);
}

// Takes the same path as freeTracked, one layer deeper, which the raised depth accounts for.
void igMemoryPool::libraryFreeTracked(void* ptr, const char* group, const char* annotation, const char* file, int line,
                                      unsigned int categoryMask, int depth) {
  freeTracked(ptr, group, annotation, file, line, categoryMask, depth + 1);
}

// Delayed blocks wait, filled with 0x99, in _delayedFreeList, so that a write
// after free shows up in checkHeap. The list is an engine object, so it can
// only be made once the Core runs; before that (or when it cannot be made, or
// would live in this very pool) the block is freed at once: the pool must not
// lose it.
namespace {

constexpr unsigned char kDelayedFill = 0x99;

// Returns null when the list cannot be made now. delayFree then frees the block at once and tries
// again on its next call, so delaying begins by itself when the Core is running.
igPointerList* makeDelayedFreeList(igMemoryPool* owner) {
  igCoreState* core = igCoreState::getInstance();
  igMemoryPool* pool = igGetNonTrackedMemoryPool();
  if (!core || !core->_running || !pool || pool == owner) return nullptr;
  auto* list = static_cast<igPointerList*>(igMetaObject::createInstance(igPointerList::getClassMeta(), pool));
  if (!list) return nullptr;
  // Room for 262144 blocks unless the registry says otherwise. The value goes in both as the
  // default and as the variable to fill, and it stands when there is no registry.
  int capacity = 0x40000;
  if (core->_registry)
    core->_registry->getIntValue(igRegistry::kCoreSection, "DelayedFreeBlockCapacity", capacity, capacity, false);
  // A capacity of 0 or less from the registry reserves nothing ahead.
  if (capacity > 0) list->setCapacity(capacity, igPointerList::kElementSize);
  return list;
}

}  // namespace

// Puts a block on the waiting list instead of freeing it, making the list on first use. The size
// should match what getSize gives for the block, because checkDelayedFreeBlocks expects the fill
// over that whole length and would report an unfilled byte as modified.
void igMemoryPool::delayFree(void* block, unsigned int size) {
  if (!_delayedFreeList) _delayedFreeList = makeDelayedFreeList(this);
  if (_delayedFreeList) {
    std::memset(block, kDelayedFill, size);
    // 0 means the list has taken the block. If it could not grow, control falls through and the
    // block is freed for real.
    if (_delayedFreeList->appendArray(1, &block) == 0) return;
  }
  const int flags = _poolOptionFlags;
  const HeapIntegrityCheckLevel checkLevel = _heapIntegrityCheckLevel;
  // The delay option is switched off around the call so that free releases the block and does not
  // send it back here. Checking is off for the same call, and both settings are put back
  // afterwards.
  _poolOptionFlags = flags & ~kDelayFree;
  _heapIntegrityCheckLevel = kNoChecking;
  free(block);
  _poolOptionFlags = flags;
  _heapIntegrityCheckLevel = checkLevel;
}

// Looks through the waiting blocks for a byte that no longer holds the fill. Returns 1 at the
// first one, after reporting it, and 0 when all are intact or no list exists. Later damage goes
// unreported until another call.
int igMemoryPool::checkDelayedFreeBlocks() {
  if (!_delayedFreeList) return 0;
  auto* const* blocks = static_cast<unsigned char* const*>(_delayedFreeList->getData());
  for (int i = 0; i < _delayedFreeList->getCount(); ++i) {
    unsigned char* block = blocks[i];
    const unsigned int size = getSize(block);
    for (unsigned int offset = 0; offset < size; ++offset) {
      if (block[offset] != kDelayedFill) {
        // The notice gives both the offset and the address: for a block at 0x1000 whose sixth byte
        // changed, offset 5 and 0x1005.
        reportNotice("Delayed free block 0x%08x from pool %s modified at offset %d (0x%x).\n",
                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(block)), getName(), static_cast<int>(offset),
                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(block + offset)));
        return 1;
      }
    }
  }
  return 0;
}

// Frees every waiting block for real and empties the list, which stays for further use. Without a
// list or waiting blocks it changes nothing.
void igMemoryPool::flushDelayedFrees() {
  if (!_delayedFreeList || _delayedFreeList->getCount() == 0) return;
  const int flags = _poolOptionFlags;
  const HeapIntegrityCheckLevel checkLevel = _heapIntegrityCheckLevel;
  // With the delay option left on, the blocks could be queued again while the loop walks the list.
  // Checking is off because the list still names blocks already freed, and a check of their fill
  // in the middle of the loop would read released memory.
  _poolOptionFlags = flags & ~kDelayFree;
  _heapIntegrityCheckLevel = kNoChecking;
  auto* const* blocks = static_cast<void* const*>(_delayedFreeList->getData());
  for (int i = 0; i < _delayedFreeList->getCount(); ++i) free(blocks[i]);
  // The count drops to 0 only after the loop, which uses it as its bound. Leaving it would have
  // the next flush free the same blocks twice.
  _delayedFreeList->setCount(0, igPointerList::kElementSize);
  _poolOptionFlags = flags;
  _heapIntegrityCheckLevel = checkLevel;
}

void igMemoryPool::setDelayedFreeList(igPointerList* list) {
  // The old list must be emptied first: it holds the only record here of the waiting blocks, and
  // dropping it would leave them unfreed.
  flushDelayedFrees();
  igPointerList* old = _delayedFreeList;
  _delayedFreeList = list;  // held without a count
  // Setting the list that is already in use only flushes it; releasing it would leave the pool
  // with a pointer it no longer holds.
  if (old && old != list) old->release();
}

// The mask is shared by all pools and is read at each event, so a change takes effect from the
// next one. With mask 0, only events of category 0 and releases that close a recorded allocation
// get through.
void igSetMemoryEventMask(unsigned int mask) { igMemoryPool::_memoryEventMask = mask; }

// Prints the counters kept across pools under the same labels as printStatistics, without the
// settings and addresses that only a single pool has.
void igPrintGlobalPoolStatistics(const char* title) {
  if (title && title[0]) igStdOutPrintf("%s:\n", title);
  const igMemoryPool::GlobalStatistics& g = igMemoryPool::_globalStatistics;
  igStdOutPrintf(
      "    Total allocated:                      %u\n    Total freed:                          %u\n    Net "
      "allocated:                        %u\n    Net allocated high:                   %u\n    Total allocated "
      "with overhead:        %u\n    Total freed with overhead:            %u\n    Net allocated with overhead:  "
      "        %u\n    Net allocated high with overhead:     %u\n    Total allocation count:               %u\n  "
      "  Total free count:                     %u\n    Net allocation count:                 %u\n    Net "
      "allocation count high:            %u\n",
      g.allocated, g.freed, g.netAllocated, g.netAllocatedHigh, g.allocatedWithOverhead, g.freedWithOverhead,
      g.netAllocatedWithOverhead, g.netAllocatedWithOverheadHigh, g.allocationCount, g.freeCount, g.netAllocationCount,
      g.netAllocationCountHigh);
  igStdOutFlush();
}

// Prints the process-wide counters as one table row, beside the amounts the system memory layer
// reports. As in printStatisticsLine, the field widths are those of the header: 10, 10, 9, 10, 11,
// 10, 8 and 10 characters, 78 in all.
void igPrintGlobalPoolStatisticsLine(bool printHeader) {
  if (printHeader) {
    igStdOutPrintf("     Owned Allocated    Freed   NetOvhd  NetOvhdHi  PoolFree  NetCnt  NetCntHi\n");
    igStdOutFlush();
  }
  const igMemoryPool::GlobalStatistics& g = igMemoryPool::_globalStatistics;
  // Read once, so that the Allocated and PoolFree columns come from the same figure.
  const unsigned int allocated = igSystemMemory::getAllocatedAndInUse();
  igStdOutPrintf("%10d%10d%9d%10d%11d%10d%8d%10d\n", static_cast<int>(igSystemMemory::getTotalSize()),
                 static_cast<int>(allocated), static_cast<int>(igSystemMemory::getAllocatedAndAvailable()),
                 static_cast<int>(g.netAllocatedWithOverhead), static_cast<int>(g.netAllocatedWithOverheadHigh),
                 static_cast<int>(allocated - g.netAllocatedWithOverheadHigh), static_cast<int>(g.netAllocationCount),
                 static_cast<int>(g.netAllocationCountHigh));
  igStdOutFlush();
}

// Prints the full report of each pool in the table, in slot order. A null title gets the default
// heading, and without a table only the heading appears.
void igPrintAllPoolStatistics(const char* title) {
  igStdOutPrintf("%s:\n", title ? title : "Pool statistics");
  igStdOutFlush();
  const igMemoryPoolList* table = igMemoryPool::getPoolTable();
  if (!table) return;
  for (int i = 0; i < table->count; ++i) {
    igMemoryPool* pool = table->data[i];
    // Slots of the table can be empty.
    if (!pool) continue;
    igStdOutPrintf("Pool statistics for %s (%s):\n", pool->getName(), pool->getClassName());
    igStdOutFlush();
    // The line above already names the pool, so no title is passed.
    pool->printStatistics(nullptr);
  }
}

// Reports one pool, or all of them when pool is null. The heading joins the title, the pool's name
// and its class in one line.
void igPrintPoolStatistics(const char* title, igMemoryPool* pool) {
  if (!pool) {
    igPrintAllPoolStatistics(title);
    return;
  }
  igStdOutPrintf("%s %s (%s):\n", title ? title : "Pool statistics", pool->getName(), pool->getClassName());
  igStdOutFlush();
  pool->printStatistics(nullptr);
}

}  // namespace Gap::Core
