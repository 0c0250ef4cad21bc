// The general-purpose pool: a boundary-tag allocator with segregated free
// lists (fast bins, an unsorted bin, 30 small bins of exact sizes, 64 large
// bins sorted by length, a bin bitmap, a top block and a last remainder).
// Block headers carry the user size and the owning pool's index, so any block
// can be traced to its pool and its requested size. The pool grows from the
// system memory manager in page steps, or lives in a fixed raw range. It can
// check its heap at three depths and report numbered errors "(E..)".
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "engine/core/io/igPSPSemaphore.h"
#include "engine/core/memory/igArenaBlock.h"
#include "engine/core/memory/igArenaCache.h"
#include "engine/core/memory/igArenaState.h"
#include "engine/core/memory/igMemoryPool.h"

namespace Gap::Core {

// What bounds the arenas' claims on addresses, shared by all arena pools and
// read on every owner search (so inline here; written in igArenaMemoryPool.cpp).
namespace igArenaClaims {
// The number of live separate system blocks.
inline std::atomic<std::size_t> systemBlockCount{0};
// Set once a block has been handed from one arena pool to another: from then
// on an arena may be asked about blocks in another arena's memory.
inline std::atomic<bool> blocksCrossedArenas{false};
}  // namespace igArenaClaims

class igArenaMemoryPool : public igMemoryPool {
  IG_DECLARE_META(igArenaMemoryPool)

 public:
  // With sentinels, a marker word stands before the user pointer and this
  // word after the user's bytes.
  static constexpr uint32_t kSentinelMarker = 0xAAAAAAAFu;
  static constexpr uint32_t kTailSentinel = 0xBBBBBBBFu;
  static constexpr uint32_t kMaxSentinelOffset = 0x100010u;
  static constexpr unsigned char kNewFill = 0xCD;
  static constexpr unsigned char kFreedFill = 0xFD;
  // Requests of this many bytes or more are never served.
  static constexpr unsigned int kMaxRequest = 0xFFFFFFE0u;
  // The size that asks memoryOperation to free.
  static constexpr unsigned int kFreeRequest = 0xFFFFFFFFu;

  igArenaMemoryPool();

  void destroyWithoutMeta() override;
  void userConstruct(bool fresh) override;
  void userDestruct() override;
  void userReset(bool fresh) override;

  void* malloc(unsigned int size) override;
  void* mallocAligned(unsigned int size, unsigned int alignment) override;
  void* calloc(unsigned int count, unsigned int size) override;
  void* callocAligned(unsigned int count, unsigned int size, unsigned int alignment) override;
  void* realloc(void* ptr, unsigned int size) override;
  void* reallocAligned(void* ptr, unsigned int size, unsigned int alignment) override;
  int mallocMultiple(int count, const unsigned int* sizes, void** out) override;
  int mallocMultipleAligned(int count, const unsigned int* sizes, void** out, const unsigned int* alignments) override;
  void freeMultiple(int count, void** ptrs) override;
  void* mallocFromSystem(unsigned int size) override;
  void free(void* ptr) override;

