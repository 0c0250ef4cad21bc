/*
 * Serves allocation, resizing and freeing for an arena pool, out of system arenas or one raw range
 * handed in. Most requests funnel into memoryOperation, which takes the pool lock and passes on to
 * allocateLocked, reallocLocked or freeLocked; the lock is given back on their way out. Ownership
 * follows the pool index in a block's header, not the arena it lies in, so a relabelled block goes
 * to its owner first and then back to the pool holding its memory. The arena state has to exist
 * before any of this and is released last in cleanup.
 */
#include "engine/core/memory/igArenaMemoryPool.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/memory/igArenaBlock.h"
#include "engine/core/memory/igMemoryMap.h"
#include "engine/core/memory/igPoolOwnerTable.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

using B = igArenaBlock;

constexpr uint32_t kDefaultFastBinLimit = 72;
constexpr uint32_t kTrimThreshold = 0x40000;
constexpr int32_t kInitialBlockListWords = 16;

// Halfword access by value, for the 16-bit count of live members at offset 6 of a multiple
// allocation's record.
uint16_t load16(uintptr_t address) {
  uint16_t value;
  std::memcpy(&value, reinterpret_cast<const void*>(address), 2);
  return value;
}
void store16(uintptr_t address, uint16_t value) { std::memcpy(reinterpret_cast<void*>(address), &value, 2); }

igSystemMemory* systemMemory() { return igSystemMemory::ensureInstance(); }

// The number of live separate system blocks, readable without the record
// below (and its first-use guard).
using igArenaClaims::systemBlockCount;

// The separate system blocks of all arena pools, live ones only: they lie in
// the C library's heap among memory no pool owns, so only this record tells
// that their headers may be read.
class SystemBlocks {
 public:
  // The count is stored while the mutex is still held, so it follows the map's changes in order.
  // Its release store pairs with the acquire load in find, which skips the mutex when the count is
  // zero.
  void add(uintptr_t start, uintptr_t end) {
    std::lock_guard<std::mutex> hold(_mutex);
    _ranges[start] = end;
    systemBlockCount.store(_ranges.size(), std::memory_order_release);
  }
  void remove(uintptr_t start) {
    std::lock_guard<std::mutex> hold(_mutex);
    _ranges.erase(start);
    systemBlockCount.store(_ranges.size(), std::memory_order_release);
  }
  // The block holding the byte at `at`, as [*start, *end).
  bool find(uintptr_t at, uintptr_t* start, uintptr_t* end) {
    if (systemBlockCount.load(std::memory_order_acquire) == 0) return false;
    std::lock_guard<std::mutex> hold(_mutex);
    // Takes the first range starting beyond the address and steps back one. With [100,140) and
    // [200,260), address 150 lands on 200, steps back to 100 and fails as 150 >= 140; address 120
    // is found in the first range.
    auto it = _ranges.upper_bound(at);
    if (it == _ranges.begin()) return false;
    --it;
    if (at >= it->second) return false;
    *start = it->first;
    *end = it->second;
    return true;
  }

 private:
  std::mutex _mutex;
  std::map<uintptr_t, uintptr_t> _ranges;
};

// Created on first use and never deleted, so a pool that frees its blocks while the program is
// shutting down still finds the record.
SystemBlocks& systemBlocks() {
  static auto* blocks = new SystemBlocks;
  return *blocks;
}

using igArenaClaims::blocksCrossedArenas;

// Gives a separate system block back to the system memory manager.
void freeSystemBlock(uintptr_t block) {
  // The block starts one word behind the address the system manager gave out, hence the 4. The
  // range has to leave the record before the memory is freed: afterwards another thread could be
  // given the same address and register it, and a late removal would erase that live entry.
  systemBlocks().remove(block - 4);
  systemMemory()->free(reinterpret_cast<void*>(block - 4));
}

}  // namespace

// No arena state yet: memoryOperation returns null until allocateArenaState has run. The chunk
// size of 16 suits short headers; setPoolIndex raises it for an index that needs long ones.
igArenaMemoryPool::igArenaMemoryPool() : _arenaState(nullptr), _smallestChunkSize(16) {}

// ---------------------------------------------------------------- lifecycle

bool igArenaMemoryPool::allocateArenaState() {
  // Creates the state, or empties an existing one in place. The size is that of state and cache
  // together, because igArenaCacheOf reaches the cache by a cast from the state pointer; a plain
  // igArenaState would put the cache beyond the allocation.
  if (!_arenaState) {
    igSystemMemory* system = systemMemory();
    _arenaState = static_cast<igArenaState*>(system ? system->malloc(sizeof(igArenaStateWithCache)) : nullptr);
    if (!_arenaState) {
      reportError("Unable to allocate memory for arena state.");
      return false;
    }
  } else if (_arenaState->blockList) {
    // The pointer to the old block list is about to be zeroed with the rest, so the list has to be
    // freed first.
    systemMemory()->free(_arenaState->blockList);
  }
  std::memset(_arenaState, 0, sizeof(igArenaStateWithCache));
  // Stands until a list is really there. A failed list allocation still counts as success, leaving
  // the state usable with this capacity mark. The list holds start and end words in pairs, so the
  // first 16 words have room for 8 arenas.
  _arenaState->blockListCapacity = igArenaState::kNoBlockList;
  auto* list = static_cast<uint32_t*>(systemMemory()->malloc(kInitialBlockListWords * sizeof(uint32_t)));
  if (list) {
    std::memset(list, 0, kInitialBlockListWords * sizeof(uint32_t));
    _arenaState->blockList = list;
    _arenaState->blockListCapacity = kInitialBlockListWords;
  }
  return true;
}

void igArenaMemoryPool::releaseArenaState() {
  if (!_arenaState) return;
  igSystemMemory* system = systemMemory();
  if (_arenaState->blockList) system->free(_arenaState->blockList);
  system->free(_arenaState);
  _arenaState = nullptr;
}

void igArenaMemoryPool::destroyWithoutMeta() {
  cleanup();
  igMemoryPool::destroyWithoutMeta();
}

void igArenaMemoryPool::userConstruct(bool fresh) {
  igMemoryPool::userConstruct(fresh);
  allocateArenaState();
}

void igArenaMemoryPool::userDestruct() { igMemoryPool::userDestruct(); }

void igArenaMemoryPool::userReset(bool fresh) {
  igMemoryPool::userReset(fresh);
  _poolRank = 4096;
  _poolOptionFlags = _defaultPoolOptionFlags;
}

