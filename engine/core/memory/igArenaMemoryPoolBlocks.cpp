// The block allocator of the arena pool: bins, the top, growth from the
// system memory manager, freeing with merging, and resizing in place.
#include <cstring>

#include "engine/core/memory/igArenaBlock.h"
#include "engine/core/memory/igArenaMemoryPool.h"
#include "engine/core/memory/igPoolOwnerTable.h"
#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

using B = igArenaBlock;

// Compared with a block's length after merging, not the length that was freed. At 128 KiB or more,
// freeBlock also merges the fast bins and considers trimming the top.
constexpr uint32_t kConsolidationThreshold = 0x20000;
// Below this a bin holds one exact length, in steps of 8 (248 goes to bin 31). From here on a bin
// covers a range of lengths and has to be kept sorted.
constexpr uint32_t kSmallLimit = 256;

// Works for a unit that is not a power of two, but the unit must not be zero. With a unit of 4096,
// 5000 becomes 8192 and 8192 stays as it is.
uint64_t roundUp(uint64_t value, uint64_t unit) { return (value + unit - 1) / unit * unit; }

}  // namespace

// ---------------------------------------------------------------- bins and the top

int igArenaMemoryPool::binIndex(uint32_t length) {
  if (length < kSmallLimit) return static_cast<int>(length >> 3);
  // Large bins split each doubling of length into four. For 1000, x is 3 and m is 1, and (1000 >>
  // 7) & 3 gives 3, so 896 to 1023 share a bin. x is at least 1 here, which __builtin_clz needs;
  // lengths of 16 MiB and more all go to the last bin.
  const uint32_t x = length >> 8;
  if (x >= 0x10000) return igArenaState::kBinCount - 1;
  const int m = 31 - __builtin_clz(x);
  return igArenaState::kFirstLargeBin + 4 * m + static_cast<int>((length >> (m + 6)) & 3);
}

// Called after a fast bin runs empty. The flag shares a word with the fast limit, so it is masked
// out, and it must stay set while any list still has a block, or consolidation would be skipped.
void igArenaMemoryPool::clearFastFlagIfEmpty() {
  for (uint32_t head : _arenaState->fastBins)
    if (head) return;
  _arenaState->fastBinLimit &= ~igArenaState::kFastBlocks;
}

// ---------------------------------------------------------------- block allocation

uintptr_t igArenaMemoryPool::cutFromTop(uintptr_t length) {
  const uintptr_t top = _arenaState->top;
  const uint64_t available = topLength();
  // The top must keep at least a smallest block after the cut, so it never shrinks to nothing.
  // With a smallest block of 16, a cut of 64 needs 80 bytes available; with 79 the result is 0 and
  // the caller has to find room elsewhere.
  if (available < static_cast<uint64_t>(length) + roundedSmallest()) return 0;
  if (_messageLevel > kNoMessages && _highMemory) suspectTopCheck("igArena_malloc (E67)");
  // Read before the header is rewritten and put back afterwards. Losing a clear bit would hide a
  // free block in front of this one from later merging.
  const bool prevInUse = B::prevInUse(top);
  setTop(top + length, static_cast<uint32_t>(available - length));
  B::writeFree(top, static_cast<uint32_t>(length), _poolIndex);
  if (!prevInUse) B::clearPrevInUse(top);
  return top;
}

