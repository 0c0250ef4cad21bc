#include "engine/core/memory/igPageMemoryPool.h"

#include <algorithm>
#include <cstring>

#include "engine/core/memory/igSystemMemory.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

// The page pair of a page: bit 2k marks a block's first page, bit 2k + 1 its
// last page.
constexpr uint32_t kEndMarks = 0xAAAAAAAAu;

int directoryIndexOf(uintptr_t address) { return static_cast<int>(address >> 27); }
int wordIndexOf(uintptr_t address) { return static_cast<int>((address >> 16) & 0x7FF); }
int pageInWordOf(uintptr_t address) { return static_cast<int>((address >> 12) & 0xF); }
int lowestPageOf(uint32_t marks) { return __builtin_ctz(marks) >> 1; }

// Files name page pools as plain pools.
void setupPageMemoryPoolAttributes() { igPageMemoryPool::_Meta->_writeProxy = &igMemoryPool::getClassMeta; }

}  // namespace

IG_DEFINE_META(igPageMemoryPool, igMemoryPool, .fieldSetup = &setupPageMemoryPoolAttributes,
               .libraryGuard = &igCoreLibraryGuard)

// ---------------------------------------------------------------- object hooks

void igPageMemoryPool::userDestruct() {
  dropPageMaps();
  igMemoryPool::userDestruct();
}

void igPageMemoryPool::destroyWithoutMeta() {
  dropPageMaps();
  igMemoryPool::destroyWithoutMeta();
}

// Also the last step of creation through the class, where the directory
// holds whatever the memory held: it is cleared, not freed.
void igPageMemoryPool::userReset(bool fresh) {
  igMemoryPool::userReset(fresh);
  _poolOptionFlags = kZeroMemory | kAutoLock;
  for (uint32_t*& table : _pageMaps) table = nullptr;
}

// ---------------------------------------------------------------- allocation entry points

void* igPageMemoryPool::malloc(unsigned int size) { return operate(nullptr, size, 0, false); }

void* igPageMemoryPool::mallocAligned(unsigned int size, unsigned int alignment) {
  return operate(nullptr, size, alignment, false);
}

void* igPageMemoryPool::calloc(unsigned int count, unsigned int size) { return callocAligned(count, size, 0); }

void* igPageMemoryPool::callocAligned(unsigned int count, unsigned int size, unsigned int alignment) {
  const uint64_t n = static_cast<uint64_t>(count) * size;
  if (n > 0xFFFFFFFFu) return nullptr;
  void* block = operate(nullptr, n, alignment, false);
  // Fresh pages of a zeroing pool without a fill pattern are already zero.
  const bool alreadyZero = (_poolOptionFlags & kZeroMemory) && !(_poolOptionFlags & kFillMemory);
  if (block && n > 0 && !alreadyZero) std::memset(block, 0, static_cast<size_t>(n));
  return block;
}

void* igPageMemoryPool::realloc(void* ptr, unsigned int size) { return operate(ptr, size, 0, false); }

void* igPageMemoryPool::reallocAligned(void* ptr, unsigned int size, unsigned int alignment) {
  return operate(ptr, size, alignment, false);
}

void* igPageMemoryPool::mallocElement() { return nullptr; }

int igPageMemoryPool::mallocMultiple(int, const unsigned int*, void**) { return 1; }

int igPageMemoryPool::mallocMultipleAligned(int, const unsigned int*, void**, const unsigned int*) { return 1; }

void igPageMemoryPool::freeMultiple(int, void**) {}

void igPageMemoryPool::free(void* ptr) {
  if (_poolOptionFlags & kDelayFree) {
    delayFree(ptr, getSize(ptr));
    return;
  }
  operate(ptr, 0, 0, true);
}

void* igPageMemoryPool::memoryOperation(void* block, unsigned int size, unsigned int alignment) {
  return operate(block, size, alignment, size == kFreeRequest);
}

// ---------------------------------------------------------------- the one routine