void igArenaMemoryPool::resetToDefaults() {
  igMemoryPool::resetToDefaults();
  _poolRank = 4096;
  allocateArenaState();
  _smallestChunkSize = 16;
}

// Widens the address range over all arenas, moves cached and fast-bin blocks on, lets the base
// class clean up and drops the state last, since the earlier steps work on it. Pools on raw or
// fixed memory skip the flush. Afterwards the pool has no state and serves nothing until
// allocateArenaState runs again.
int igArenaMemoryPool::cleanup() {
  coverArenaBlocks();
  if (_arenaState && !_rawMemory && !_fixedSize) {
    lock();
    flushCache();
    consolidateFastBins();
    unlock();
  }
  const int result = igMemoryPool::cleanup();
  releaseArenaState();
  return result;
}

// Fills in a zeroed state: empty bins, thresholds, an empty top, and for a raw or fixed-size pool
// the whole range as its top area. If that range is absent or too small, an error is reported and
// the top stays empty.
void igArenaMemoryPool::initializeState() {
  igArenaState* state = _arenaState;
  for (int bin = igArenaState::kUnsortedBin; bin < igArenaState::kBinCount; ++bin) {
    state->bins[bin].header = 0;
    // An empty bin is a ring of one, linked to itself both ways, so inserting and unlinking need
    // no null test.
    state->bins[bin].forward = state->bins[bin].backward = static_cast<uint32_t>(binAt(bin));
  }
  state->trimThreshold = kTrimThreshold;
  state->topPad = 0;
  state->mappingThreshold = kTrimThreshold;
  std::memset(state->unusedCounts, 0, sizeof state->unusedCounts);
  igSystemMemory* system = systemMemory();
  state->pageSize = system ? system->getPageSize() : igSystemMemory::kPageSize;
  state->properties |= 1;
  const uint32_t limit = _smallestChunkSize >= 76 ? _smallestChunkSize : kDefaultFastBinLimit;
  // The limit shares its word with flag bits, which are carried over. The stored limit is at least
  // 72, and coverArenaBlocks relies on it being non-zero once this has run.
  state->fastBinLimit = limit | (state->fastBinLimit & igArenaState::kFlagMask);
  state->top = static_cast<uint32_t>(emptyTop());

  if (_rawMemory || _fixedSize) {
    if (!_rawMemory) {
      reportError("igArenaMemoryPool(E1): Raw memory size set, but no memory");
    } else {
      // Blocks start at 4 modulo 8 so that user areas are 8-aligned.
      const uintptr_t raw = reinterpret_cast<uintptr_t>(_rawMemory);
      // Moves up to the next address that is 4 modulo 8, by 0 to 7 bytes: an address ending in 0
      // moves by 4, one ending in 6 moves by 6 to 12.
      const uintptr_t start = raw + ((4 - (raw & 7)) & 7);
      const uintptr_t end = raw + _fixedSize;
      // Tests the order first, since a tiny range could end before its aligned start and the
      // unsigned difference would wrap. Raw 0x1000 with 0x100 bytes gives start 0x1004, end 0x1100
      // and 0xFC bytes, cut to a length of 0xF8.
      const uint32_t length = end > start ? static_cast<uint32_t>(end - start) & ~7u : 0;
      if (length <= _smallestChunkSize) {
        reportError("igArenaMemoryPool(E2): Raw memory pool size too small.  Must be bigger than %d bytes.",
                    static_cast<int>(_smallestChunkSize));
      } else {
        // The range is this pool's address range from now on (activation
        // clears it with the counters).
        _lowMemory = _rawMemory;
        _highMemory = reinterpret_cast<void*>(end);
        setTop(start, length);
        // Puts a zero word behind the top area if it still fits, so a step past the top reads a
        // defined header with the previous-in-use bit clear. In the example above it lies at
        // 0x10FC and ends exactly at 0x1100.
        if (start + length + 4 <= end) B::store(start + length, 0);
      }
    }
  }
  if (_heapIntegrityCheckLevel >= kModerateChecking) checkControlStructure();
}

// ---------------------------------------------------------------- small helpers

uintptr_t igArenaMemoryPool::topAreaEnd() const {
  // The end of the memory around the top, from the best source there is: the raw range, the end
  // word paired with the arena's start in the block list, or else the top's own length plus the
  // word behind it.
  const uintptr_t top = _arenaState->top;
  if (_rawMemory) return reinterpret_cast<uintptr_t>(_rawMemory) + _fixedSize;
  const int index = arenaIndexOf(top);
  return index >= 0 ? _arenaState->blockList[index + 1] : top + topLength() + 4;
}

// ---------------------------------------------------------------- user pointers

bool igArenaMemoryPool::headerArea(uintptr_t at, uintptr_t* start, uintptr_t* end) const {
  // Searches from cheap to costly: this pool's areas, the separate system blocks, and the other
  // arena pools only once a block has been relabelled across arenas. Until then a foreign address
  // is turned down without walking the pool table.
  if (ownArea(at, start, end)) return true;
  if (systemBlocks().find(at, start, end)) return true;
  if (!blocksCrossedArenas.load(std::memory_order_acquire)) return false;
  const igMemoryPoolList* table = getPoolTable();
  for (int i = 0; table && i < table->count; ++i) {
    const auto* other = dynamic_cast<const igArenaMemoryPool*>(table->data[i]);
    if (other && other != this && other->ownArea(at, start, end)) return true;
  }
  return false;
}

bool igArenaMemoryPool::locateOwned(void* ptr, Located* out) const {
  // Every word read must lie in the one area of this pool's memory that
  // holds the pointer: any other address may be another heap's memory or
  // none at all.
  const auto user = reinterpret_cast<uintptr_t>(ptr);
  uintptr_t start, end;
  // The header word nearest the user area ends right before it, so the area is looked up by that
  // word. Addresses below 4 would wrap around in the subtraction.
  if (user < 4 || !headerArea(user - 4, &start, &end)) return false;
  return locateWithin(user, start, end, out);
}