// Tries the sources from cheapest to dearest: fast bin, small bin, unsorted blocks, the request's
// large bin, larger bins through the bitmap, then the top. When all fail it flushes the cache,
// merges fast blocks or grows, and searches again from the start. The pool's lock must be held,
// since grow releases and retakes it around the failure handler. The result may be longer than
// asked for, and is 0 when growth fails.
uintptr_t igArenaMemoryPool::allocateBlock(uint32_t length, unsigned int size) {
  heavyCheck();
  igArenaState* state = _arenaState;
  // A fast limit of zero marks a state that has not been set up yet.
  if (fastLimit() == 0) initializeState();
  const uint32_t minimum = roundedSmallest();
  const bool small = length < kSmallLimit;
  int attempt = 0;
  for (;;) {
    uintptr_t victim = 0;
    // Worked out anew on every pass, because the bitmap search below moves bin upwards.
    int bin = small ? static_cast<int>(length >> 3) : binIndex(length);
    // Until freeBlock has set kBlocksFreed the bins have nothing to offer, so the search is
    // skipped. Contiguous pools take this way even after frees.
    if ((_poolOptionFlags & kContiguous) || !(state->fastBinLimit & igArenaState::kBlocksFreed)) goto useTop;

    if (length <= fastLimit()) {
      // Length 16 maps to entry 0 and 24 to entry 1. Blocks here still count as in use to their
      // neighbours, so taking one needs no change to the next block's header.
      uint32_t& head = state->fastBins[length / 8 - 2];
      if (head) {
        victim = head;
        head = static_cast<uint32_t>(B::forward(victim));
        if (!head) clearFastFlagIfEmpty();
        return victim;
      }
    }
    if (small) {
      // All blocks of a small bin have the same length, so the one at the back fits without a
      // search. Filing adds at the front, which makes it the oldest. The block behind it must then
      // be told that its predecessor is in use again.
      const uintptr_t head = binAt(bin);
      victim = B::backward(head);
      if (victim != head) {
        unlinkFree(victim);
        B::setPrevInUse(victim + length);
        return victim;
      }
    } else if (state->fastBinLimit & igArenaState::kFastBlocks) {
      // Small freed blocks may merge into one long enough for this request. They land among the
      // unsorted blocks, which are searched next.
      consolidateFastBins();
    }

    {
      // The unsorted blocks: an exact fit ends the search; the rest are filed.
      const uintptr_t unsorted = binAt(igArenaState::kUnsortedBin);
      while ((victim = B::backward(unsorted)) != unsorted) {
        // Hides the parameter of the same name inside this loop; the parameter is the user's size,
        // which grow needs for its messages.
        const uint32_t size = B::length(victim);
        const uintptr_t backward = B::backward(victim);
        // Successive small requests are cut from the same remainder, so they end up side by side.
        // This applies when the remainder is the sole unsorted block, which is why the rest can be
        // linked to the list head in both directions. A request of 48 from a remainder of 200
        // leaves 152 at offset 48.
        if (small && backward == unsorted && victim == state->lastRemainder &&
            static_cast<uint64_t>(size) > static_cast<uint64_t>(length) + minimum) {
          const uintptr_t rest = victim + length;
          state->lastRemainder = static_cast<uint32_t>(rest);
          B::writeFree(rest, size - length, _poolIndex);
          B::setForward(rest, unsorted);
          B::setBackward(rest, unsorted);
          B::setForward(unsorted, rest);
          B::setBackward(unsorted, rest);
          B::writeFree(victim, length, _poolIndex);
          return victim;
        }
        B::setBackward(unsorted, backward);
        B::setForward(backward, unsorted);
        if (size == length) {
          B::setPrevInUse(victim + size);
          return victim;
        }
        const int target = binIndex(size);
        uintptr_t before = binAt(target);
        uintptr_t after = B::forward(before);
        if (size >= kSmallLimit && after != before) {
          // Large bins stay sorted by decreasing length.
          if (size < B::length(B::backward(before))) {
            // Shorter than the last block, which is the bin's smallest, so it goes to the end
            // without a walk. In the other case the walk needs no end test: the last block is no
            // longer than this one and stops it.
            after = before;
            before = B::backward(before);
          } else {
            while (size < B::length(after)) after = B::forward(after);
            before = B::backward(after);
          }
        }
        // The bit may outlive the bin's contents; the bitmap search clears it when it finds the
        // bin empty.
        markBin(target);
        B::setBackward(victim, before);
        B::setForward(victim, after);
        B::setBackward(after, victim);
        B::setForward(before, victim);
      }
    }

    if (!small) {
      // The front block is the longest, so one look tells whether the bin can serve the request.
      // If so, the walk from the short end must stop, and it stops at the best fit: with 1016, 960
      // and 904 in the bin, a request of 920 takes 960.
      const uintptr_t head = binAt(bin);
      victim = B::forward(head);
      if (victim != head && B::length(victim) >= length) {
        victim = B::backward(head);
        while (B::length(victim) < length) victim = B::backward(victim);
        const uint32_t size = B::length(victim);
        unlinkFree(victim);
        // A rest too short to be a block stays with the victim, and the next block learns that its
        // predecessor is in use. When the rest is split off, the next block's bit stays clear,
        // because the rest in front of it is free.
        if (size - length < minimum) {
          B::setPrevInUse(victim + size);
        } else {
          placeUnsorted(victim + length, size - length);
          B::writeFree(victim, length, _poolIndex);
        }
        return victim;
      }
    }

    {
      // The bitmap leads to the next non-empty bin above the request's.
      ++bin;
      // Four words of 32 bits, one bit per bin: bin 70 is bit 6 of word 2.
      int word = bin >> 5;
      uint32_t map = state->binMap[word];
      uint32_t bit = 1u << (bin & 31);
      for (;;) {
        // Either no bin at or above this one is marked in the word, or the shift below ran past
        // bit 31 and left zero. Both mean going on to the next non-empty word.
        if (bit > map || bit == 0) {
          do {
            if (++word >= 4) goto useTop;
          } while ((map = state->binMap[word]) == 0);
          bin = word << 5;
          bit = 1;
        }
        if (!(bit & map)) {
          // The next set bit at or above this one.
          const int index = __builtin_ctz(map & ~(bit - 1));
          bin = (word << 5) + index;
          bit = 1u << index;
        }
        if (bin >= igArenaState::kBinCount) {
          reportStructure(59);
          goto useTop;
        }
        const uintptr_t head = binAt(bin);
        // Bins above the request's hold longer blocks, so any entry fits, and the one at the back
        // wastes least.
        victim = B::backward(head);
        if (victim == head) {
          // The mark was stale. The local copy and the stored word are cleared together, so that
          // the search moves on and later searches skip the bin.
          state->binMap[word] = map &= ~bit;
          ++bin;
          bit <<= 1;
          continue;
        }
        const uint32_t size = B::length(victim);
        // Contradicts the order of the bins, so the block is reported and left in place, and the
        // request is served from the top.
        if (size < length) {
          reportBlock(60, victim);
          goto useTop;
        }
        unlinkFree(victim);
        if (size - length < minimum) {
          B::setPrevInUse(victim + size);
        } else {
          const uintptr_t rest = victim + length;
          placeUnsorted(rest, size - length);
          // Remembered so that the next small request can be cut from it in the unsorted pass.
          if (small) state->lastRemainder = static_cast<uint32_t>(rest);
          B::writeFree(victim, length, _poolIndex);
        }
        return victim;
      }
    }

  useTop:
    victim = cutFromTop(length);
    if (victim) return victim;
    // Cached blocks go back to the bins before the pool grows or fails.
    if (cache()->held) {
      flushCache();
      continue;
    }
    {
      // A pool that may still take its first growth grows at once; any other
      // pool first sees whether merging its fast blocks makes room.
      const bool growAtOnce =
          !_rawMemory && !_fixedSize && static_cast<uint64_t>(_dynamicSize) + length <= _maxSize && _poolPreSized == 0;
      // Consolidation clears kFastBlocks before it merges, so this cannot repeat without end; it
      // continues only if a block was actually merged.
      if (!growAtOnce && (state->fastBinLimit & igArenaState::kFastBlocks) && consolidateFastBins()) continue;
    }
    switch (grow(length, size, &attempt)) {
      case Growth::kFailed:
        return 0;
      case Growth::kGrown:
      case Growth::kRetry:
        break;
    }
  }
}