  int setRawMemoryForPool(void* raw, unsigned int size, bool isCorvaneMemory) override;
  int createFixedSizeArenaFromSystem(unsigned int size) override;
  bool hasFixedCapacity() override;
  void activate() override;
  unsigned int reset() override;
  int trim(bool aggressive) override;
  int getArenaCount() override;
  int getArenaCountHigh() override;
  int setPoolOptionFlags(int flags) override;
  bool isGetSizeSupported() override;
  unsigned int getSize(void* ptr) override;
  void printStatistics(const char* title) override;
  void printOutstandingAllocations() override;
  void printBlocks() override;
  void dumpMemory(int unitSize, int unitsPerLine, int addressDigits, const char* fileName) override;
  bool checkHeap() override;
  bool walkBlocks(WalkBlocksCallback callback, void* userData) override;
  void setPoolIndex(int index) override;
  bool contains(void* address) override;
  // Re-labels the block with the pool's index; the block stays where it is,
  // and freeing it through any owner gives its memory back to this arena.
  int changeBlockPool(void* ptr, igMemoryPool* pool) override;
  bool canChangeBlockPool(igMemoryPool* pool) override;
  int getBlockPoolIndex(void* ptr) override;
  // The base pool's lock, final and inline so that the arena's own calls
  // take its own engine lock's word directly.
  [[gnu::always_inline]] void lock() final {
    if (!(_poolOptionFlags & kAutoLock)) return;
    if (_ownsEngineLock) {
      static_cast<igPSPSemaphore*>(_allocationLock)->_engineLock.lock(true);
    } else if (_allocationLock) {
      igWaitSemaphore(_allocationLock);
    }
  }
  [[gnu::always_inline]] void unlock() final {
    if (!(_poolOptionFlags & kAutoLock)) return;
    if (_ownsEngineLock) {
      // Giving back a free word leaves it free, as signal() does.
      static_cast<igPSPSemaphore*>(_allocationLock)->_engineLock.unlock();
    } else if (_allocationLock) {
      igSignalSemaphore(_allocationLock);
    }
  }
  void addToMemoryMap(igMemoryMap* map) override;
  void resetToDefaults() override;
  int cleanup() override;

  // Whether every arena claims only addresses whose header word lies in its
  // own areas (its raw range or arena blocks): true while no separate system
  // block lives and no block has moved between arenas.
  static bool ownAreasBoundClaims() {
    return igArenaClaims::systemBlockCount.load(std::memory_order_acquire) == 0 &&
           !igArenaClaims::blocksCrossedArenas.load(std::memory_order_acquire);
  }
  // contains(address) for a non-null address while ownAreasBoundClaims()
  // holds.
  bool containsInOwnAreas(void* address);
  // The pool index in the header of the block of a user pointer, read only
  // when the header lies in this pool's own areas; else -1.
  [[gnu::always_inline]] inline int blockPoolIndexInOwnAreas(void* address) const;

  // Whether a pool is of exactly this class, whose malloc and free the
  // direct entries below stand for. The class's type_info is one object in
  // the program (emitted with its key function), so its address tells it
  // without a call.
  static bool isPlain(const igMemoryPool* pool) { return &typeid(*pool) == &typeid(igArenaMemoryPool); }
  // malloc and free for igMalloc and igFree, without their virtual calls:
  // a hit in the front cache is served inline, anything else takes the
  // usual path. Same results, statistics and reports as malloc and free.
  // `initialise` false: the caller writes every byte of the block before
  // any other use, and a cached block is handed out without the pool's
  // zeroing or filling.
  [[gnu::always_inline]] inline void* mallocDirect(unsigned int size, bool initialise = true);
  [[gnu::always_inline]] inline void freeDirect(void* ptr);
  // igFree's short way for a block of this pool: when the block's header
  // lies in one of the pool's areas and names the pool, and nothing ranked
  // above the pool can claim the block, the owner search would answer this
  // pool, and the block is freed as freeDirect does (answers true). False,
  // with nothing done, when that cannot be told without the search.
  [[gnu::always_inline]] inline bool freeIfOwn(void* ptr);
  // igGetSize's short way, on the same terms: the size of a block whose
  // owner the search would answer to be this pool (answers true), as
  // getSize gives it. False, with nothing done, when that cannot be told
  // without the search.
  [[gnu::always_inline]] inline bool sizeIfOwn(void* ptr, unsigned int* size);

  // The front cache of freed small blocks: off until switched on here.
  // Switching it off flushes it into the bins. Reports and statistics are
  // the same either way.
  void setFreeCache(bool on);
  bool isFreeCacheOn() const { return _arenaState && cache()->enabled; }