// Entered with the pool lock held; the failure paths release it here, and finishAllocation ends
// the locked section on success. The lock is dropped before the failure handler is called, so the
// handler does not run under it.
void* igArenaMemoryPool::allocateLocked(unsigned int size, unsigned int alignment) {
  const uint32_t headOffset = (_poolOptionFlags & kSentinels) ? alignment : 0;
  // With sentinels the user bytes sit `alignment` bytes into the block, which keeps them aligned,
  // with one word behind for the tail: 100 bytes at alignment 8 ask for 112. The sum is 64 bits
  // wide, as 0xFFFFFFF8 + 8 + 4 would wrap to 4 in 32 bits and pass the limit.
  const uint64_t request = headOffset ? static_cast<uint64_t>(size) + headOffset + 4 : size;
  if (request >= kMaxRequest) {
    unlock();
    handleAllocationFailure(size, kFailureMaxSize, 0);
    return nullptr;
  }
  const auto request32 = static_cast<uint32_t>(request);
  const uintptr_t block = takeBlock(request32, size, alignment);
  if (!block) {
    unlock();
    return nullptr;
  }
  return finishAllocation(block, size, headOffset, true);
}

// Finds a block and writes its allocated header, returning 0 on failure with the lock still held,
// so the caller has to release it. `request32` includes the sentinels, while `size` is what the
// user asked for and serves the messages.
inline uintptr_t igArenaMemoryPool::takeBlock(uint32_t request32, unsigned int size, unsigned int alignment) {
  const uint32_t length = requestLength(request32, false);
  uintptr_t block;
  // Cached blocks are known to be aligned to 8 only, so stricter requests go past the cache.
  if (alignment == 8) {
    block = takeCached(length);
    if (!block) block = allocateBlock(length, size);
  } else {
    // The same test as in igArenaBlock::write, and it has to stay so: the user area is aligned
    // behind a header of this length, and a different choice when the header is written would
    // shift it.
    const uint32_t header =
        request32 >= B::kShortSizeLimit || _poolIndex >= B::kShortPoolLimit ? B::kLongHeader : B::kShortHeader;
    block = allocateAligned(length, alignment, header, size);
  }
  if (!block) {
    reportNotice("igArenaMemoryPool::memoryOperation[%d](E94) - Operation failed on request of %d bytes\n", _poolIndex,
                 static_cast<int>(size));
    return 0;
  }
  // The bit describes the neighbour in front, so it is read before the header is overwritten. The
  // pad count is the length formula solved for p: a request of 10 in a block of 16 gives (16 - 12)
  // / 4 - 1 = 0, and 20 in a block of 32 gives (32 - 20) / 4 - 1 = 2.
  const bool prevInUse = B::prevInUse(block);
  B::write(block, request32, (B::length(block) - B::round4(request32)) / 4 - 1, _poolIndex, false, prevInUse);
  return block;
}

// Frees one member of a multiple allocation by counting down in the shared record, found through
// the distance word in front of the member. The memory stays put until the last member goes: with
// three members the count runs 3, 2, 1, 0, and only the step from 1 frees the whole block.
void igArenaMemoryPool::releaseMember(uintptr_t member, void* ptr) {
  const uintptr_t record = member - B::load(member - 4);
  const uint16_t remaining = load16(record + 6);
  if (remaining == 0) {
    reportNotice("free() call on gang alloced memory that was already free (0x%08x)",
                 static_cast<unsigned>(reinterpret_cast<uintptr_t>(ptr)));
    return;
  }
  store16(record + 6, static_cast<uint16_t>(remaining - 1));
  if (_updateStatistics) {
    ++_localFreeCount;
    --_localNetAllocationCount;
  }
  if (remaining != 1) return;
  Located whole;
  // The record is the user area of the enclosing block, so its header is found as for any user
  // pointer. The whole block was counted by malloc besides its members, and is now taken off the
  // statistics with the total length kept in the record's first word.
  locate(reinterpret_cast<void*>(record), &whole);
  countBlock(B::load(record), B::length(whole.block), false);
  freeBlock(whole.block);
}

void igArenaMemoryPool::releaseBlock(uintptr_t block) {
  if (B::isExtended(block) && (B::third(block) & B::kThirdSystemBlock)) {
    freeSystemBlock(block);
  } else {
    freeBlock(block);
  }
}

// Entered with the lock held and left without it on each path. Checks run from the pointer
// outwards: head sentinel, block header, owning pool, holding arena, tail sentinel. Only then is
// the block filled and released.
void* igArenaMemoryPool::freeLocked(void* ptr, unsigned int alignment) {
  if (!ptr) {
    unlock();
    return nullptr;
  }
  const auto user = reinterpret_cast<uintptr_t>(ptr);
  const bool sentinels = (_poolOptionFlags & kSentinels) != 0;
  const uint32_t head = B::load(user - 4);
  Located at;
  if (sentinels && head != kSentinelMarker) {
    reportError("igArenaMemoryPool::free(E89): Bad head sentinel.  Address 0x%x, expected 0x%x, got 0x%x.",
                static_cast<unsigned>(user), kSentinelMarker, head);
    reportNotice("igArenaMemoryPool::free(E90) - Invalid memory block 0x%x.\n", static_cast<unsigned>(user));
    unlock();
    return nullptr;
  }
  if (!locate(ptr, &at)) {
    reportError("igArenaMemoryPool::free(E107): Bad head sentinel off.  Address 0x%x, Offset 0x%x.",
                static_cast<unsigned>(user), B::load(user - 8));
    unlock();
    return nullptr;
  }
  const int owner = B::poolIndex(at.block);
  // A block labelled with another pool's index is that pool's to free, even when it lies in this
  // arena.
  if (owner != _poolIndex) return forwardToOwner(ptr, owner, "E112", kFreeRequest, alignment);
  bool elsewhere = false;
  // The block is ours by label but lies in another arena. Our lock is released before the holder
  // takes its own, so two pools handing blocks to each other can't wait on each other.
  if (igArenaMemoryPool* holder = holderOf(at.block, &elsewhere)) {
    unlock();
    return holder->takeBack(ptr, alignment);
  }
  if (elsewhere) return refuseStrayBlock(user);
  const unsigned int size = userSizeOf(at.block, at.offset);
  // The block's own marker decides, so a block with sentinels is checked even in a pool that has
  // them switched off. A damaged tail is reported, but the block is still freed.
  if (at.marker) {
    uint32_t found;
    if (!tailSentinelOk(user, size, &found)) {
      reportError(sentinels
                      ? "igArenaMemoryPool::free(E88): Bad tail sentinel.  Address 0x%x, expected 0x%x, got 0x%x."
                      : "igArenaMemoryPool::free(E108): Bad tail sentinel.  Address 0x%x, expected 0x%x, got 0x%x.",
                  static_cast<unsigned>(B::user(at.block) + 8), kTailSentinel, found);
    }
  }
  // Read before the release, which may rewrite the header. The fill likewise comes first, as a
  // free block keeps its links and footer in the very bytes the fill covers.
  const uint32_t length = B::length(at.block);
  if (_poolOptionFlags & kFillMemory) {
    std::memset(reinterpret_cast<void*>(B::user(at.block)), kFreedFill, length - B::headerLength(at.block));
  }
  // Members and separate system blocks must not reach the bins: a member lies inside a larger
  // block, and a system block has no arena neighbours to merge with.
  if (B::first(at.block) & B::kMultiple) {
    releaseMember(at.block, ptr);
  } else if (B::isExtended(at.block) && (B::third(at.block) & B::kThirdSystemBlock)) {
    countBlock(size, length, false);
    freeSystemBlock(at.block);
  } else if (_heapIntegrityCheckLevel < kLightChecking || !checkInUse(at.block)) {
    // A block that fails its check stays allocated and counted.
    fileFreedBlock(at.block, size, length);
  }
  unlockPool();
  return nullptr;
}