// Takes a block longer by the alignment and a smallest block, then frees what lies before and
// behind the aligned part. What gets aligned is the user address, block plus header, not the block
// itself. Returns 0 when the enlarged request is too big or cannot be met.
uintptr_t igArenaMemoryPool::allocateAligned(uint32_t length, uint32_t alignment, uint32_t header, unsigned int size) {
  heavyCheck();
  const uint32_t minimum = roundedSmallest();
  uint32_t a = alignment < minimum ? minimum : alignment;
  if (a & (a - 1)) {
    // The masks below need a power of two: 24 becomes 32 and 40 becomes 64.
    uint32_t power = 16;
    while (power < a) power <<= 1;
    a = power;
  }
  const uint64_t wanted = static_cast<uint64_t>(length) + a + minimum;
  if (wanted >= kMaxRequest) return 0;
  uintptr_t block = allocateBlock(static_cast<uint32_t>(wanted), size);
  if (!block) return 0;
  uint32_t blockLength = B::length(block);
  bool moved = false;
  if (((block + header) & (a - 1)) != 0) {
    // The aligned position inside, far enough in that the leading part is a
    // block of its own.
    uintptr_t aligned = ((block + header + a - 1) & ~static_cast<uintptr_t>(a - 1)) - header;
    // With a smallest block of 16, alignment 64 and header 12, a block at 0x102C first gives
    // 0x1034. That leaves a lead of 8, too short to be freed, so the position moves to 0x1074 and
    // the lead becomes 72. The extra length requested pays for this step.
    if (aligned - block < minimum) aligned += a;
    const uint32_t lead = static_cast<uint32_t>(aligned - block);
    const bool prevInUse = B::prevInUse(block);
    // Both headers must stand before the lead is freed, since freeing looks at the block that
    // follows. If the lead is merged rather than cached in a fast bin, freeing also clears the
    // previous-in-use bit of the aligned block.
    B::writeFree(aligned, blockLength - lead, _poolIndex);
    B::writeFree(block, lead, _poolIndex);
    if (!prevInUse) B::clearPrevInUse(block);
    freeBlock(block);
    block = aligned;
    blockLength -= lead;
    moved = true;
  }
  const uint32_t rest = blockLength - length;
  // The tail becomes a block of its own and goes through freeBlock, so it can merge with a free
  // neighbour or the top.
  if (rest >= _smallestChunkSize) {
    const bool prevInUse = B::prevInUse(block);
    B::writeFree(block, length, _poolIndex);
    if (!prevInUse) B::clearPrevInUse(block);
    B::writeFree(block + length, rest, _poolIndex);
    freeBlock(block + length);
    blockLength = length;
  } else if (moved) {
    igStdOutPrintf("remainder was empty.\n");
    igStdOutFlush();
  }
  if (blockLength < length || ((block + header) & (a - 1)) != 0) reportBlock(64, block);
  return block;
}