// Sizes arrive as 64-bit values so that the largest requests cannot wrap to
// small ones, nor a huge realloc be taken for a free request.
void* igPageMemoryPool::operate(void* block, uint64_t size, unsigned int alignment, bool release) {
  if (_poolOptionFlags & kAssertOnMemoryOperation) {
    reportWarning(
        "igPageMemoryPool(E110): Assert-on-memory-operation is in effect and %s was requested of pool %s (%d).",
        release ? "a deallocation" : "an allocation", _poolName, _poolIndex);
    const unsigned int asked =
        release ? kFreeRequest : static_cast<unsigned int>(std::min<uint64_t>(size, kFreeRequest));
    if (!handleAllocationFailure(asked, kFailureOperationRefused, 0)) return nullptr;
  }
  if (!_isActive)
    reportError("A memory operation has been attempted on a pool (%s) that has not had its activate function called.",
                _poolName);
  lock();
  alignment = std::max(alignment, kPageSize);
  void* result = release ? freeBlock(block) : allocateOrResize(block, size, alignment);
  unlock();
  return result;
}

// An address that does not start a live block is left alone: clearing marks
// for it could cut the block that holds it.
void* igPageMemoryPool::freeBlock(void* block) {
  if (!block) return nullptr;
  const unsigned int size = getBlockSize(block);
  if (size == 0) return nullptr;
  if (_poolOptionFlags & kFillMemory) std::memset(block, 0xFD, size);
  countPages(size, false);
  returnPages(reinterpret_cast<uintptr_t>(block), size);
  markBlock(block, size, false);
  return nullptr;
}

void* igPageMemoryPool::allocateOrResize(void* block, uint64_t requested, unsigned int alignment) {
  const uint64_t pages = (std::max<uint64_t>(requested, 1) + kPageSize - 1) / kPageSize;
  const unsigned int size = static_cast<unsigned int>(std::min<uint64_t>(pages * kPageSize, kFreeRequest));
  for (int retry = 0; static_cast<uint64_t>(size) + _localNetAllocated > _maxSize; ++retry) {
    unlock();
    if (!handleAllocationFailure(size, kFailureMaxSize, retry)) {
      if (_poolOptionFlags & kAssertOnMaxSizeReached) {
        if (static_cast<uint64_t>(size) + _localNetAllocated > _maxSize)
          reportError(
              "igPageMemoryPool(E101): Maximum memory size limit of %d bytes reached.  %d bytes already allocated.",
              static_cast<int>(_maxSize), static_cast<int>(_localNetAllocated));
      } else {
        reportNotice(
            "igPageMemoryPool::memoryOperation[%d](E91) - Operation refused request of %d bytes\nPool has already "
            "allocated %u bytes of maximum %u bytes\n",
            _poolIndex, static_cast<int>(size), _localNetAllocated, _maxSize);
      }
      relock();
      return nullptr;
    }
    relock();
  }

  void* result;
  if (block) {
    const unsigned int oldSize = getBlockSize(block);
    if (oldSize == 0) return nullptr;
    if (alignment == kPageSize) {
      result = resizePages(block, size, oldSize);
    } else {
      result = takePages(size, alignment);
      if (result) {
        std::memcpy(result, block, std::min(oldSize, size));
        returnPages(reinterpret_cast<uintptr_t>(block), oldSize);
        markBlock(block, oldSize, false);
      }
    }
    // Counted only once it happened: a block that could not move is still
    // allocated, marked and counted where it was.
    if (result) countPages(oldSize, false);
  } else {
    result = takePages(size, alignment);
  }

  if (!result) {
    reportNotice("igPageMemoryPool::memoryOperation[%d](E94) - Operation failed on request of %d bytes\n", _poolIndex,
                 static_cast<int>(size));
    return nullptr;
  }
  countPages(size, true);
  if (!block) {
    if (_poolOptionFlags & kFillMemory) {
      std::memset(result, 0xCD, size);
    } else if (_poolOptionFlags & kZeroMemory) {
      std::memset(result, 0, size);
    }
  }
  return result;
}