// Tells which other pool's arena holds a block labelled as ours. Null with `elsewhere` false means
// the block is at home, which includes separate system blocks; null with `elsewhere` true means no
// arena holds it, and callers refuse it.
igArenaMemoryPool* igArenaMemoryPool::holderOf(uintptr_t block, bool* elsewhere) const {
  *elsewhere = false;
  // Until a block has crossed arenas every block of ours lies in our memory.
  if (!blocksCrossedArenas.load(std::memory_order_acquire)) return nullptr;
  uintptr_t start, end;
  if (ownArea(block, &start, &end) || (B::isExtended(block) && (B::third(block) & B::kThirdSystemBlock)))
    return nullptr;
  *elsewhere = true;
  const igMemoryPoolList* table = getPoolTable();
  for (int i = 0; table && i < table->count; ++i) {
    auto* other = dynamic_cast<igArenaMemoryPool*>(table->data[i]);
    if (other && other != this && other->ownArea(block, &start, &end)) return other;
  }
  return nullptr;
}

// Takes a block lying in this pool's arena back from the pool it was labelled with. The label has
// to be changed first, otherwise freeLocked would see the foreign index and forward the block to
// the pool it has just come from.
void* igArenaMemoryPool::takeBack(void* ptr, unsigned int alignment) {
  lockPool();
  Located at;
  if (!locate(ptr, &at)) {
    unlock();
    return nullptr;
  }
  B::setPoolIndex(at.block, static_cast<uint32_t>(_poolIndex));
  return freeLocked(ptr, alignment);
}

// Called with the lock held and returns without it. The block keeps its label and stays counted.
void* igArenaMemoryPool::refuseStrayBlock(uintptr_t user) {
  reportError("igArenaMemoryPool::free: block 0x%x of pool %s lies in no arena's memory and is left as it is.",
              static_cast<unsigned>(user), _poolName);
  unlock();
  return nullptr;
}

// Another pool's block is freed or resized by that pool (outside our lock).
void* igArenaMemoryPool::forwardToOwner(void* ptr, int owner, const char* code, unsigned int size,
                                        unsigned int alignment) {
  // An index without a pool yields null after the notice. The lock goes before the other pool is
  // called, as that pool takes its own. A size of kFreeRequest makes the call a free there; any
  // other size resizes the block in its owner's pool.
  igMemoryPool* pool = getPoolByIndex(owner);
  reportNotice(
      "igArenaMemoryPool::free(%s): Attempt to free or realloc user block 0x%08x from pool[%d - %s] with "
      "pool[%d - %s].",
      code, static_cast<unsigned>(reinterpret_cast<uintptr_t>(ptr)), owner, pool ? pool->_poolName : "", _poolIndex,
      _poolName);
  unlock();
  return pool ? pool->reallocAligned(ptr, size, alignment) : nullptr;
}