// ---------------------------------------------------------------- the front cache

void igArenaMemoryPool::flushCache() {
  if (!_arenaState) return;
  igArenaCache* c = cache();
  if (c->held == 0) return;
  // The lists are taken whole first: freeing may check the heap, which
  // flushes again.
  uint32_t heads[igArenaCache::kClassCount];
  std::memcpy(heads, c->heads, sizeof heads);
  c->clear();
  for (uint32_t head : heads) {
    for (uintptr_t block = head; block;) {
      // Read first, because freeing reuses the link for its own lists. The cached mark must also
      // be gone before freeBlock sees the header.
      const uintptr_t following = B::forward(block);
      B::store(block, B::first(block) & ~B::kCached);
      freeBlock(block);
      block = following;
    }
  }
}

void igArenaMemoryPool::setFreeCache(bool on) {
  if (!_arenaState) return;
  lock();
  // Done under the lock and before the switch, so that no block is left behind in a disabled
  // cache.
  if (!on) flushCache();
  cache()->enabled = on;
  unlock();
}

// ---------------------------------------------------------------- block free

void igArenaMemoryPool::freeBlock(uintptr_t block, bool checked) {
  heavyCheck();
  // A block whose surroundings fail the check is left alone: a leak rather
  // than a heap damaged further by merging with what is not a block.
  if (!checked && _heapIntegrityCheckLevel >= kLightChecking && checkInUse(block)) return;
  igArenaState* state = _arenaState;
  uint32_t length = B::length(block);
  // Short blocks are pushed on a fast bin without merging. The next block's header is not touched,
  // so neighbours go on treating this one as in use until consolidateFastBins merges it.
  if (length <= fastLimit()) {
    uint32_t& head = state->fastBins[length / 8 - 2];
    B::setForward(block, head);
    head = static_cast<uint32_t>(block);
    state->fastBinLimit |= igArenaState::kBlocksFreed | igArenaState::kFastBlocks;
  } else {
    state->fastBinLimit |= igArenaState::kBlocksFreed;
    // Both arguments are references and describe the merged block afterwards. Freeing 0x8000 bytes
    // beside a free 0x18000 thus reaches the threshold of 0x20000.
    const bool intoTop = mergeFree(block, length);
    if (_heapIntegrityCheckLevel >= kLightChecking) {
      if (intoTop)
        checkTop();
      else
        checkFree(block);
    }
    if (length >= kConsolidationThreshold) {
      if (state->fastBinLimit & igArenaState::kFastBlocks) consolidateFastBins();
      // Measured after consolidation, which may have added fast blocks to the top.
      if (topLength() >= state->trimThreshold) trimTop(state->topPad, false);
    }
  }
  // Once nothing is allocated any more, the remaining fast blocks are merged too, so the pool does
  // not stay split into small pieces.
  if (_updateStatistics && _localNetAllocatedWithOverhead == 0 && (state->fastBinLimit & igArenaState::kFastBlocks))
    consolidateFastBins();
}

