// The abstract allocator behind every allocation of the engine and the game:
// a pool's identity, sizes, options, lock and statistics, the process-wide
// pool table and rank list, and the 123 operations every pool kind answers.
#pragma once

#include <cstdint>

#include "engine/core/memory/igMemoryPoolKeywords.h"
#include "engine/core/memory/igPoolOwnerTable.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

class igSemaphore;
class igEventTracker;
class igPointerList;
class igMemoryMap;
struct igTrackerEvent;
class igMemoryPoolStatisticsInfo;
class igMetaEnum;
class igMemoryPoolInfo;

// count x size in *product; false, leaving *product alone, when the product
// does not fit 32 bits.
inline bool igMultiplySize(unsigned int count, unsigned int size, unsigned int* product) {
  const uint64_t n = static_cast<uint64_t>(count) * size;
  if (n > 0xFFFFFFFFu) return false;
  *product = static_cast<unsigned int>(n);
  return true;
}

// A growable array of pool pointers in the Bootstrap pool: the pool table and
// the rank list.
struct igMemoryPoolList {
  igMemoryPool** data;
  int count;
  int capacity;
};

class igMemoryPool : public igObject {
  IG_DECLARE_META(igMemoryPool)

 public:
  enum PoolOptionFlags {
    kSentinels = 0x1,
    kFillMemory = 0x2,
    kZeroMemory = 0x4,
    kAutoLock = 0x8,
    kUseGlobalLock = 0x10,
    kContiguous = 0x20,
    kAssertOnMaxSizeReached = 0x40,
    kAssertOnPreSizeReached = 0x80,
    kAssertOnSystemMemoryExhausted = 0x100,
    kAssertOnMemoryOperation = 0x200,
    kInhibitArenaCountMessage = 0x400,
    kPageAllocator = 0x800,
    kPhysicalAllocator = 0x1000,
    kDelayFree = 0x2000,
  };
  enum MessageLevel {
    kNoMessages = 0,
    kErrorMessages = 1,
    kWarningMessages = 2,
    kNotifications = 3,
  };
  enum HeapIntegrityCheckLevel {
    kNoChecking = 0,
    kLightChecking = 1,
    kModerateChecking = 2,
    kHeavyChecking = 3,
  };
  // Reasons passed to handleAllocationFailure.
  enum AllocationFailure {
    kFailureMaxSize = 1,
    kFailureFixedPoolExhausted = 2,
    kFailureSystemMemoryExhausted = 3,
    kFailureOperationRefused = 4,
    kFailurePreSizeReached = 5,
  };

  using WalkBlocksCallback = int (*)(void* block, unsigned int size, bool inUse, void* userData);

  // Header, virtual table, no lock and no event tracker; the caller then runs
  // resetToDefaults.
  igMemoryPool();

  // Storage of pool objects that must exist before any pool does.
  static void* operator new(std::size_t size, std::size_t extra) noexcept;
  static void operator delete(void* block);

  // igObject operations.
  void userDestruct() override;
  void userInitialize(bool fromFile) override;
  void userRelease() override;
  void userReset(bool fresh) override;

  // 19-32: allocation.
  virtual void* malloc(unsigned int size) = 0;
  virtual void* mallocAligned(unsigned int size, unsigned int alignment) = 0;
  virtual void* calloc(unsigned int count, unsigned int size) = 0;
  virtual void* callocAligned(unsigned int count, unsigned int size, unsigned int alignment) = 0;
  virtual void* realloc(void* ptr, unsigned int size) = 0;
  virtual void* reallocAligned(void* ptr, unsigned int size, unsigned int alignment) = 0;
  virtual void* mallocElement();
  virtual char* strdup(const char* text);
  virtual char* strdupAligned(const char* text, unsigned int alignment);
  virtual int mallocMultiple(int count, const unsigned int* sizes, void** out) = 0;
  virtual int mallocMultipleAligned(int count, const unsigned int* sizes, void** out,
                                    const unsigned int* alignments) = 0;
  virtual void freeMultiple(int count, void** ptrs) = 0;
  virtual void* mallocFromSystem(unsigned int size);
  virtual void free(void* ptr) = 0;