// Resizes in place where the layout allows, and otherwise takes a new block, copies and gives up
// the old one. Entered with the lock held and left without it. When no new block can be had, the
// old one has not been touched.
void* igArenaMemoryPool::reallocLocked(void* ptr, unsigned int size, unsigned int alignment) {
  const auto user = reinterpret_cast<uintptr_t>(ptr);
  const bool sentinels = (_poolOptionFlags & kSentinels) != 0;
  Located at;
  if (!locate(ptr, &at) || (!at.marker && sentinels && B::poolIndex(at.block) != _poolIndex)) {
    reportError("igArenaMemoryPool::realloc(E109): Invalid memory block header.  Address 0x%x.",
                static_cast<unsigned>(user));
    unlock();
    return nullptr;
  }
  const int owner = B::poolIndex(at.block);
  if (owner != _poolIndex) return forwardToOwner(ptr, owner, "E113", size, alignment);
  // A block in another arena's memory moves into ours; its old place goes
  // back to that arena.
  bool elsewhere = false;
  igArenaMemoryPool* holder = holderOf(at.block, &elsewhere);
  if (elsewhere && !holder) return refuseStrayBlock(user);
  const unsigned int oldSize = userSizeOf(at.block, at.offset);
  if (at.marker && sentinels) {
    uint32_t found;
    if (!tailSentinelOk(user, oldSize, &found)) {
      reportError("igArenaMemoryPool::realloc(E92): Bad tail sentinel.  Address 0x%x, expected 0x%x, got 0x%x.",
                  static_cast<unsigned>(B::user(at.block) + 8), kTailSentinel, found);
    }
  }
  const uint32_t headOffset = sentinels ? alignment : 0;
  const uint64_t request = headOffset ? static_cast<uint64_t>(size) + headOffset + 4 : size;
  if (request >= kMaxRequest) {
    unlock();
    handleAllocationFailure(size, kFailureMaxSize, 0);
    return nullptr;
  }
  const auto request32 = static_cast<uint32_t>(request);
  const uintptr_t block = at.block;
  const uint32_t oldLength = B::length(block);
  const bool systemBlock = B::isExtended(block) && (B::third(block) & B::kThirdSystemBlock);
  const bool member = (B::first(block) & B::kMultiple) != 0;
  // In place works only if the user bytes keep their offset in the block, so the sentinels must be
  // present or absent as before and the head offset unchanged.
  const bool sameLayout = at.marker == sentinels && (!at.marker || at.offset == alignment);
  // System blocks and members of a multiple allocation have no neighbours
  // to grow into: they always move.
  if (!holder && !systemBlock && !member && sameLayout && (alignment == 8 || size <= oldSize) &&
      user % alignment == 0) {
    bool moved = false;
    // This call is not told the alignment, and growing may move the block. That is why the test
    // above lets stricter alignments through only when the size does not grow.
    const uintptr_t resized = reallocateBlock(block, request32, &moved, size);
    if (!resized) {
      reportNotice("igArenaMemoryPool::memoryOperation[%d](E94) - Operation failed on request of %d bytes\n",
                   _poolIndex, static_cast<int>(size));
      unlock();
      return nullptr;
    }
    // The old size leaves the statistics only after the resize has succeeded, using the size and
    // length read beforehand.
    countBlock(oldSize, oldLength, false);
    if (moved) {
      const bool prevInUse = B::prevInUse(resized);
      B::write(resized, request32, (B::length(resized) - B::round4(request32)) / 4 - 1, _poolIndex, false, prevInUse);
    }
    return finishAllocation(resized, size, headOffset, false);
  }

  // The old block is kept until the copy is made, so both exist for a moment. Only user bytes are
  // copied, up to the smaller of the two sizes; finishAllocation sees to the rest of the new
  // block.
  const uintptr_t fresh = takeBlock(request32, size, alignment);
  if (!fresh) {
    unlock();
    return nullptr;
  }
  std::memcpy(reinterpret_cast<void*>(B::user(fresh) + headOffset), ptr, oldSize < size ? oldSize : size);
  if (holder) {
    // The new block is finished first, which ends our locked section; only then does the holder
    // take its own lock to reclaim the old place.
    void* moved = finishAllocation(fresh, size, headOffset, false);
    holder->takeBack(ptr, alignment);
    return moved;
  }
  if (_poolOptionFlags & kFillMemory) {
    std::memset(reinterpret_cast<void*>(B::user(block)), kFreedFill, oldLength - B::headerLength(block));
  }
  // releaseMember does its own counting, so countBlock is called only for a block that stands
  // alone.
  if (member) {
    releaseMember(block, ptr);
  } else {
    countBlock(oldSize, oldLength, false);
    releaseBlock(block);
  }
  return finishAllocation(fresh, size, headOffset, false);
}

// The common entry: kFreeRequest as size frees, a null pointer allocates and anything else
// resizes. A size of 0 with a pointer is thus a resize, not a free. Each of the three is entered
// with the lock held and releases it.
void* igArenaMemoryPool::memoryOperation(void* ptr, unsigned int size, unsigned int alignment) {
  if (_poolOptionFlags & kAssertOnMemoryOperation) {
    reportWarning("igArenaMemoryPool(E110): Assert-on-memory-operation is in effect and %s was requested from pool %s.",
                  size == kFreeRequest ? "a deallocation" : "an allocation", _poolName);
    if (!handleAllocationFailure(size, kFailureOperationRefused, 0)) return nullptr;
  }
  if (!_isActive) {
    reportError("A memory operation has been attempted on a pool (%s) that has not had its activate function called.",
                _poolName);
  }
  if (!_arenaState) return nullptr;
  lockPool();
  // Raised to the pool's own alignment and to at least 8, so allocateLocked can compare with 8 to
  // pick the cached path.
  if (alignment < _alignment) alignment = _alignment;
  if (alignment < 8) alignment = 8;
  if (size == kFreeRequest) return freeLocked(ptr, alignment);
  if (!ptr) return allocateLocked(size, alignment);
  return reallocLocked(ptr, size, alignment);
}

// ---------------------------------------------------------------- allocation operations

void* igArenaMemoryPool::malloc(unsigned int size) { return memoryOperation(nullptr, size, _alignment); }

void* igArenaMemoryPool::mallocAligned(unsigned int size, unsigned int alignment) {
  return memoryOperation(nullptr, size, alignment);
}

void* igArenaMemoryPool::calloc(unsigned int count, unsigned int size) {
  return callocAligned(count, size, _alignment);
}

void* igArenaMemoryPool::callocAligned(unsigned int count, unsigned int size, unsigned int alignment) {
  // The product is 64 bits wide: 0x10000 times 0x10001 is 0x100010000, which 32 bits would cut to
  // 0x10000.
  const uint64_t total = static_cast<uint64_t>(count) * size;
  // An overflowing product would hand out a block shorter than asked for.
  if (total >= kMaxRequest) {
    handleAllocationFailure(static_cast<unsigned int>(total > 0xFFFFFFFFu ? 0xFFFFFFFFu : total), kFailureMaxSize, 0);
    return nullptr;
  }
  void* block = memoryOperation(nullptr, static_cast<unsigned int>(total), alignment);
  // A pool that zeroes new memory has done the work already. The fill option takes precedence over
  // zeroing, so with both set the block holds the fill pattern and has to be cleared here.
  const bool zeroed = (_poolOptionFlags & kZeroMemory) && !(_poolOptionFlags & kFillMemory);
  if (block && !zeroed) std::memset(block, 0, static_cast<size_t>(total));
  return block;
}

void* igArenaMemoryPool::realloc(void* ptr, unsigned int size) {
  // The free request is reserved for freeing through reallocAligned; as a
  // size it is too large to serve and must not free the caller's block.
  if (size == kFreeRequest) {
    handleAllocationFailure(size, kFailureMaxSize, 0);
    return nullptr;
  }
  return memoryOperation(ptr, size, _alignment);
}

void* igArenaMemoryPool::reallocAligned(void* ptr, unsigned int size, unsigned int alignment) {
  return memoryOperation(ptr, size, alignment);
}

void igArenaMemoryPool::free(void* ptr) {
  if (!ptr) return;
  // With delayed freeing the block is handed on with its size and stays allocated for now.
  if (_poolOptionFlags & kDelayFree) {
    delayFree(ptr, getSize(ptr));
    return;
  }
  memoryOperation(ptr, kFreeRequest, _alignment);
}