// Joins a block with free neighbours on both sides and updates block and length to the result.
// Returns true if it became part of the top, false if it was placed among the unsorted blocks.
bool igArenaMemoryPool::mergeFree(uintptr_t& block, uint32_t& length) {
  const uintptr_t next = block + length;
  if (!B::prevInUse(block)) {
    // The word before a block holds its predecessor's length, but only while that predecessor is
    // free; hence the bit is tested first.
    const uint32_t previous = B::load(block - 4);
    block -= previous;
    length += previous;
    unlinkFree(block);
  }
  if (next == _arenaState->top) {
    length += topLength();
    setTop(block, length);
    return true;
  }
  const uint32_t nextLength = B::length(next);
  // Whether the next block is free is recorded in the block after it. The top has no such block,
  // so the comparison with the top has to come first.
  if (!B::prevInUse(next + nextLength)) {
    unlinkFree(next);
    length += nextLength;
  } else {
    B::clearPrevInUse(next);
  }
  placeUnsorted(block, length);
  return false;
}

// Empties the fast bins through mergeFree and tells whether there was anything to merge, which
// allocateBlock uses to decide on another search. A state not set up yet is initialised instead
// and gives false.
bool igArenaMemoryPool::consolidateFastBins() {
  igArenaState* state = _arenaState;
  if (fastLimit() == 0) {
    initializeState();
    return false;
  }
  heavyCheck();
  state->fastBinLimit &= ~igArenaState::kFastBlocks;
  bool merged = false;
  for (uint32_t& head : state->fastBins) {
    uintptr_t block = head;
    head = 0;
    while (block) {
      merged = true;
      // Must be read before merging, which overwrites the link.
      const uintptr_t following = B::forward(block);
      uint32_t length = B::length(block);
      mergeFree(block, length);
      block = following;
    }
  }
  return merged;
}

// ---------------------------------------------------------------- growth

bool igArenaMemoryPool::askPreSize(unsigned int size, int attempt, int code) {
  // The handler runs without the pool's lock, so other threads may use the pool meanwhile; the
  // figures in the message are read after the lock is taken again.
  unlock();
  const bool accepted = handleAllocationFailure(size, kFailurePreSizeReached, attempt);
  relock();
  if (!accepted) {
    reportError(
        "igArenaMemoryPool(E%d): Pre size value of %d bytes reached in pool %s.\n    %d bytes already allocated (%d "
        "with overhead).  %d bytes total arena size.",
        code, static_cast<int>(_preSize), _poolName, static_cast<int>(_localNetAllocated),
        static_cast<int>(_localNetAllocatedWithOverhead), static_cast<int>(getPoolSize()));
    // growthSize asks while this is 0 and grow while it is 1, so after a refusal neither asks
    // again.
    _poolPreSized = 2;
  }
  return accepted;
}