  // 33-48: event tracking. Every tracked variant does the plain operation and
  // hands a memory event annotated with the caller's texts and line to
  // trackEvent (categoryMask, depth + 1).
  virtual int trackEvent(igTrackerEvent* event, unsigned int categoryMask, int depth);
  virtual void* mallocElementTracked(const char* group, const char* annotation, const char* file, int line,
                                     unsigned int categoryMask, int depth);
  virtual void* mallocTracked(unsigned int size, const char* group, const char* annotation, const char* file, int line,
                              unsigned int categoryMask, int depth);
  virtual void* mallocAlignedTracked(unsigned int size, unsigned int alignment, const char* group,
                                     const char* annotation, const char* file, int line, unsigned int categoryMask,
                                     int depth);
  virtual void* callocTracked(unsigned int count, unsigned int size, const char* group, const char* annotation,
                              const char* file, int line, unsigned int categoryMask, int depth);
  virtual void* callocAlignedTracked(unsigned int count, unsigned int size, unsigned int alignment, const char* group,
                                     const char* annotation, const char* file, int line, unsigned int categoryMask,
                                     int depth);
  virtual void* reallocTracked(void* ptr, unsigned int size, const char* group, const char* annotation,
                               const char* file, int line, unsigned int categoryMask, int depth);
  virtual void* reallocAlignedTracked(void* ptr, unsigned int size, unsigned int alignment, const char* group,
                                      const char* annotation, const char* file, int line, unsigned int categoryMask,
                                      int depth);
  virtual char* strdupTracked(const char* text, const char* group, const char* annotation, const char* file, int line,
                              unsigned int categoryMask, int depth);
  virtual char* strdupAlignedTracked(const char* text, unsigned int alignment, const char* group,
                                     const char* annotation, const char* file, int line, unsigned int categoryMask,
                                     int depth);
  virtual int mallocMultipleTracked(int count, const unsigned int* sizes, void** out, const char* group,
                                    const char* annotation, const char* file, int line, unsigned int categoryMask,
                                    int depth);
  virtual int mallocMultipleAlignedTracked(int count, const unsigned int* sizes, void** out,
                                           const unsigned int* alignments, const char* group, const char* annotation,
                                           const char* file, int line, unsigned int categoryMask, int depth);
  virtual void freeMultipleTracked(int count, void** ptrs, const char* group, const char* annotation, const char* file,
                                   int line, unsigned int categoryMask, int depth);
  virtual void* mallocFromSystemTracked(unsigned int size, const char* group, const char* annotation, const char* file,
                                        int line, unsigned int categoryMask, int depth);
  virtual void freeTracked(void* ptr, const char* group, const char* annotation, const char* file, int line,
                           unsigned int categoryMask, int depth);
  // The same as freeTracked; the entry point of library code.
  virtual void libraryFreeTracked(void* ptr, const char* group, const char* annotation, const char* file, int line,
                                  unsigned int categoryMask, int depth);

  // 49-60: raw memory.
  virtual void* getRawMemory();
  virtual int setRawMemoryForPool(void* raw, unsigned int size, bool isCorvaneMemory);
  virtual int createFixedSizeArenaFromSystem(unsigned int size);
  virtual int createFixedSizeArenaFromPool(unsigned int size, igMemoryPool* pool);
  virtual int deleteArena();
  // Grows a dynamic pool: the address of the range, or kNoAddress.
  virtual void* allocateFromSystem(void* address, unsigned int size);
  virtual int freeToSystem(void* ptr, unsigned int size);
  virtual bool isCorvaneMemory();
  virtual bool isRawMemoryFromSystem();
  virtual bool isOwnedMemory();
  virtual void setOwnedMemory(bool flag);
  virtual bool hasFixedCapacity();

  // 61-69: state and locking.
  virtual void activate();
  virtual void deactivate();
  virtual unsigned int reset();
  virtual int trim(bool aggressive);
  virtual int setLocking(bool on);
  virtual void lock();
  virtual void relock();
  virtual void unlock();
  virtual int unlockAndReturn(int value);