  // 123-129.
  virtual unsigned int getSystemPoolSize();
  virtual bool containsInArenas(void* address);
  virtual bool checkHeapUnlocked();
  // The one entry behind every allocation, reallocation and free (size
  // kFreeRequest).
  virtual void* memoryOperation(void* ptr, unsigned int size, unsigned int alignment);
  virtual void* allocateFromSystemTop(unsigned int size);
  virtual void updateArenaBlockList(uintptr_t start, intptr_t delta);

  // Reflected fields after igMemoryPool's.
  igArenaState* _arenaState;
  unsigned int _smallestChunkSize;

 private:
  // Where a user pointer's block lies.
  struct Located {
    uintptr_t block = 0;
    uint32_t offset = 0;  // sentinel offset back to the block's user area; 0 without sentinels
    bool marker = false;
  };

  // Setup.
  bool allocateArenaState();
  void releaseArenaState();
  void initializeState();
  // Widens the address range over the arena blocks (the range is cleared
  // with the counters while the blocks live on).
  void coverArenaBlocks();
  // The pool's lock does nothing without kAutoLock: the hot paths skip the
  // call then.
  [[gnu::always_inline]] void lockPool() {
    if (_poolOptionFlags & kAutoLock) lock();
  }
  [[gnu::always_inline]] void unlockPool() {
    if (_poolOptionFlags & kAutoLock) unlock();
  }
  uint32_t roundedSmallest() const { return (_smallestChunkSize + 7) & ~7u; }
  uint32_t requestLength(uint32_t size, bool extended) const;
  uint32_t fastLimit() const { return _arenaState->fastBinLimit & ~igArenaState::kFlagMask; }
  uintptr_t emptyTop() const;
  uintptr_t binAt(int bin) const;
  uint32_t topLength() const;
  // The end of the arena block (or raw range) that holds the top.
  uintptr_t topAreaEnd() const;
  int arenaIndexOf(uintptr_t address) const;

  // Reports.
  // The block, block-and-value, structure and suspect-block report forms.
  void reportBlock(int code, uintptr_t block);
  void reportBlockValue(int code, uintptr_t block, uintptr_t value);
  void reportStructure(int code);
  void reportSuspect(const char* label, uintptr_t block);
  void countBlock(unsigned int size, unsigned int length, bool isAllocation);

  // Pointers handed to users.
  bool locate(void* ptr, Located* out) const;
  // As locate, for any address: false unless every header word it reads lies
  // in memory this pool took (its raw range, an arena block or a separate
  // system block).
  bool locateOwned(void* ptr, Located* out) const;
  // As locateOwned, with the area [start, end) that holds the header known.
  bool locateWithin(uintptr_t user, uintptr_t start, uintptr_t end, Located* out) const;
  // The raw range or arena block of this pool holding the byte at `at`, as
  // [*start, *end); inline for the owner search.
  bool ownArea(uintptr_t at, uintptr_t* start, uintptr_t* end) const;
  // The memory whose headers this pool may read at `at`: its own areas, any
  // separate system block, and once blocks have moved between arena pools,
  // the other arenas' areas.
  bool headerArea(uintptr_t at, uintptr_t* start, uintptr_t* end) const;
  unsigned int userSizeOf(uintptr_t block, uint32_t sentinelOffset) const;
  void writeSentinels(uintptr_t userPointer, uint32_t offset, unsigned int size);
  bool tailSentinelOk(uintptr_t userPointer, unsigned int size, uint32_t* found) const;
  void* freeLocked(void* ptr, unsigned int alignment);
  // The arena whose memory holds a block labelled with this pool's index
  // when that is another arena's (changeBlockPool only re-labels a block, it
  // stays where it was made); null for blocks in this pool's own memory or
  // separate system blocks. `*elsewhere` is true when the block lies outside
  // this pool's memory, also when no arena holds it any more.
  igArenaMemoryPool* holderOf(uintptr_t block, bool* elsewhere) const;
  // Frees a block of this arena's memory that another pool's label sent
  // here: it is labelled this pool's again and freed into these bins.
  void* takeBack(void* ptr, unsigned int alignment);
  // A block named by another pool's label whose memory no arena holds is
  // not freed: only its holder's bins may take it.
  void* refuseStrayBlock(uintptr_t user);
  void* reallocLocked(void* ptr, unsigned int size, unsigned int alignment);
  void* allocateLocked(unsigned int size, unsigned int alignment);
  // Inline, as is takeBlock: both lie on every allocation's path (takeBlock
  // is defined in igArenaMemoryPool.cpp, its only user).
  inline void* finishAllocation(uintptr_t block, unsigned int size, uint32_t headOffset, bool fresh);
  void releaseBlock(uintptr_t block);
  void releaseMember(uintptr_t member, void* ptr);