// Returns how many bytes to request from the system, in whole pages, or 0 if the need does not fit
// under the maximum size. With 4096-byte pages and an increment of 65536, a need of 5000 gives
// 65536; if just 20480 bytes of room are left, it gives 20480.
uint32_t igArenaMemoryPool::growthSize(uint64_t needed, int code, unsigned int size, int* attempt, bool* presized) {
  const uint64_t page = _arenaState->pageSize;
  const uint64_t room = _maxSize > _dynamicSize ? (_maxSize - _dynamicSize) / page * page : 0;
  uint64_t growth = roundUp(needed < _minimumIncrement ? _minimumIncrement : needed, page);
  if (growth > room) {
    if (room < needed) return 0;
    growth = room;
  }
  *presized = false;
  if (_preSize) {
    if (_dynamicSize + growth < _preSize) {
      // The first growth takes the whole pre size.
      const uint64_t net = _localNetAllocatedWithOverhead;
      // What the pool already has in use counts towards the pre size. The result is raised to the
      // minimum increment and capped by the room. The caller marks the pool as pre-sized only
      // after the system has delivered, so a failed attempt leaves that state unchanged.
      uint64_t rest = _preSize > net ? roundUp(_preSize - net, page) : 0;
      if (rest < _minimumIncrement) rest = roundUp(_minimumIncrement, page);
      if (rest > growth) growth = rest < room ? rest : room;
      *presized = true;
    } else if (_poolPreSized == 0 && (_poolOptionFlags & kAssertOnPreSizeReached)) {
      askPreSize(size, (*attempt)++, code);
    }
  }
  // Keeps the result within 32 bits; a larger growth counts as impossible.
  return growth > 0x7FFFF000u ? 0 : static_cast<uint32_t>(growth);
}

// Moves the end of an arena block outwards. Entries come in pairs of start and end, so the last
// block starts at blockListCount - 2. For any other block the end and the byte total are changed
// here, and the owner table must be invalidated because the ranges it was built from have changed.
void igArenaMemoryPool::extendArenaBlock(int index, uintptr_t end, uint32_t growth) {
  igArenaState* state = _arenaState;
  if (index == state->blockListCount - 2) {
    updateArenaBlockList(end, static_cast<intptr_t>(growth));
  } else {
    state->blockList[index + 1] = static_cast<uint32_t>(end + growth);
    state->arenaBytes += growth;
    igPoolOwnerTable::invalidate();
  }
}

void igArenaMemoryPool::closeTop(uintptr_t top, uintptr_t end) {
  // The old top ends its arena block with two fence words (the first in use
  // as far as its predecessor can tell) and is freed; a top too small for
  // that becomes fence words only.
  const uint32_t span = static_cast<uint32_t>(end - top);
  // The 12 bytes are two fence words and a closing zero. A span of 100 leaves a free block of 88,
  // with the fences at 88 and 92 and the zero at 96.
  if (span >= roundedSmallest() + 12) {
    const uint32_t length = span - 12;
    B::store(top + length, B::kPrevInUse);
    B::store(top + length + 4, B::kPrevInUse);
    B::store(top + length + 8, 0);
    B::writeFree(top, length, _poolIndex);
    freeBlock(top);
  } else {
    for (uintptr_t word = top; word + 4 <= end; word += 4) B::store(word, B::kPrevInUse);
  }
}