// Takes a block of its own from the system manager, outside the arenas, and marks it so that
// freeing returns it there. It is entered in the systemBlocks record, without which its header
// could not be found from a user pointer.
void* igArenaMemoryPool::mallocFromSystem(unsigned int size) {
  lock();
  // The limit is tested anew after each call of the handler, which runs without the lock and may
  // have freed memory or raised the limit. The loop ends when the request fits or the handler
  // gives up.
  for (int attempt = 0; static_cast<uint64_t>(size) + _localNetAllocated > _maxSize; ++attempt) {
    unlock();
    if (!handleAllocationFailure(size, kFailureMaxSize, attempt)) {
      if (_poolOptionFlags & kAssertOnMaxSizeReached) {
        reportError(
            "igArenaMemoryPool(E99): Maximum memory size limit of %d bytes reached.  %d bytes already allocated.",
            static_cast<int>(_maxSize), static_cast<int>(_localNetAllocated));
      } else {
        reportNotice(
            "igMallocMemoryPool[%d](E83) - refused request of %d bytes\nPool has already allocated %u bytes of "
            "maximum %u bytes\n",
            _poolIndex, static_cast<int>(size), _localNetAllocated, _maxSize);
      }
      return nullptr;
    }
    lock();
  }
  const bool sentinels = (_poolOptionFlags & kSentinels) != 0;
  const uint32_t headOffset = sentinels ? 8 : 0;
  const uint64_t request = static_cast<uint64_t>(size) + (sentinels ? 12 : 0);
  if (request >= kMaxRequest - 32) {
    unlock();
    handleAllocationFailure(size, kFailureMaxSize, 0);
    return nullptr;
  }
  const auto request32 = static_cast<uint32_t>(request);
  // One word in front keeps the user area 8-aligned behind the 12-byte header.
  const uint32_t bytes = B::round4(request32) + 16;
  auto* raw = static_cast<uint8_t*>(systemMemory()->malloc(bytes));
  if (!raw) {
    reportNotice("igArenaMemoryPool[%d](E82) - malloc failed on request of %d bytes\n", _poolIndex,
                 static_cast<int>(size));
    unlock();
    return nullptr;
  }
  systemBlocks().add(reinterpret_cast<uintptr_t>(raw), reinterpret_cast<uintptr_t>(raw) + bytes);
  const uintptr_t block = reinterpret_cast<uintptr_t>(raw) + 4;
  B::store(block - 4, 0);
  // The long header is forced even for small sizes, since the system-block bit lives in its third
  // word. Pad count 2 makes the length formula cover that header: for 100 bytes, 100 + 2 * 4 + 4 =
  // 112, the 116 bytes less the word in front.
  B::write(block, request32, 2, _poolIndex, true, true, 0, B::kThirdSystemBlock);
  countBlock(size, B::length(block), true);
  const uintptr_t user = B::user(block) + headOffset;
  if (sentinels) writeSentinels(user, headOffset, size);
  if (_poolOptionFlags & kFillMemory) {
    std::memset(reinterpret_cast<void*>(user), kNewFill, size);
  } else if (_poolOptionFlags & kZeroMemory) {
    std::memset(reinterpret_cast<void*>(user), 0, size);
  }
  unlock();
  return reinterpret_cast<void*>(user);
}

// Returns 0 on success and 1 on failure, with each out pointer set to null on failure. The number
// of live members is kept in 16 bits of the record, so only the low 16 bits of the count are used.
int igArenaMemoryPool::mallocMultiple(int count, const unsigned int* sizes, void** out) {
  count &= 0xFFFF;
  if (count == 0) return 0;
  // The layout below aligns members to 8 bytes only, so a stricter pool goes through the variant
  // with one alignment per member, using a temporary array from this same pool.
  if (_alignment > 8) {
    auto* alignments = static_cast<unsigned int*>(malloc(static_cast<unsigned int>(count) * sizeof(unsigned int)));
    int result = 1;
    if (alignments) {
      for (int i = 0; i < count; ++i) alignments[i] = _alignment;
      result = mallocMultipleAligned(count, sizes, out, alignments);
      free(alignments);
    } else {
      for (int i = 0; i < count; ++i) out[i] = nullptr;
    }
    return result;
  }
  // One block holds them all: an 8-byte record (total length, a zero, the
  // count of members not yet freed), then each member behind a word holding
  // its distance back to the record, its header at 4 modulo 8.
  const bool sentinels = (_poolOptionFlags & kSentinels) != 0;
  uint64_t total = 8;
  for (int i = 0; i < count; ++i) {
    const uint64_t request = static_cast<uint64_t>(sizes[i]) + (sentinels ? 12 : 0);
    const uint32_t header =
        request >= B::kShortSizeLimit || _poolIndex >= B::kShortPoolLimit ? B::kLongHeader : B::kShortHeader;
    uint64_t length = header + ((request + 3) & ~3ull);
    // A length of 4 modulo 8 plus the distance word is a multiple of 8, so each next header lands
    // on 4 modulo 8 again. Sizes 10 and 8 with short headers give 16, raised to 20, and 12, so the
    // total is 8 + 24 + 16 = 48.
    if (length % 8 != 4) length += 4;
    total += 4 + length;
  }
  if (total >= kMaxRequest) {
    for (int i = 0; i < count; ++i) out[i] = nullptr;
    handleAllocationFailure(static_cast<unsigned int>(total > 0xFFFFFFFFu ? 0xFFFFFFFFu : total), kFailureMaxSize, 0);
    return 1;
  }
  const auto total32 = static_cast<uint32_t>(total);
  for (int attempt = 0; static_cast<uint64_t>(total32) + _localNetAllocated > _maxSize; ++attempt) {
    if (!handleAllocationFailure(total32, kFailureMaxSize, attempt)) {
      if (_poolOptionFlags & kAssertOnMaxSizeReached) {
        reportError(
            "igArenaMemoryPool(E98): Maximum memory size limit of %d bytes reached in pool %s (index %d).  %d bytes "
            "already allocated.",
            static_cast<int>(_maxSize), _poolName, _poolIndex, static_cast<int>(_localNetAllocated));
      } else {
        reportNotice(
            "igMallocMemoryPool(E100) - refused request of %d bytes\nPool %s (index %d) has already allocated %u "
            "bytes of maximum %u bytes\n",
            static_cast<int>(total32), _poolName, _poolIndex, _localNetAllocated, _maxSize);
      }
      for (int i = 0; i < count; ++i) out[i] = nullptr;
      return 1;
    }
  }
  // The ordinary path supplies the enclosing block, so it has its own header, is counted once as a
  // whole, and can later be freed through the record's address.
  void* whole = malloc(total32);
  if (!whole) {
    for (int i = 0; i < count; ++i) out[i] = nullptr;
    return 1;
  }
  lock();
  const auto record = reinterpret_cast<uintptr_t>(whole);
  B::store(record, total32);
  store16(record + 4, 0);
  store16(record + 6, static_cast<uint16_t>(count));
  uintptr_t member = record + 12;
  // Repeats the length computation of the first pass and must stay in step with it, or the members
  // would run past the total. For sizes 10 and 8 the headers lie at offsets 12 and 36, with pad
  // counts 1 and 0, and the last member ends at 48.
  for (int i = 0; i < count; ++i) {
    const uint32_t request = sizes[i] + (sentinels ? 12 : 0);
    const bool extended = request >= B::kShortSizeLimit || _poolIndex >= B::kShortPoolLimit;
    const uint32_t header = extended ? B::kLongHeader : B::kShortHeader;
    uint32_t length = header + B::round4(request);
    if (length % 8 != 4) length += 4;
    B::store(member - 4, static_cast<uint32_t>(member - record));
    // The previous-in-use bit is set though no real neighbour lies in front: what precedes a
    // member is its distance word, never a free block's footer.
    B::write(member, request, (length - B::round4(request)) / 4 - 1, _poolIndex, extended, true, B::kMultiple);
    uintptr_t user = member + header;
    if (sentinels) {
      user += 8;
      writeSentinels(user, 8, sizes[i]);
    }
    out[i] = reinterpret_cast<void*>(user);
    member += length + 4;
  }
  // Members are counted on top of the enclosing block. releaseMember and freeMultiple take them
  // off again one for one, and the enclosing block goes with the last of them.
  if (_updateStatistics) {
    _localAllocationCount += static_cast<unsigned int>(count);
    _localNetAllocationCount += static_cast<unsigned int>(count);
    if (_localNetAllocationCount > _localNetAllocationCountHigh)
      _localNetAllocationCountHigh = _localNetAllocationCount;
  }
  unlock();
  return 0;
}