// ---------------------------------------------------------------- pages from the system

// Pages come 4096-aligned; a larger alignment is met by taking the extra
// pages in front and at the end and handing them straight back.
void* igPageMemoryPool::takePages(unsigned int size, unsigned int alignment) {
  igSystemMemory* system = igSystemMemory::ensureInstance();
  if (!system) return nullptr;
  const uint64_t step = (static_cast<uint64_t>(alignment) + kPageSize - 1) / kPageSize * kPageSize;
  const uint64_t span = size + step - kPageSize;
  if (span > 0x7FFFFFFFu) return nullptr;
  const bool physical = _poolOptionFlags & kPhysicalAllocator;
  const uintptr_t start = physical ? system->allocatePhysicalPages(static_cast<intptr_t>(span))
                                   : system->allocatePages(static_cast<intptr_t>(span));
  if (start == igSystemMemory::kNoAddress) return nullptr;
  const uintptr_t block = static_cast<uintptr_t>((start + step - 1) / step * step);
  if (block > start) returnPages(start, static_cast<unsigned int>(block - start));
  const uintptr_t end = start + static_cast<uintptr_t>(span);
  if (block + size < end) returnPages(block + size, static_cast<unsigned int>(end - block - size));
  if (markBlock(reinterpret_cast<void*>(block), size, true) != 0) {
    returnPages(block, size);
    return nullptr;
  }
  return reinterpret_cast<void*>(block);
}

void* igPageMemoryPool::resizePages(void* block, unsigned int size, unsigned int oldSize) {
  if (size == oldSize) return block;
  igSystemMemory* system = igSystemMemory::ensureInstance();
  if (!system || size > 0x7FFFFFFFu) return nullptr;
  markBlock(block, oldSize, false);
  void* moved =
      (_poolOptionFlags & kPhysicalAllocator)
          ? system->reallocatePhysicalPages(block, static_cast<intptr_t>(size), static_cast<intptr_t>(oldSize))
          : system->reallocatePages(block, static_cast<intptr_t>(size), static_cast<intptr_t>(oldSize));
  if (!moved) {
    // The pages stayed where they were; their map tables still exist.
    markBlock(block, oldSize, true);
    return nullptr;
  }
  // Only a block moved into a region without a map table can fail to be
  // marked; it then stays the caller's but can no longer be freed here.
  markBlock(moved, size, true);
  return moved;
}

void igPageMemoryPool::returnPages(uintptr_t address, unsigned int size) {
  igSystemMemory* system = igSystemMemory::ensureInstance();
  if (!system) return;
  if (_poolOptionFlags & kPhysicalAllocator) {
    system->freePhysicalPages(address, static_cast<intptr_t>(size));
  } else {
    system->freePages(address, static_cast<intptr_t>(size));
  }
}

void igPageMemoryPool::countPages(unsigned int size, bool isAllocation) {
  igCountPoolStatistics(this, size, size, isAllocation);
}

// ---------------------------------------------------------------- the page map

// The tables come zero-filled from the pool that holds this pool object.
uint32_t* igPageMemoryPool::pageMapWord(uintptr_t address, bool create) {
  uint32_t*& table = _pageMaps[directoryIndexOf(address)];
  if (!table && create) {
    igMemoryPool* host = getMemoryPool();
    table = host ? static_cast<uint32_t*>(host->calloc(kWordsPerTable, sizeof(uint32_t))) : nullptr;
  }
  return table ? &table[wordIndexOf(address)] : nullptr;
}

void igPageMemoryPool::dropPageMaps() {
  for (uint32_t*& table : _pageMaps) {
    if (!table) continue;
    igMemoryPool* host = getMemoryPool();
    if (host) host->free(table);
    table = nullptr;
  }
}