// Enlarges the top, first in place and then with memory from anywhere. kGrown and kRetry both send
// allocateBlock back to its search; kFailed ends the request. Raw and fixed-size pools skip growth
// and go straight to the failure handling.
igArenaMemoryPool::Growth igArenaMemoryPool::grow(uint32_t length, unsigned int size, int* attempt) {
  igArenaState* state = _arenaState;
  if (_messageLevel > kNoMessages && _highMemory) suspectTopCheck("igArenaSystemMalloc (E66)");
  const bool fixed = _rawMemory || _fixedSize;
  if (!fixed) {
    if (static_cast<uint64_t>(_dynamicSize) + length > _maxSize) {
      unlock();
      // The count rises with each call, so the handler can tell a repeated failure of the same
      // request from a first one.
      const bool retry = handleAllocationFailure(size, kFailureMaxSize, (*attempt)++);
      relock();
      if (retry) return Growth::kRetry;
      const unsigned int used = _fixedSize ? _fixedSize : _dynamicSize;
      if (_poolOptionFlags & kAssertOnMaxSizeReached) {
        reportError(
            "igArenaMemoryPool(%s)(E101): Maximum memory size limit of %d bytes reached.\n%d bytes already allocated.",
            _poolName, static_cast<int>(_maxSize), static_cast<int>(used));
      } else {
        reportNotice(
            "igArenaMemoryPool(%s)(E91) - Operation refused request of %d bytes\nPool has already allocated %u bytes "
            "of maximum %u bytes\n",
            _poolName, static_cast<int>(size), used, _maxSize);
      }
      return Growth::kFailed;
    }
    if (_preSize && _poolPreSized == 1 && (_poolOptionFlags & kAssertOnPreSizeReached))
      askPreSize(size, (*attempt)++, 102);

    const uint64_t page = state->pageSize;
    const uint32_t minimum = roundedSmallest();
    const uintptr_t top = state->top;
    // Before the first growth the top is a placeholder outside any arena block, so there is
    // nothing to extend or close.
    const bool hasTop = top != emptyTop();
    const int topIndex = hasTop ? arenaIndexOf(top) : -1;
    const uintptr_t topEnd = hasTop ? topAreaEnd() : 0;
    bool presized = false;
    // Contiguous growth right after the top's arena block first.
    if (topIndex >= 0) {
      // Room for the request, the smallest block the top must keep, and the closing word. With
      // 4096-byte pages, a smallest block of 16, the top at 0x10F00 and a length of 0x200, the sum
      // 0x11114 rounds to 0x12000; an area ending at 0x11000 then needs 0x1000 more.
      const uint64_t newEnd = roundUp(static_cast<uint64_t>(top) + length + minimum + 4, page);
      const uint32_t growth = newEnd > topEnd ? growthSize(newEnd - topEnd, 105, size, attempt, &presized) : 0;
      if (growth && allocateFromSystem(reinterpret_cast<void*>(topEnd), growth) == reinterpret_cast<void*>(topEnd)) {
        extendArenaBlock(topIndex, topEnd, growth);
        setTop(top, static_cast<uint32_t>(topEnd + growth - top - 4));
        B::store(topEnd + growth - 4, 0);
        if (presized) _poolPreSized = 1;
        return Growth::kGrown;
      }
    }
    // Else a new arena block anywhere.
    const uint32_t growth =
        growthSize(roundUp(static_cast<uint64_t>(length) + minimum + 8, page), 106, size, attempt, &presized);
    // A growth of 0 is treated like a refusal by the system and leads to the same failure handling
    // below.
    void* got = growth ? allocateFromSystem(nullptr, growth) : kNoAddress;
    if (got != kNoAddress) {
      const auto base = reinterpret_cast<uintptr_t>(got);
      // Memory that happens to follow the top directly extends it, which avoids fences and a
      // split.
      if (topIndex >= 0 && base == topEnd) {
        extendArenaBlock(topIndex, topEnd, growth);
        setTop(top, static_cast<uint32_t>(topEnd + growth - top - 4));
      } else {
        // Without an entry in the list the memory could not be found again, so it goes straight
        // back to the system.
        if (!appendArenaBlock(base, growth)) {
          freeToSystem(got, growth);
          return Growth::kFailed;
        }
        // A zero word opens the block and another closes it, which accounts for the 8 bytes taken
        // off the top's length.
        B::store(base, 0);
        setTop(base + 4, growth - 8);
        B::store(base + growth - 4, 0);
        // Must follow setTop: the old top is freed like an ordinary block, so it may no longer be
        // the current top.
        if (hasTop) closeTop(top, topEnd);
      }
      B::store(base + growth - 4, 0);
      if (presized) _poolPreSized = 1;
      return Growth::kGrown;
    }
  }

  if (fixed) {
    unlock();
    // The answer decides only whether the failure is reported; the request fails either way.
    const bool accepted = handleAllocationFailure(size, kFailureFixedPoolExhausted, 0);
    relock();
    if (!accepted) {
      if (_messageLevel > kWarningMessages) igPrintPoolStatistics(nullptr, this);
      reportError(
          "igArenaMemoryPool(E116): Fixed size pool %s (index %d) exhausted on attemped allocation of %d bytes.",
          _poolName, _poolIndex, static_cast<int>(size));
    }
    return Growth::kFailed;
  }
  unlock();
  const bool retry = handleAllocationFailure(size, kFailureSystemMemoryExhausted, (*attempt)++);
  relock();
  if (retry) return Growth::kRetry;
  if (_poolOptionFlags & kAssertOnSystemMemoryExhausted) {
    if (_messageLevel > kWarningMessages) igPrintPoolStatistics(nullptr, this);
    reportError("igArenaMemoryPool(E103): %s memory exhausted pool %s (index %d) on attemped allocation of %d bytes.",
                _rawMemory ? "Raw" : "System", _poolName, _poolIndex, static_cast<int>(size));
  }
  return Growth::kFailed;
}