int igArenaMemoryPool::mallocMultipleAligned(int count, const unsigned int*, void** out, const unsigned int*) {
  for (int i = 0; i < (count & 0xFFFF); ++i) out[i] = nullptr;
  return 1;
}

void igArenaMemoryPool::freeMultiple(int count, void** ptrs) {
  if (count <= 0 || !ptrs || !ptrs[0]) return;
  lock();
  Located at;
  if (!locate(ptrs[0], &at) || !(B::first(at.block) & B::kMultiple) || B::poolIndex(at.block) != _poolIndex) {
    unlock();
    return;
  }
  // Any member leads back to the record, so the first pointer need not be the first member, and
  // the other pointers are not looked at.
  const uintptr_t record = at.block - B::load(at.block - 4);
  // Members freed one by one are already counted; the rest go now.
  const uint16_t remaining = load16(record + 6);
  // With the count at zero, freeing a member that still shows this record is reported as a double
  // free instead of releasing the block again. The lock is released before free, which takes it
  // for itself.
  store16(record + 6, 0);
  if (_updateStatistics) {
    _localFreeCount += remaining;
    _localNetAllocationCount -= remaining;
  }
  unlock();
  if (remaining) free(reinterpret_cast<void*>(record));
}

// ---------------------------------------------------------------- raw memory and state

int igArenaMemoryPool::setRawMemoryForPool(void* raw, unsigned int size, bool isCorvaneMemory) {
  // Cut to whole words before the base class sees it, so the pool and the arena state agree on the
  // size. The state is updated only if the base class accepted the memory.
  size &= ~3u;
  const int result = igMemoryPool::setRawMemoryForPool(raw, size, isCorvaneMemory);
  if (result == 0 && _arenaState) {
    _arenaState->rawStart = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(raw));
    _arenaState->arenaBytes = size;
  }
  return result;
}

int igArenaMemoryPool::createFixedSizeArenaFromSystem(unsigned int size) {
  // Taken before the call, which may change these fields. It tells a real attempt that failed,
  // reported as exhausted memory, from a request turned down because of the pool's state or the
  // size.
  const bool wouldTry = !_isActive && !_rawMemory && size <= 0x70000000u;
  const int result = igMemoryPool::createFixedSizeArenaFromSystem(size);
  if (result != 0 && wouldTry && (_poolOptionFlags & kAssertOnSystemMemoryExhausted)) {
    reportError("igArenaMemoryPool(E115): %s memory exhausted pool %s (index %d).", _rawMemory ? "Raw" : "System",
                _poolName, _poolIndex);
  }
  return result;
}

bool igArenaMemoryPool::hasFixedCapacity() { return false; }

void igArenaMemoryPool::activate() {
  igMemoryPool::activate();
  // Has to follow the base activation, which clears the address range.
  coverArenaBlocks();
}

void igArenaMemoryPool::coverArenaBlocks() {
  if (!_arenaState) return;
  // The list holds start and end words in pairs, so the test on i + 1 keeps the loop from reading
  // a start without its end.
  for (int i = 0; i + 1 < _arenaState->blockListCount; i += 2) {
    const auto start = reinterpret_cast<void*>(static_cast<uintptr_t>(_arenaState->blockList[i]));
    const auto end = reinterpret_cast<void*>(static_cast<uintptr_t>(_arenaState->blockList[i + 1]));
    if (start < _lowMemory) _lowMemory = start;
    if (end > _highMemory) _highMemory = end;
  }
  // A non-zero limit shows that initializeState has run on this state, since a zeroed one has
  // none. Only then is the raw range taken as the pool's range.
  if (_rawMemory && fastLimit() != 0) {
    _lowMemory = _rawMemory;
    _highMemory = static_cast<char*>(_rawMemory) + _fixedSize;
  }
}

unsigned int igArenaMemoryPool::reset() {
  const unsigned int result = igMemoryPool::reset();
  if (_rawMemory && _arenaState) {
    // For a raw pool the memory stays and only the bookkeeping starts over. The block list is
    // carried across the zeroing so that its memory is not lost, while its entry count drops to 0.
    // The cache is cleared apart from the state, which leaves its `enabled` setting as it was.
    uint32_t* list = _arenaState->blockList;
    const int32_t capacity = _arenaState->blockListCapacity;
    std::memset(_arenaState, 0, sizeof(igArenaState));
    cache()->clear();
    _arenaState->blockList = list;
    _arenaState->blockListCapacity = capacity;
  }
  return result;
}