int igPageMemoryPool::markBlock(void* address, unsigned int size, bool on) {
  const uintptr_t first = reinterpret_cast<uintptr_t>(address);
  const uintptr_t last = size ? first + size - 1 : first;
  uint32_t* firstWord = pageMapWord(first, on);
  uint32_t* lastWord = pageMapWord(last, on);
  const uint32_t startMark = 1u << (2 * pageInWordOf(first));
  const uint32_t endMark = 2u << (2 * pageInWordOf(last));
  if (on) {
    if (!firstWord || !lastWord) return 1;
    *firstWord |= startMark;
    *lastWord |= endMark;
    return 0;
  }
  if (firstWord) *firstWord &= ~startMark;
  if (lastWord) *lastWord &= ~endMark;
  return 0;
}

// Only a page boundary can start a block: an address inside the first page
// must not stand for the block (freeing it would mark pages past its end).
bool igPageMemoryPool::isBlockStart(void* address) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  if (at % kPageSize) return false;
  const uint32_t* word = pageMapWord(at, false);
  return word && (*word & (1u << (2 * pageInWordOf(at))));
}

// Walks the end marks from the block's first page onward, 16 pages a word.
unsigned int igPageMemoryPool::getBlockSize(void* address) {
  const uintptr_t at = reinterpret_cast<uintptr_t>(address);
  if (at % kPageSize) return 0;
  int directory = directoryIndexOf(at);
  int wordIndex = wordIndexOf(at);
  const int page = pageInWordOf(at);
  const uint32_t* table = _pageMaps[directory];
  if (!table || !(table[wordIndex] & (1u << (2 * page)))) return 0;
  const uint32_t endsInFirstWord = table[wordIndex] & kEndMarks & (~0u << (2 * page));
  if (endsInFirstWord) return (lowestPageOf(endsInFirstWord) - page + 1) * kPageSize;
  unsigned int size = (kPagesPerWord - page) * kPageSize;
  for (;;) {
    if (++wordIndex == kWordsPerTable) {
      wordIndex = 0;
      if (++directory >= kDirectorySize || !_pageMaps[directory]) return 0;
      table = _pageMaps[directory];
    }
    const uint32_t ends = table[wordIndex] & kEndMarks;
    if (ends) return size + (lowestPageOf(ends) + 1) * kPageSize;
    size += kPagesPerWord * kPageSize;
  }
}

// ---------------------------------------------------------------- queries and reports

int igPageMemoryPool::setRawMemoryForPool(void*, unsigned int, bool) { return 1; }

bool igPageMemoryPool::hasFixedCapacity() { return true; }

// Forgets every block: the map goes, the pages of live blocks stay with their
// holders.
unsigned int igPageMemoryPool::reset() {
  const unsigned int result = igMemoryPool::reset();
  dropPageMaps();
  return result;
}

bool igPageMemoryPool::isGetSizeSupported() { return true; }

unsigned int igPageMemoryPool::getSize(void* ptr) { return getBlockSize(ptr); }

unsigned int igPageMemoryPool::getLargestAvailable() { return _maxSize - _localNetAllocatedWithOverhead; }

void igPageMemoryPool::printOutstandingAllocations() {
  for (int directory = 0; directory < kDirectorySize; ++directory) {
    const uint32_t* table = _pageMaps[directory];
    if (!table) continue;
    for (int word = 0; word < kWordsPerTable; ++word) {
      for (int page = 0; page < kPagesPerWord; ++page) {
        if (!(table[word] & (1u << (2 * page)))) continue;
        const uintptr_t address = (static_cast<uintptr_t>(directory) << 27) | (static_cast<uintptr_t>(word) << 16) |
                                  (static_cast<uintptr_t>(page) << 12);
        igStdOutPrintf("    Outstanding allocation at 0x%08x size %d\n", static_cast<unsigned int>(address),
                       static_cast<int>(getBlockSize(reinterpret_cast<void*>(address))));
        igStdOutFlush();
      }
    }
  }
}

void igPageMemoryPool::dumpMemory(int, int, int, const char*) {}

bool igPageMemoryPool::contains(void* address) { return isBlockStart(address); }

unsigned int igPageMemoryPool::getAllocatedPageBytes() { return _localNetAllocatedWithOverhead; }

}  // namespace Gap::Core