  // 70-98: settings and queries.
  virtual int setAlignment(unsigned int value);
  virtual unsigned int getAlignment();
  virtual int setElementSize(unsigned int value);
  virtual unsigned int getElementSize();
  virtual unsigned int getFixedSize();
  virtual unsigned int getDynamicSize();
  virtual unsigned int getPoolSize();
  virtual bool isPoolSizeKnown();
  virtual unsigned int getMaxSize();
  virtual int setMaxSize(unsigned int value);
  virtual unsigned int getPreSize();
  virtual int setPreSize(unsigned int value);
  virtual unsigned int getMinimumIncrement();
  virtual int setMinimumIncrement(unsigned int value);
  virtual int getArenaCount();
  virtual int getArenaCountHigh();
  virtual int setPoolOptionFlags(int flags);
  // Applies a definition's maximum size, minimum increment, release options,
  // checking and messages (empty texts change nothing).
  virtual int applyPoolInfo(igMemoryPoolInfo* info);
  virtual bool isGetSizeSupported();
  virtual unsigned int getSize(void* ptr);
  virtual unsigned int getLargestAvailable();
  virtual unsigned int getAvailable();
  virtual unsigned int getNetAllocated();
  virtual unsigned int getNetAllocatedWithOverhead();
  virtual unsigned int getNetAllocatedHigh();
  virtual unsigned int getNetAllocatedWithOverheadHigh();
  virtual void* getLowMemory();
  virtual void* getHighMemory();
  virtual unsigned int getSpan();

  // 99-109: reports, checks and the event tracker.
  virtual void printStatistics(const char* title);
  virtual void printStatisticsLine(bool printHeader);
  virtual void printOutstandingAllocations();
  virtual void printBlocks();
  virtual void dumpMemory(int unitSize, int unitsPerLine, int addressDigits, const char* fileName);
  virtual int getStatistics(igMemoryPoolStatisticsInfo* info);
  virtual int addStatistics(igMemoryPoolStatisticsInfo* info);
  virtual bool checkHeap();
  virtual bool walkBlocks(WalkBlocksCallback callback, void* userData);
  virtual igEventTracker* getEventTracker();
  virtual void setEventTracker(igEventTracker* tracker);

  // 110-122: identity, ownership and lifecycle.
  virtual int getPoolIndex();
  virtual void setPoolIndex(int index);
  virtual const char* getName();
  virtual void setName(const char* text);
  virtual bool contains(void* address);
  virtual int changeBlockPool(void* ptr, igMemoryPool* pool);
  virtual bool canChangeBlockPool(igMemoryPool* pool);
  virtual int getBlockPoolIndex(void* ptr);
  virtual void addToMemoryMap(igMemoryMap* map);
  virtual void resetToDefaults();
  virtual int cleanup();
  virtual bool handleAllocationFailure(unsigned int size, int reason, int attempt);
  virtual void onPoolUnregistered(igMemoryPool* pool);