int igArenaMemoryPool::getArenaCount() { return _arenaState ? _arenaState->blockListCount / 2 : 0; }

int igArenaMemoryPool::getArenaCountHigh() { return _arenaState ? _arenaState->arenaCountHigh : 0; }

int igArenaMemoryPool::setPoolOptionFlags(int flags) {
  // The sentinels shift the user area within a block, so switching them while blocks are out would
  // break the checks on those blocks. Other flags may change at any time.
  if (_isActive && ((flags ^ _poolOptionFlags) & kSentinels)) {
    reportError(
        "igArenaMemoryPool::setPoolOptionFlags(E111): You are not allowed to change the kSentinels flag on an "
        "activated pool.");
    return 1;
  }
  _poolOptionFlags = flags;
  return 0;
}

bool igArenaMemoryPool::isGetSizeSupported() { return true; }

unsigned int igArenaMemoryPool::getSize(void* ptr) {
  if (!ptr) return 0;
  Located at;
  if (!locate(ptr, &at)) return 0;
  return userSizeOf(at.block, at.offset);
}

void igArenaMemoryPool::setPoolIndex(int index) {
  _poolIndex = index;
  // A free block needs its header, two links and a footer: 4 + 8 + 4 = 16 bytes with a short
  // header and 12 + 8 + 4 = 24 with a long one, which an index from 256 up requires.
  _smallestChunkSize = index < B::kShortPoolLimit ? 16 : 24;
}

// Lying in this pool's memory is not enough: a block relabelled for another pool is no longer this
// pool's, so the index in the header has the last word.
bool igArenaMemoryPool::containsInOwnAreas(void* address) {
  const auto user = reinterpret_cast<uintptr_t>(address);
  uintptr_t start, end;
  Located at;
  if (user < 4 || !ownArea(user - 4, &start, &end) || !locateWithin(user, start, end, &at)) return false;
  return getPoolByIndex(B::poolIndex(at.block)) == this;
}

bool igArenaMemoryPool::contains(void* address) {
  if (!address) return false;
  // The owner search asks every pool in turn, and most do not hold the
  // address: while no separate system block lives and no block has moved
  // between arenas, only this pool's own areas can hold the header.
  if (ownAreasBoundClaims()) return containsInOwnAreas(address);
  Located at;
  if (!locateOwned(address, &at)) return false;
  return getPoolByIndex(B::poolIndex(at.block)) == this;
}

int igArenaMemoryPool::getBlockPoolIndex(void* ptr) {
  if (!ptr) return -1;
  Located at;
  if (!locateOwned(ptr, &at)) return -1;
  return B::poolIndex(at.block);
}

bool igArenaMemoryPool::canChangeBlockPool(igMemoryPool* pool) {
  // Blocks of a pool below index 256 may have short headers, which hold no larger index. Moving
  // from pool 3 to pool 300 is therefore refused, while 300 to 3 is allowed.
  return pool && !(_poolIndex < B::kShortPoolLimit && pool->_poolIndex >= B::kShortPoolLimit);
}

// Changes the label only: the block stays in its arena, and no statistics move with it. When it is
// freed later, its new owner hands it to the pool holding the memory, which takes it off its own
// counts. Returns 0 on success, 1 if refused.
int igArenaMemoryPool::changeBlockPool(void* ptr, igMemoryPool* pool) {
  if (!ptr || !canChangeBlockPool(pool)) return 1;
  Located at;
  if (!locate(ptr, &at)) return 1;
  const uint32_t index = static_cast<uint32_t>(pool->_poolIndex);
  // Looks at the block itself as well as the pools: in a short header the index would lose its
  // high bits, and 300 would turn into 44.
  if (!B::isExtended(at.block) && index >= static_cast<uint32_t>(B::kShortPoolLimit)) return 1;
  B::setPoolIndex(at.block, index);
  // From here on holderOf and headerArea search the other arenas too. The flag is not cleared when
  // such a block is freed, so the wider search stays on.
  if (pool != this && dynamic_cast<igArenaMemoryPool*>(pool))
    blocksCrossedArenas.store(true, std::memory_order_release);
  return 0;
}

unsigned int igArenaMemoryPool::getSystemPoolSize() { return getPoolSize(); }

bool igArenaMemoryPool::containsInArenas(void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  if (_rawMemory) {
    const auto raw = reinterpret_cast<uintptr_t>(_rawMemory);
    // Comparing the distance with the size, after the lower bound, avoids forming raw + size,
    // which could wrap at the end of the address space.
    if (at >= raw && at - raw < _fixedSize) return true;
  }
  return _arenaState && arenaIndexOf(at) >= 0;
}

void* igArenaMemoryPool::allocateFromSystemTop(unsigned int size) {
  igSystemMemory* system = systemMemory();
  // A missing system manager is treated like a failed move, so callers have a single failure value
  // to test.
  const uintptr_t address = system ? system->moveHeapTop(static_cast<intptr_t>(size)) : igSystemMemory::kNoAddress;
  return address == igSystemMemory::kNoAddress ? kNoAddress : reinterpret_cast<void*>(address);
}

void igArenaMemoryPool::printStatistics(const char* title) {
  igMemoryPool::printStatistics(title);
  igStdOutPrintf("    Arena count:                          %d\n    Arena count high:                     %d\n",
                 getArenaCount(), getArenaCountHigh());
  igStdOutFlush();
}

void igArenaMemoryPool::addToMemoryMap(igMemoryMap* map) {
  // Without at least one start and end pair there is nothing to list arena by arena, and the base
  // class describes the pool instead.
  if (!_isActive || !_arenaState || _arenaState->blockListCount < 2) {
    igMemoryPool::addToMemoryMap(map);
    return;
  }
  const int count = getArenaCount();
  char label[igMemoryMapEntry::kTextSize];
  for (int i = 0; i < count; ++i) {
    const uint32_t start = _arenaState->blockList[2 * i];
    const uint32_t end = _arenaState->blockList[2 * i + 1];
    // Each arena gets its own entry with its own extent, while the total in the label is the size
    // of the whole pool and so repeats from entry to entry.
    std::snprintf(label, sizeof label, "Pool %d of %d tot 0x%06x", i + 1, count, getPoolSize());
    map->add(start, end - start, label, _poolName);
  }
}

}  // namespace Gap::Core
