// Statistics counters, snapshots, printed reports, memory-map entries, event
// tracking and delayed freeing of the memory pools.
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
#include "engine/core/services/igRegistry.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

void count(unsigned int size, unsigned int sizeWithOverhead, bool isAllocation, unsigned int& allocated,
           unsigned int& freed, unsigned int& net, unsigned int& netHigh, unsigned int& allocatedWithOverhead,
           unsigned int& freedWithOverhead, unsigned int& netWithOverhead, unsigned int& netWithOverheadHigh,
           unsigned int& allocationCount, unsigned int& freeCount, unsigned int& netCount,
           unsigned int& netCountHigh) {
  if (isAllocation) {
    allocated += size;
    net += size;
    if (net > netHigh) netHigh = net;
    allocatedWithOverhead += sizeWithOverhead;
    netWithOverhead += sizeWithOverhead;
    if (netWithOverhead > netWithOverheadHigh) netWithOverheadHigh = netWithOverhead;
    ++allocationCount;
    ++netCount;
    if (netCount > netCountHigh) netCountHigh = netCount;
  } else {
    freed += size;
    net -= size;
    freedWithOverhead += sizeWithOverhead;
    netWithOverhead -= sizeWithOverhead;
    ++freeCount;
    --netCount;
  }
}

}  // namespace

void igUpdatePoolStatistics(igMemoryPool* pool, unsigned int size, unsigned int sizeWithOverhead, bool isAllocation) {
  count(size, sizeWithOverhead, isAllocation, pool->_localAllocated, pool->_localFreed, pool->_localNetAllocated,
        pool->_localNetAllocatedHigh, pool->_localAllocatedWithOverhead, pool->_localFreedWithOverhead,
        pool->_localNetAllocatedWithOverhead, pool->_localNetAllocatedWithOverheadHigh, pool->_localAllocationCount,
        pool->_localFreeCount, pool->_localNetAllocationCount, pool->_localNetAllocationCountHigh);
}

void igUpdateGlobalPoolStatistics(unsigned int size, unsigned int sizeWithOverhead, bool isAllocation) {
  igMemoryPool::GlobalStatistics& g = igMemoryPool::_globalStatistics;
  count(size, sizeWithOverhead, isAllocation, g.allocated, g.freed, g.netAllocated, g.netAllocatedHigh,
        g.allocatedWithOverhead, g.freedWithOverhead, g.netAllocatedWithOverhead, g.netAllocatedWithOverheadHigh,
        g.allocationCount, g.freeCount, g.netAllocationCount, g.netAllocationCountHigh);
}

void igMemoryPool::resetStatistics(bool takeOutOfGlobal) {
  if (takeOutOfGlobal && _updateGlobalStatistics) {
    _globalStatistics.netAllocated -= _localNetAllocated;
    _globalStatistics.netAllocatedWithOverhead -= _localNetAllocatedWithOverhead;
    _globalStatistics.netAllocationCount -= _localNetAllocationCount;
  }
  _localAllocated = _localFreed = _localNetAllocated = _localNetAllocatedHigh = 0;
  _localAllocatedWithOverhead = _localFreedWithOverhead = 0;
  _localNetAllocatedWithOverhead = _localNetAllocatedWithOverheadHigh = 0;
  _localAllocationCount = _localFreeCount = _localNetAllocationCount = _localNetAllocationCountHigh = 0;
  _lowMemory = reinterpret_cast<void*>(0xFFFFFFFFu);
  _highMemory = nullptr;
}

void igMemoryPool::printStatistics(const char* title) {
  if (title && title[0]) {
    igStdOutPrintf("%s:\n", title);
    igStdOutFlush();
  }
  char flags[256];
  char check[64];
  char messages[64];
  const igCoreState* state = igCoreState::getInstance();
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

void igMemoryPool::printStatisticsLine(bool printHeader) {
  if (printHeader) {
    igStdOutPrintf("Pool name            NetOvhd  NetOvhdHi NetCnt NetCntHi  PreSize  PoolSize AHi\n");
    igStdOutFlush();
  }
  igStdOutPrintf("%-19.19s%9d%11d%7d%9d%9d%10d%4d\n", _poolName, static_cast<int>(_localNetAllocatedWithOverhead),
                 static_cast<int>(_localNetAllocatedWithOverheadHigh), static_cast<int>(_localNetAllocationCount),
                 static_cast<int>(_localNetAllocationCountHigh), static_cast<int>(getPreSize()),
                 static_cast<int>(getPoolSize()), getArenaCountHigh());
  igStdOutFlush();
}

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
  info->_lowMemory = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(_lowMemory));
  info->_highMemory = static_cast<unsigned int>(reinterpret_cast<uintptr_t>(_highMemory));
  return 0;
}