  // Pool messages, as the pool's message level allows: errors (level above 0,
  // after the statistics block), warnings (above 1), notices (above 2).
  void reportError(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void reportWarning(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void reportNotice(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Statistics and delayed freeing (not virtual).
  void resetStatistics(bool takeOutOfGlobal);
  void delayFree(void* block, unsigned int size);
  int checkDelayedFreeBlocks();
  void flushDelayedFrees();
  void setDelayedFreeList(igPointerList* list);

  // The process-wide pool table and rank list.
  static void createPoolTables(igMemoryPool* bootstrapPool);
  static void destroyPoolTables(igMemoryPool* bootstrapPool);
  static void registerPool(igMemoryPool* pool);
  static void unregisterPool(igMemoryPool* pool);
  static void sortPoolsByRank();
  static igMemoryPool* getPoolByIndex(int index) {
    if (!_poolTable || index < 0 || index >= _poolTable->count) return nullptr;
    return _poolTable->data[index];
  }
  static const igMemoryPoolList* getPoolTable() { return _poolTable; }
  static const igMemoryPoolList* getRankList() { return _rankList; }

  // Option texts: case-insensitive substring search (an empty word matches at
  // the end of the text, a null word nowhere); -1 when not found.
  static int findTextNoCase(const char* text, const char* word);
  static void flagsToText(char* buffer, int length, int value, igEnumKeywords keywords);
  static void enumToText(char* buffer, int length, int value, igEnumKeywords keywords);

  // The "no address" answer of allocateFromSystem.
  static inline void* const kNoAddress = reinterpret_cast<void*>(-1);

  // Process-wide defaults, set by the memory options.
  static int _defaultPoolOptionFlags;
  static MessageLevel _defaultMessageLevel;
  static HeapIntegrityCheckLevel _defaultHeapIntegrityCheckLevel;
  static bool _defaultUpdateStatistics;
  static unsigned int _memoryEventMask;

  // The global allocation counters, in the order of the local ones.
  struct GlobalStatistics {
    unsigned int allocated;
    unsigned int freed;
    unsigned int netAllocated;
    unsigned int netAllocatedHigh;
    unsigned int allocatedWithOverhead;
    unsigned int freedWithOverhead;
    unsigned int netAllocatedWithOverhead;
    unsigned int netAllocatedWithOverheadHigh;
    unsigned int allocationCount;
    unsigned int freeCount;
    unsigned int netAllocationCount;
    unsigned int netAllocationCountHigh;
  };
  static GlobalStatistics _globalStatistics;

  // The meta enums of the option flags and of the two levels, made on first
  // request; their names are the keywords of option texts.
  static igMetaEnum* getPoolOptionFlagsMetaEnum();
  static igMetaEnum* getMessageLevelMetaEnum();
  static igMetaEnum* getHeapIntegrityCheckLevelMetaEnum();

  // Reflected fields, in registration order.
  char _poolName[64];
  int _poolIndex;
  int _poolRank;
  int _poolRankIndex;
  bool _isActive;
  // Unreflected, in the padding after _isActive: true while _allocationLock
  // is the engine lock this pool made for itself (setLocking), so that a
  // kind takes its host word without asking the semaphore what it is.
  bool _ownsEngineLock = false;
  igSemaphore* _allocationLock;
  unsigned int _elementSize;
  unsigned int _alignment;
  unsigned int _fixedSize;
  unsigned int _dynamicSize;
  unsigned int _maxSize;
  unsigned int _preSize;
  int _poolPreSized;
  unsigned int _minimumIncrement;
  void* _rawMemory;
  void* _lowMemory;
  void* _highMemory;
  bool _isCorvaneMemory;
  bool _isOwnedMemory;
  int _poolOptionFlags;
  MessageLevel _messageLevel;
  HeapIntegrityCheckLevel _heapIntegrityCheckLevel;
  igEventTracker* _eventTracker;
  unsigned int _localAllocated;
  unsigned int _localFreed;
  unsigned int _localNetAllocated;
  unsigned int _localNetAllocatedHigh;
  unsigned int _localAllocatedWithOverhead;
  unsigned int _localFreedWithOverhead;
  unsigned int _localNetAllocatedWithOverhead;
  unsigned int _localNetAllocatedWithOverheadHigh;
  unsigned int _localAllocationCount;
  unsigned int _localFreeCount;
  unsigned int _localNetAllocationCount;
  unsigned int _localNetAllocationCountHigh;
  bool _updateStatistics;
  bool _updateGlobalStatistics;
  igPointerList* _delayedFreeList;

 private:
  static igMemoryPoolList* _poolTable;
  static igMemoryPoolList* _rankList;
  static bool _arenaCountHintShown;
};

static_assert(sizeof(igMemoryPool::PoolOptionFlags) == 4 && sizeof(igMemoryPool::MessageLevel) == 4);

// The pool that owns an address: the rank list from the highest rank down, the
// first active pool that contains it; null when none does. Inline: every
// igFree asks it, and the owner table answers nearly always.
igMemoryPool* igWalkPoolsForPointer(void* address);
[[gnu::always_inline]] inline bool igPoolOwnerTable::rangeHolds(const igMemoryPool* pool, void* address) {
  const auto raw = reinterpret_cast<uintptr_t>(pool->_rawMemory);
  const auto at = reinterpret_cast<uintptr_t>(address);
  return raw && at >= raw && at - raw < pool->_fixedSize;
}

[[gnu::always_inline]] inline bool igPoolOwnerTable::outranksOtherKinds(const igMemoryPool* pool, void* address) {
  // A reader racing a rebuild sees the generation change and answers false.
  const unsigned int generation = _rankingGeneration.load(std::memory_order_acquire);
  if (generation == 0 || generation != _generation.load(std::memory_order_acquire))
    return outranksOtherKindsAfterRefresh(pool, address);
  const igMemoryPoolList* ranks = igMemoryPool::getRankList();
  const int rank = pool->_poolRankIndex;
  const bool above = ranks && ranks == _ranking.ranks && ranks->count == _ranking.count &&
                     rank > _ranking.topOtherRank && rank < ranks->count && ranks->data[rank] == pool &&
                     !_ranking.ranges.above(rank, address);
  std::atomic_thread_fence(std::memory_order_acquire);
  return above && _rankingGeneration.load(std::memory_order_relaxed) == generation;
}

inline igMemoryPool* igFindPoolOfPointer(void* address) {
  igMemoryPool* owner;
  if (igPoolOwnerTable::find(address, &owner)) return owner;
  return igWalkPoolsForPointer(address);
}
// trim(aggressive) on every active pool from the highest rank down; true when
// any pool released memory.
bool igTrimAllMemoryPools(bool aggressive);
void igAddAllPoolsToMemoryMap(igMemoryMap* map);
void igSetMemoryEventMask(unsigned int mask);

// Statistics updates and process-wide reports. The counting is inline: every
// allocation and free of every pool goes through it.
namespace igMemoryPoolCounting {
// One set of counters (a pool's or the global ones): totals, nets and their
// highs, with and without overhead, and counts.
[[gnu::always_inline]] inline void count(unsigned int size, unsigned int sizeWithOverhead, bool isAllocation,
                                         unsigned int& allocated, unsigned int& freed, unsigned int& net,
                                         unsigned int& netHigh, unsigned int& allocatedWithOverhead,
                                         unsigned int& freedWithOverhead, unsigned int& netWithOverhead,
                                         unsigned int& netWithOverheadHigh, unsigned int& allocationCount,
                                         unsigned int& freeCount, unsigned int& netCount, unsigned int& netCountHigh) {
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
}  // namespace igMemoryPoolCounting

[[gnu::always_inline]] inline void igUpdatePoolStatistics(igMemoryPool* pool, unsigned int size,
                                                          unsigned int sizeWithOverhead, bool isAllocation) {
  igMemoryPoolCounting::count(
      size, sizeWithOverhead, isAllocation, pool->_localAllocated, pool->_localFreed, pool->_localNetAllocated,
      pool->_localNetAllocatedHigh, pool->_localAllocatedWithOverhead, pool->_localFreedWithOverhead,
      pool->_localNetAllocatedWithOverhead, pool->_localNetAllocatedWithOverheadHigh, pool->_localAllocationCount,
      pool->_localFreeCount, pool->_localNetAllocationCount, pool->_localNetAllocationCountHigh);
}

[[gnu::always_inline]] inline void igUpdateGlobalPoolStatistics(unsigned int size, unsigned int sizeWithOverhead,
                                                                bool isAllocation) {
  igMemoryPool::GlobalStatistics& g = igMemoryPool::_globalStatistics;
  igMemoryPoolCounting::count(size, sizeWithOverhead, isAllocation, g.allocated, g.freed, g.netAllocated,
                              g.netAllocatedHigh, g.allocatedWithOverhead, g.freedWithOverhead,
                              g.netAllocatedWithOverhead, g.netAllocatedWithOverheadHigh, g.allocationCount,
                              g.freeCount, g.netAllocationCount, g.netAllocationCountHigh);
}

// Both in one call: the pool's counters when it keeps statistics, and then
// the global ones when it keeps those too.
[[gnu::always_inline]] inline void igCountPoolStatistics(igMemoryPool* pool, unsigned int size,
                                                         unsigned int sizeWithOverhead, bool isAllocation) {
  if (!pool->_updateStatistics) return;
  igUpdatePoolStatistics(pool, size, sizeWithOverhead, isAllocation);
  if (pool->_updateGlobalStatistics) igUpdateGlobalPoolStatistics(size, sizeWithOverhead, isAllocation);
}

void igPrintGlobalPoolStatistics(const char* title);
void igPrintGlobalPoolStatisticsLine(bool printHeader);
void igPrintAllPoolStatistics(const char* title);
// One pool's statistics under a title line; all pools when `pool` is null.
void igPrintPoolStatistics(const char* title, igMemoryPool* pool);

}  // namespace Gap::Core