// ---------------------------------------------------------------- block reallocation

uintptr_t igArenaMemoryPool::reallocateBlock(uintptr_t block, uint32_t size, bool* moved, unsigned int userSize) {
  // Resizes in place by using the top or a free block behind, and otherwise allocates and copies.
  // On a move the data is copied but the new block's header is not written here, so that is left
  // to the caller. A result of 0 means the allocation failed and the old block still stands.
  heavyCheck();
  const uint32_t minimum = roundedSmallest();
  const bool extended = B::isExtended(block);
  const uint32_t oldLength = B::length(block);
  const uint32_t oldHeader = B::headerLength(block);
  const uint32_t oldSize = B::sizeField(block);
  const uint32_t length = requestLength(size, extended);
  const bool needsLong = extended || size >= B::kShortSizeLimit || _poolIndex >= B::kShortPoolLimit;
  *moved = false;

  uint32_t newLength = oldLength;
  if (oldLength < length) {
    const uintptr_t next = block + oldLength;
    if (next == _arenaState->top) {
      const uint32_t top = topLength();
      // Same rule as in cutFromTop: the top must keep a smallest block.
      if (static_cast<uint64_t>(oldLength) + top >= static_cast<uint64_t>(length) + minimum) {
        setTop(block + length, oldLength + top - length);
        newLength = length;
      }
    } else {
      const uint32_t nextLength = B::length(next);
      if (!B::prevInUse(next + nextLength) && static_cast<uint64_t>(oldLength) + nextLength >= length) {
        unlinkFree(next);
        newLength = oldLength + nextLength;
        B::setPrevInUse(block + newLength);
      }
    }
    if (newLength < length) {
      // A new block does not inherit the long header; size and pool index alone decide, as
      // freshHeader does below.
      const uintptr_t fresh = allocateBlock(requestLength(size, false), userSize);
      if (!fresh) return 0;
      // The allocation may return the very block behind this one, for instance after merging fast
      // blocks there. The two are then joined and nothing is copied.
      if (fresh == next) {
        newLength = oldLength + B::length(fresh);
        B::setPrevInUse(block + newLength);
        if (newLength < length) reportError("(igUnsignedInt)(newsize) >= (igUnsignedInt)(nb)");
      } else {
        const uint32_t copies = (oldLength - 4) / 4;
        if (copies < 3) reportError("ncopies >= 3");
        const uint32_t freshHeader =
            size >= B::kShortSizeLimit || _poolIndex >= B::kShortPoolLimit ? B::kLongHeader : B::kShortHeader;
        std::memcpy(reinterpret_cast<void*>(fresh + freshHeader), reinterpret_cast<void*>(block + oldHeader),
                    oldSize < size ? oldSize : size);
        if (_poolOptionFlags & kFillMemory)
          std::memset(reinterpret_cast<void*>(block + oldHeader), kFreedFill, oldLength - oldHeader);
        freeBlock(block);
        *moved = true;
        return fresh;
      }
    }
  }
  // Read only now: the allocation above may have merged the fast-bin blocks
  // before this one into a free block, which cleared the bit.
  const bool prevInUse = B::prevInUse(block);
  // In place: a header that grows to 12 bytes moves the user data up.
  if (needsLong && !extended) {
    // The ranges overlap, hence memmove. It must come before the header is written, which would
    // otherwise overwrite the first bytes of data.
    std::memmove(reinterpret_cast<void*>(block + B::kLongHeader), reinterpret_cast<void*>(block + oldHeader), oldSize);
  }
  // Also the path for shrinking: going from a length of 128 to 64 frees the last 64 bytes. The
  // kept block's header is written before the rest is freed, because freeing examines neighbouring
  // headers.
  if (newLength - length >= minimum) {
    B::writeFree(block + length, newLength - length, _poolIndex);
    B::write(block, size, (length - B::round4(size)) / 4 - 1, _poolIndex, needsLong, prevInUse);
    freeBlock(block + length);
  } else {
    // The third argument counts the words not taken by user data, less one. A length of 64 with 50
    // user bytes, rounded to 52, leaves three words and stores 2.
    B::write(block, size, (newLength - B::round4(size)) / 4 - 1, _poolIndex, needsLong, prevInUse);
  }
  return block;
}

}  // namespace Gap::Core