int igMemoryPool::addStatistics(igMemoryPoolStatisticsInfo* info) {
  info->_allocated += _localAllocated;
  info->_freed += _localFreed;
  info->_netAllocated += _localNetAllocated;
  info->_netAllocatedHigh += _localNetAllocatedHigh;
  info->_allocatedWithOverhead += _localAllocatedWithOverhead;
  info->_freedWithOverhead += _localFreedWithOverhead;
  info->_netAllocatedWithOverhead += _localNetAllocatedWithOverhead;
  info->_netAllocatedWithOverheadHigh += _localNetAllocatedWithOverheadHigh;
  info->_allocationCount += _localAllocationCount;
  info->_freeCount += _localFreeCount;
  info->_netAllocationCount += _localNetAllocationCount;
  info->_netAllocationCountHigh += _localNetAllocationCountHigh;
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

void igMemoryPool::addToMemoryMap(igMemoryMap* map) {
  if (!_isActive || getPoolSize() == 0) return;
  char annotation[igMemoryMapEntry::kTextSize];
  std::snprintf(annotation, sizeof annotation, "Pool %s", getClassName());
  map->add(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(_rawMemory)), _fixedSize, annotation, _poolName);
}

void igMemoryPool::dumpMemory(int unitSize, int unitsPerLine, int addressDigits, const char* fileName) {
  if (_rawMemory) igDumpMemory(unitSize, unitsPerLine, addressDigits, _rawMemory, _fixedSize, fileName);
}

// Events go to the pool's event tracker. Trackers (igEventTracker) come with
// the Core's event-tracking service; until then no pool has one, so nothing is
// tracked and the tracked variants below are the plain operations.
igEventTracker* igMemoryPool::getEventTracker() { return _eventTracker; }
void igMemoryPool::setEventTracker(igEventTracker*) {}
int igMemoryPool::trackEvent(igTrackerEvent*, unsigned int, int) { return 0; }

void* igMemoryPool::mallocElementTracked(const char*, const char*, const char*, int, unsigned int, int) {
  return mallocElement();
}
void* igMemoryPool::mallocTracked(unsigned int size, const char*, const char*, const char*, int, unsigned int, int) {
  return malloc(size);
}
void* igMemoryPool::mallocAlignedTracked(unsigned int size, unsigned int alignment, const char*, const char*,
                                         const char*, int, unsigned int, int) {
  return mallocAligned(size, alignment);
}
void* igMemoryPool::callocTracked(unsigned int count, unsigned int size, const char*, const char*, const char*, int,
                                  unsigned int, int) {
  return calloc(count, size);
}
void* igMemoryPool::callocAlignedTracked(unsigned int count, unsigned int size, unsigned int alignment, const char*,
                                         const char*, const char*, int, unsigned int, int) {
  return callocAligned(count, size, alignment);
}
void* igMemoryPool::reallocTracked(void* ptr, unsigned int size, const char*, const char*, const char*, int,
                                   unsigned int, int) {
  return realloc(ptr, size);
}
void* igMemoryPool::reallocAlignedTracked(void* ptr, unsigned int size, unsigned int alignment, const char*,
                                          const char*, const char*, int, unsigned int, int) {
  return reallocAligned(ptr, size, alignment);
}
char* igMemoryPool::strdupTracked(const char* text, const char*, const char*, const char*, int, unsigned int, int) {
  return strdup(text);
}
char* igMemoryPool::strdupAlignedTracked(const char* text, unsigned int alignment, const char*, const char*,
                                         const char*, int, unsigned int, int) {
  return strdupAligned(text, alignment);
}
int igMemoryPool::mallocMultipleTracked(int count, const unsigned int* sizes, void** out, const char*, const char*,
                                        const char*, int, unsigned int, int) {
  return mallocMultiple(count, sizes, out);
}
int igMemoryPool::mallocMultipleAlignedTracked(int count, const unsigned int* sizes, void** out,
                                               const unsigned int* alignments, const char*, const char*,
                                               const char*, int, unsigned int, int) {
  return mallocMultipleAligned(count, sizes, out, alignments);
}
void igMemoryPool::freeMultipleTracked(int count, void** ptrs, const char*, const char*, const char*, int,
                                       unsigned int, int) {
  freeMultiple(count, ptrs);
}
void* igMemoryPool::mallocFromSystemTracked(unsigned int size, const char*, const char*, const char*, int,
                                            unsigned int, int) {
  return mallocFromSystem(size);
}
void igMemoryPool::freeTracked(void* ptr, const char*, const char*, const char*, int, unsigned int, int) {
  free(ptr);
}
void igMemoryPool::libraryFreeTracked(void* ptr, const char*, const char*, const char*, int, unsigned int, int) {
  free(ptr);
}