  // The header of a block of this pool whose owner the search would answer
  // to be this pool, told from the block's header where it lies in one of
  // the pool's areas and no pool ranked above could claim it; 0 when that
  // cannot be told without the search.
  [[gnu::always_inline]] inline uintptr_t trustedBlock(void* ptr) const;

  // The front cache.
  igArenaCache* cache() const { return igArenaCacheOf(_arenaState); }
  // A cached block of exactly `length`, its cached bit cleared; 0 when none.
  uintptr_t takeCached(uint32_t length);
  // Keeps a freed block (its statistics counted) in the cache; false when
  // it must go to the bins.
  bool cacheBlock(uintptr_t block, uint32_t length);
  // Frees every cached block into the bins.
  void flushCache();
  // Whether freeing a block here is only counting it and filing it in the
  // cache or the bins: no delayed, refused, checked, filled or
  // sentinel-guarded frees.
  bool freesOnlyFile() const {
    return !(_poolOptionFlags & (kDelayFree | kAssertOnMemoryOperation | kSentinels | kFillMemory)) && _isActive &&
           _arenaState && _heapIntegrityCheckLevel < kLightChecking;
  }
  // Counts a freed block of `size` bytes and files it in the cache, or in
  // the bins when the cache does not take it. The caller holds the lock.
  [[gnu::always_inline]] void fileFreedBlock(uintptr_t block, unsigned int size, uint32_t length) {
    countBlock(size, length, false);
    if (!cacheBlock(block, length)) freeBlock(block, true);
  }

  // The block allocator.
  uintptr_t allocateBlock(uint32_t length, unsigned int size);
  // A block for a request of request32 bytes with its header written; 0
  // (after the E94 notice) when none can be had. The caller holds the lock.
  inline uintptr_t takeBlock(uint32_t request32, unsigned int size, unsigned int alignment);
  // Merges a free block with its free neighbours and files it: into the top
  // (answers true; `length` is then the top's) or the unsorted bin.
  bool mergeFree(uintptr_t& block, uint32_t& length);
  // Hands a block of another pool (index owner) to that pool; releases our lock.
  void* forwardToOwner(void* ptr, int owner, const char* code, unsigned int size, unsigned int alignment);
  uintptr_t allocateAligned(uint32_t length, uint32_t alignment, uint32_t header, unsigned int size);
  uintptr_t reallocateBlock(uintptr_t block, uint32_t length, bool* moved, unsigned int size);
  // Frees a block into the bins (checked first unless `checked`).
  void freeBlock(uintptr_t block, bool checked = false);
  uintptr_t cutFromTop(uintptr_t length);
  bool consolidateFastBins();
  void unlinkFree(uintptr_t block);
  void placeUnsorted(uintptr_t block, uint32_t length);
  void clearFastFlagIfEmpty();
  void markBin(int bin);
  static int binIndex(uint32_t length);

  // Growth.
  enum class Growth { kGrown, kRetry, kFailed };
  Growth grow(uint32_t length, unsigned int size, int* attempt);
  uint32_t growthSize(uint64_t needed, int code, unsigned int size, int* attempt, bool* presized);
  bool askPreSize(unsigned int size, int attempt, int code);
  void extendArenaBlock(int index, uintptr_t end, uint32_t growth);
  bool appendArenaBlock(uintptr_t start, uint32_t size);
  void closeTop(uintptr_t top, uintptr_t end);
  void setTop(uintptr_t block, uint32_t length);
  void suspectTopCheck(const char* label);