// Delayed blocks wait, filled with 0x99, in _delayedFreeList, so that a write
// after free shows up in checkHeap. The list is an engine object, so it can
// only be made once the Core runs; before that (or when it cannot be made, or
// would live in this very pool) the block is freed at once: the pool must not
// lose it.
namespace {

constexpr unsigned char kDelayedFill = 0x99;

igPointerList* makeDelayedFreeList(igMemoryPool* owner) {
  igCoreState* core = igCoreState::getInstance();
  igMemoryPool* pool = igGetNonTrackedMemoryPool();
  if (!core || !core->_running || !pool || pool == owner) return nullptr;
  auto* list = static_cast<igPointerList*>(igMetaObject::createInstance(igPointerList::getClassMeta(), pool));
  if (!list) return nullptr;
  int capacity = 0x40000;
  if (core->_registry)
    core->_registry->getIntValue(igRegistry::kCoreSection, "DelayedFreeBlockCapacity", capacity, capacity, false);
  if (capacity > 0) list->setCapacity(capacity, igPointerList::kElementSize);
  return list;
}

}  // namespace

void igMemoryPool::delayFree(void* block, unsigned int size) {
  if (!_delayedFreeList) _delayedFreeList = makeDelayedFreeList(this);
  if (_delayedFreeList) {
    std::memset(block, kDelayedFill, size);
    if (_delayedFreeList->appendArray(1, &block) == 0) return;
  }
  const int flags = _poolOptionFlags;
  const HeapIntegrityCheckLevel checkLevel = _heapIntegrityCheckLevel;
  _poolOptionFlags = flags & ~kDelayFree;
  _heapIntegrityCheckLevel = kNoChecking;
  free(block);
  _poolOptionFlags = flags;
  _heapIntegrityCheckLevel = checkLevel;
}

int igMemoryPool::checkDelayedFreeBlocks() {
  if (!_delayedFreeList) return 0;
  auto* const* blocks = static_cast<unsigned char* const*>(_delayedFreeList->getData());
  for (int i = 0; i < _delayedFreeList->getCount(); ++i) {
    unsigned char* block = blocks[i];
    const unsigned int size = getSize(block);
    for (unsigned int offset = 0; offset < size; ++offset) {
      if (block[offset] != kDelayedFill) {
        reportNotice("Delayed free block 0x%08x from pool %s modified at offset %d (0x%x).\n",
                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(block)), getName(), static_cast<int>(offset),
                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(block + offset)));
        return 1;
      }
    }
  }
  return 0;
}

void igMemoryPool::flushDelayedFrees() {
  if (!_delayedFreeList || _delayedFreeList->getCount() == 0) return;
  const int flags = _poolOptionFlags;
  const HeapIntegrityCheckLevel checkLevel = _heapIntegrityCheckLevel;
  _poolOptionFlags = flags & ~kDelayFree;
  _heapIntegrityCheckLevel = kNoChecking;
  auto* const* blocks = static_cast<void* const*>(_delayedFreeList->getData());
  for (int i = 0; i < _delayedFreeList->getCount(); ++i) free(blocks[i]);
  _delayedFreeList->setCount(0, igPointerList::kElementSize);
  _poolOptionFlags = flags;
  _heapIntegrityCheckLevel = checkLevel;
}

void igMemoryPool::setDelayedFreeList(igPointerList* list) {
  flushDelayedFrees();
  igPointerList* old = _delayedFreeList;
  _delayedFreeList = list;  // held without a count
  if (old && old != list) old->release();
}

void igSetMemoryEventMask(unsigned int mask) { igMemoryPool::_memoryEventMask = mask; }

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
      g.netAllocatedWithOverhead, g.netAllocatedWithOverheadHigh, g.allocationCount, g.freeCount,
      g.netAllocationCount, g.netAllocationCountHigh);
  igStdOutFlush();
}

void igPrintGlobalPoolStatisticsLine(bool printHeader) {
  if (printHeader) {
    igStdOutPrintf("     Owned Allocated    Freed   NetOvhd  NetOvhdHi  PoolFree  NetCnt  NetCntHi\n");
    igStdOutFlush();
  }
  const igMemoryPool::GlobalStatistics& g = igMemoryPool::_globalStatistics;
  const unsigned int allocated = igSystemMemory::getAllocatedAndInUse();
  igStdOutPrintf("%10d%10d%9d%10d%11d%10d%8d%10d\n", static_cast<int>(igSystemMemory::getTotalSize()),
                 static_cast<int>(allocated), static_cast<int>(igSystemMemory::getAllocatedAndAvailable()),
                 static_cast<int>(g.netAllocatedWithOverhead), static_cast<int>(g.netAllocatedWithOverheadHigh),
                 static_cast<int>(allocated - g.netAllocatedWithOverheadHigh), static_cast<int>(g.netAllocationCount),
                 static_cast<int>(g.netAllocationCountHigh));
  igStdOutFlush();
}

void igPrintAllPoolStatistics(const char* title) {
  igStdOutPrintf("%s:\n", title ? title : "Pool statistics");
  igStdOutFlush();
  const igMemoryPoolList* table = igMemoryPool::getPoolTable();
  if (!table) return;
  for (int i = 0; i < table->count; ++i) {
    igMemoryPool* pool = table->data[i];
    if (!pool) continue;
    igStdOutPrintf("Pool statistics for %s (%s):\n", pool->getName(), pool->getClassName());
    igStdOutFlush();
    pool->printStatistics(nullptr);
  }
}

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