  // Checks, trimming and walks.
  bool checkGeneral(uintptr_t block, uint32_t length, bool isTop);
  bool checkFree(uintptr_t block);
  bool checkInUse(uintptr_t block);
  bool checkAllocated(uintptr_t block, uint32_t requested);
  bool checkTop();
  bool checkControlStructure();
  bool checkArenaBlocks();
  enum class Walk { kCheck, kTrim, kQuiet };
  bool walkArenaBlock(int index, uintptr_t start, uintptr_t end, Walk mode, WalkBlocksCallback callback,
                      void* userData);
  bool blockInUse(uintptr_t block, uintptr_t end) const;
  // A free-list link that can be followed: a bin head or a block address.
  bool linkPlausible(uintptr_t link) const;
  bool blockListUsable() const;
  bool trimArenaBlock(int index, uintptr_t start, uintptr_t end, bool aggressive);
  bool trimTop(uint32_t pad, bool aggressive);
  void removeArenaBlock(int index);
  void heavyCheck();
};

// The small steps of the block allocator, inline for its speed.

inline uintptr_t igArenaMemoryPool::emptyTop() const { return binAt(igArenaState::kUnsortedBin); }

inline uintptr_t igArenaMemoryPool::binAt(int bin) const {
  return reinterpret_cast<uintptr_t>(&_arenaState->bins[bin]);
}

inline uint32_t igArenaMemoryPool::topLength() const {
  const uintptr_t top = _arenaState->top;
  return top == emptyTop() ? 0 : igArenaBlock::length(top);
}

inline int igArenaMemoryPool::arenaIndexOf(uintptr_t address) const {
  const igArenaState* state = _arenaState;
  if (!state->blockList) return -1;
  for (int i = state->blockListCount - 2; i >= 0; i -= 2) {
    if (state->blockList[i] <= address && address < state->blockList[i + 1]) return i;
  }
  return -1;
}

inline bool igArenaMemoryPool::ownArea(uintptr_t at, uintptr_t* start, uintptr_t* end) const {
  const auto raw = reinterpret_cast<uintptr_t>(_rawMemory);
  if (raw && at >= raw && at - raw < _fixedSize) {
    *start = raw;
    *end = raw + _fixedSize;
    return true;
  }
  const int index = _arenaState ? arenaIndexOf(at) : -1;
  if (index < 0) return false;
  *start = _arenaState->blockList[index];
  *end = _arenaState->blockList[index + 1];
  return true;
}

inline void igArenaMemoryPool::markBin(int bin) { _arenaState->binMap[bin >> 5] |= 1u << (bin & 31); }

inline bool igArenaMemoryPool::locate(void* ptr, Located* out) const {
  const auto user = reinterpret_cast<uintptr_t>(ptr);
  if (igArenaBlock::load(user - 4) == kSentinelMarker) {
    const uint32_t offset = igArenaBlock::load(user - 8);
    if (offset > kMaxSentinelOffset) return false;
    out->marker = true;
    out->offset = offset;
    out->block = igArenaBlock::fromUser(user - offset);
  } else {
    out->marker = false;
    out->offset = 0;
    out->block = igArenaBlock::fromUser(user);
  }
  return true;
}

inline bool igArenaMemoryPool::locateWithin(uintptr_t user, uintptr_t start, uintptr_t end, Located* out) const {
  const auto inside = [&](uintptr_t from, uint32_t length) {
    return from >= start && from <= end && end - from >= length;
  };
  uintptr_t area = user;
  if (igArenaBlock::load(user - 4) == kSentinelMarker) {
    if (!inside(user - 8, 8)) return false;
    const uint32_t offset = igArenaBlock::load(user - 8);
    if (offset > kMaxSentinelOffset || offset > user) return false;
    area = user - offset;
    out->marker = true;
    out->offset = offset;
  } else {
    out->marker = false;
    out->offset = 0;
  }
  if (area < 1 || !inside(area - 1, 1)) return false;
  const uintptr_t block = igArenaBlock::fromUser(area);
  if (block > area || !inside(block, igArenaBlock::kShortHeader) ||
      (igArenaBlock::isExtended(block) && !inside(block, igArenaBlock::kLongHeader)))
    return false;
  out->block = block;
  return true;
}

inline int igArenaMemoryPool::blockPoolIndexInOwnAreas(void* address) const {
  const auto user = reinterpret_cast<uintptr_t>(address);
  uintptr_t start, end;
  Located at;
  if (user < 4 || !ownArea(user - 4, &start, &end) || !locateWithin(user, start, end, &at)) return -1;
  return igArenaBlock::poolIndex(at.block);
}

inline unsigned int igArenaMemoryPool::userSizeOf(uintptr_t block, uint32_t sentinelOffset) const {
  const uint32_t size = igArenaBlock::sizeField(block);
  return sentinelOffset ? size - sentinelOffset - 4 : size;
}

inline void igArenaMemoryPool::writeSentinels(uintptr_t userPointer, uint32_t offset, unsigned int size) {
  igArenaBlock::store(userPointer - 8, offset);
  igArenaBlock::store(userPointer - 4, kSentinelMarker);
  igArenaBlock::store(userPointer + size, kTailSentinel);
}

inline bool igArenaMemoryPool::tailSentinelOk(uintptr_t userPointer, unsigned int size, uint32_t* found) const {
  *found = igArenaBlock::load(userPointer + size);
  return *found == kTailSentinel;
}

inline uint32_t igArenaMemoryPool::requestLength(uint32_t size, bool extended) const {
  const uint32_t header =
      extended || size >= igArenaBlock::kShortSizeLimit || _poolIndex >= igArenaBlock::kShortPoolLimit
          ? igArenaBlock::kLongHeader
          : igArenaBlock::kShortHeader;
  const uint32_t length = (size + header + 7) & ~7u;
  return length < _smallestChunkSize ? _smallestChunkSize : length;
}

[[gnu::always_inline]] inline void igArenaMemoryPool::countBlock(unsigned int size, unsigned int length,
                                                                 bool isAllocation) {
  igCountPoolStatistics(this, size, length, isAllocation);
}

inline void igArenaMemoryPool::setTop(uintptr_t block, uint32_t length) {
  _arenaState->top = static_cast<uint32_t>(block);
  igArenaBlock::writeFree(block, length, _poolIndex);
}

inline void igArenaMemoryPool::unlinkFree(uintptr_t block) {
  const uintptr_t forward = igArenaBlock::forward(block);
  const uintptr_t backward = igArenaBlock::backward(block);
  igArenaBlock::setBackward(forward, backward);
  igArenaBlock::setForward(backward, forward);
}

inline void igArenaMemoryPool::placeUnsorted(uintptr_t block, uint32_t length) {
  igArenaBlock::writeFree(block, length, _poolIndex);
  const uintptr_t head = binAt(igArenaState::kUnsortedBin);
  const uintptr_t first = igArenaBlock::forward(head);
  igArenaBlock::setForward(block, first);
  igArenaBlock::setBackward(block, head);
  igArenaBlock::setBackward(first, block);
  igArenaBlock::setForward(head, block);
}

[[gnu::always_inline]] inline uintptr_t igArenaMemoryPool::takeCached(uint32_t length) {
  igArenaCache* c = cache();
  // A contiguous pool hands out only fresh memory from the top.
  if (length > igArenaCache::kLimit || c->held == 0 || (_poolOptionFlags & kContiguous)) return 0;
  const int index = igArenaCache::classOf(length);
  const uintptr_t block = c->heads[index];
  if (!block) return 0;
  c->heads[index] = static_cast<uint32_t>(igArenaBlock::forward(block));
  --c->counts[index];
  --c->held;
  igArenaBlock::store(block, igArenaBlock::first(block) & ~igArenaBlock::kCached);
  return block;
}

[[gnu::always_inline]] inline bool igArenaMemoryPool::cacheBlock(uintptr_t block, uint32_t length) {
  igArenaCache* c = cache();
  // Checked heaps free into the bins, where each free is checked at once.
  if (length > igArenaCache::kLimit || !c->enabled || _heapIntegrityCheckLevel >= kLightChecking) return false;
  // A block freed twice is in its list already.
  if (igArenaBlock::isCached(block)) return true;
  const int index = igArenaCache::classOf(length);
  if (c->counts[index] >= igArenaCache::kDepth) return false;
  if (_updateStatistics && _localNetAllocatedWithOverhead == 0) {
    // An emptied pool merges its free memory back into the top, all but a
    // few cached blocks: a pool that empties on every release (one object
    // made and released over and over) would otherwise flush and merge on
    // each. What it keeps is bounded by one class's depth, free to walks,
    // reports and statistics, and flushed before the pool grows or trims.
    if (c->held >= igArenaCache::kDepth) {
      flushCache();
      return false;
    }
    if (_arenaState->fastBinLimit & igArenaState::kFastBlocks) consolidateFastBins();
  }
  igArenaBlock::store(block, igArenaBlock::first(block) | igArenaBlock::kCached);
  igArenaBlock::setForward(block, c->heads[index]);
  c->heads[index] = static_cast<uint32_t>(block);
  ++c->counts[index];
  ++c->held;
  return true;
}

[[gnu::always_inline]] inline void* igArenaMemoryPool::finishAllocation(uintptr_t block, unsigned int size,
                                                                        uint32_t headOffset, bool fresh) {
  const uint32_t request = headOffset ? size + headOffset + 4 : size;
  const uint32_t length = igArenaBlock::length(block);
  if (igArenaBlock::sizeField(block) != request) reportBlock(65, block);
  if (_heapIntegrityCheckLevel >= kLightChecking) checkAllocated(block, requestLength(request, false));
  countBlock(size, length, true);
  const uintptr_t user = igArenaBlock::user(block) + headOffset;
  if (headOffset) writeSentinels(user, headOffset, size);
  if (fresh) {
    if (_poolOptionFlags & kFillMemory) {
      std::memset(reinterpret_cast<void*>(user), kNewFill, size);
    } else if (_poolOptionFlags & kZeroMemory) {
      igArenaBlock::zero(user, size);
    }
  }
  unlockPool();
  return reinterpret_cast<void*>(user);
}

inline void* igArenaMemoryPool::mallocDirect(unsigned int size, bool initialise) {
  // What memoryOperation refuses or reports, sentinels and wider alignments
  // go the usual way.
  if ((_poolOptionFlags & (kAssertOnMemoryOperation | kSentinels)) || !_isActive || !_arenaState || _alignment > 8)
    return malloc(size);
  lockPool();
  if (size <= igArenaCache::kLimit) {
    const uint32_t length = requestLength(size, false);
    if (const uintptr_t block = takeCached(length)) {
      // As takeBlock writes the header of any block it hands out (a cached
      // block has exactly the length asked for).
      const uint32_t padCount = (length - igArenaBlock::round4(size)) / 4 - 1;
      igArenaBlock::write(block, size, padCount, _poolIndex, false, igArenaBlock::prevInUse(block));
      // finishAllocation's steps for this block: its header was written
      // here from `size`, it has no sentinels, and its length is `length`.
      if (_heapIntegrityCheckLevel >= kLightChecking) checkAllocated(block, length);
      countBlock(size, length, true);
      const uintptr_t user = igArenaBlock::user(block);
      if (initialise && (_poolOptionFlags & kFillMemory)) {
        std::memset(reinterpret_cast<void*>(user), kNewFill, size);
      } else if (initialise && (_poolOptionFlags & kZeroMemory)) {
        igArenaBlock::zero(user, size);
      }
      unlockPool();
      return reinterpret_cast<void*>(user);
    }
  }
  return allocateLocked(size, 8);
}

inline void igArenaMemoryPool::freeDirect(void* ptr) {
  // The cases freeLocked answers with more than counting and filing the
  // block: delayed, refused, checked, filled or sentinel-guarded frees,
  // members of multiple allocations, separate system blocks, blocks of
  // other pools or in other arenas' memory.
  if (!freesOnlyFile()) {
    free(ptr);
    return;
  }
  lockPool();
  const auto user = reinterpret_cast<uintptr_t>(ptr);
  const uintptr_t block = igArenaBlock::fromUser(user);
  const uint32_t first = igArenaBlock::first(block);
  if (igArenaBlock::load(user - 4) != kSentinelMarker && !(first & igArenaBlock::kMultiple) &&
      !((first & igArenaBlock::kExtended) && (igArenaBlock::third(block) & igArenaBlock::kThirdSystemBlock)) &&
      igArenaBlock::poolIndex(block) == _poolIndex &&
      !igArenaClaims::blocksCrossedArenas.load(std::memory_order_acquire)) {
    fileFreedBlock(block, igArenaBlock::sizeField(block), igArenaBlock::length(block));
    unlockPool();
    return;
  }
  freeLocked(ptr, _alignment < 8 ? 8 : _alignment);
}

inline uintptr_t igArenaMemoryPool::trustedBlock(void* ptr) const {
  const auto user = reinterpret_cast<uintptr_t>(ptr);
  uintptr_t start, end;
  // Every word read lies in the area that holds the header word before the
  // user pointer, as containsInOwnAreas reads them.
  if (user < 4 || !_isActive || !_arenaState || !ownAreasBoundClaims() || !ownArea(user - 4, &start, &end) ||
      end - (user - 4) < 4)
    return 0;
  const uint32_t before = igArenaBlock::load(user - 4);
  if (before == kSentinelMarker) return 0;
  const uintptr_t block = (before & igArenaBlock::kThirdMark) ? user - igArenaBlock::kLongHeader : user - 4;
  if (block < start) return 0;
  const uint32_t first = igArenaBlock::first(block);
  // Members of multiple allocations and separate system blocks take the
  // usual way.
  if (first & igArenaBlock::kMultiple) return 0;
  if ((first & igArenaBlock::kExtended) &&
      (end - block < igArenaBlock::kLongHeader || (igArenaBlock::third(block) & igArenaBlock::kThirdSystemBlock)))
    return 0;
  if (igArenaBlock::poolIndex(block) != _poolIndex || getPoolByIndex(_poolIndex) != this ||
      !igPoolOwnerTable::outranksOtherKinds(this, ptr))
    return 0;
  return block;
}

inline bool igArenaMemoryPool::freeIfOwn(void* ptr) {
  // What freeDirect hands to free() takes the usual way.
  if (!freesOnlyFile()) return false;
  const uintptr_t block = trustedBlock(ptr);
  if (!block) return false;
  // The owner search would answer this pool, and freeDirect would count the
  // block and file it.
  lockPool();
  fileFreedBlock(block, igArenaBlock::sizeField(block), igArenaBlock::length(block));
  unlockPool();
  return true;
}

inline bool igArenaMemoryPool::sizeIfOwn(void* ptr, unsigned int* size) {
  const uintptr_t block = trustedBlock(ptr);
  if (!block) return false;
  // As getSize: the size field of a block without sentinels.
  *size = igArenaBlock::sizeField(block);
  return true;
}

inline void igArenaMemoryPool::heavyCheck() {
  if (_heapIntegrityCheckLevel >= kHeavyChecking) checkHeapUnlocked();
}

}  // namespace Gap::Core
