/*
 * Serves nested allocations from one raw range used from both ends: _stackPtr rises over the
 * blocks while _nextInt falls over their length records. allocate and allocateMultiple move both
 * together. No header sits beside a block, so free and getSize find it by subtracting record
 * lengths from _stackPtr, newest first; the lengths, padding included, must therefore add up to
 * the bytes between the range's start and _stackPtr. activate or reset has to set the two pointers
 * before use; until then isSetUp answers false and allocations fail.
 */
#include "engine/core/memory/igStackMemoryPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/object/igFieldTable.h"

namespace Gap::Core {

namespace {

// Distance from `top` to the next multiple of the power of two `alignment`.
unsigned int paddingFor(unsigned int top, unsigned int alignment) {
  // The outer mask turns a full step into 0 when top is already aligned. With alignment 16, a top
  // of 0x1004 gives 16 - 4 = 12, and 0x1010 gives 16 & 15 = 0. Alignment must not be 0.
  return (alignment - 1) & (alignment - (top & (alignment - 1)));
}

unsigned int* recordAt(unsigned int address) { return reinterpret_cast<unsigned int*>(address); }

}  // namespace

IG_FIELDS(igStackMemoryPool) = {
    IG_FIELD(igUnsignedIntMetaField, _stackPtr),
    IG_FIELD(igUnsignedIntMetaField, _nextInt),
};

IG_DEFINE_META(igStackMemoryPool, igMemoryPool, .fields = &igStackMemoryPool::_fields,
               .libraryGuard = &igCoreLibraryGuard)

unsigned int igStackMemoryPool::firstRecordSlot() const {
  if (!_rawMemory) return 0;
  // The last 4-byte aligned slot that lies wholly inside the range. A range at 0x1000 of 0x102
  // bytes gives 0x10FE, rounded down to 0x10FC; the two bytes after that slot stay unused.
  return (reinterpret_cast<uintptr_t>(_rawMemory) + _fixedSize - 4) & ~3u;
}

// The stack pointers are only trusted while they describe the current range:
// before the first activation they are 0, and the range can be given back.
bool igStackMemoryPool::isSetUp() const {
  const unsigned int raw = reinterpret_cast<uintptr_t>(_rawMemory);
  // _stackPtr may stand 4 above _nextInt: the last block may end right where its own record
  // starts, and _nextInt then drops by 4.
  return raw && _stackPtr >= raw && _stackPtr <= _nextInt + 4 && _nextInt <= firstRecordSlot();
}

// Signed because a full range gives -4, which allocate must reject before it compares lengths as
// unsigned.
int igStackMemoryPool::room() const { return isSetUp() ? static_cast<int>(_nextInt - _stackPtr) : 0; }

unsigned int igStackMemoryPool::recordCount() const { return isSetUp() ? (firstRecordSlot() - _nextInt) / 4 : 0; }

// _nextInt names the slot for the next record, so the newest record lies one slot higher. Valid
// only while recordCount() is above 0.
unsigned int* igStackMemoryPool::newestRecord() const { return recordAt(_nextInt + 4); }

void* igStackMemoryPool::allocate(unsigned int size, unsigned int alignment, const char* operation) {
  const unsigned int padding = paddingFor(_stackPtr, alignment);
  // Padding is part of the recorded length, and the 64-bit sum keeps a huge size from wrapping
  // into a small one. With _stackPtr 0x1004, alignment 16 and size 20, padding is 12 and length
  // 32; the block starts at 0x1010 and _stackPtr becomes 0x1024.
  const uint64_t length = static_cast<uint64_t>(size) + padding;
  const int available = room();
  if (length <= kLengthMask && available >= 0 && length <= static_cast<unsigned int>(available)) {
    void* block = reinterpret_cast<void*>(_stackPtr + padding);
    _stackPtr += static_cast<unsigned int>(length);
    *recordAt(_nextInt) = static_cast<unsigned int>(length);
    _nextInt -= 4;
    return block;
  }
  const unsigned int requested = static_cast<unsigned int>(length);
  // A nonzero answer ends the call without a report. Neither way is the allocation tried again.
  if (handleAllocationFailure(requested, kFailurePreSizeReached, 0)) return nullptr;
  reportError(
      "igStackMemoryPool: Allocation via %s failed because there is not enough remaining free space.  "
      "Allocation of size %d requested, %d available.",
      operation, static_cast<int>(requested), static_cast<int>(_nextInt - _stackPtr));
  return nullptr;
}

void* igStackMemoryPool::malloc(unsigned int size) {
  if (size == 0) return nullptr;
  return allocate(size, _alignment, "malloc()");
}

void* igStackMemoryPool::mallocAligned(unsigned int size, unsigned int alignment) {
  return allocate(std::max(size, 1u), std::max(_alignment, alignment), "mallocAligned()");
}

void* igStackMemoryPool::calloc(unsigned int count, unsigned int size) {
  unsigned int n;
  if (!igMultiplySize(count, size, &n)) return nullptr;
  // A zero product still takes one byte, unlike malloc(0), which answers null.
  n = std::max(n, 1u);
  void* block = allocate(n, _alignment, "calloc()");
  if (block) std::memset(block, 0, n);
  return block;
}

void* igStackMemoryPool::callocAligned(unsigned int count, unsigned int size, unsigned int alignment) {
  unsigned int n;
  if (!igMultiplySize(count, size, &n)) return nullptr;
  n = std::max(n, 1u);
  void* block = allocate(n, std::max(_alignment, alignment), "callocAligned()");
  if (block) std::memset(block, 0, n);
  return block;
}

// A zero alignment asks for the plain malloc. The old block stays allocated
// when the new one cannot be had, so the caller keeps a valid pointer.
void* igStackMemoryPool::reallocate(void* ptr, unsigned int size, unsigned int alignment) {
  if (size == 0) {
    free(ptr);
    return nullptr;
  }
  void* fresh = alignment ? mallocAligned(size, alignment) : malloc(size);
  if (!ptr || !fresh) return fresh;
  // The fresh block lies above the old one, so the free below only marks the old record; those
  // bytes come back once all blocks above them are gone.
  std::memcpy(fresh, ptr, std::min(getSize(ptr), size));
  free(ptr);
  return fresh;
}

void* igStackMemoryPool::realloc(void* ptr, unsigned int size) { return reallocate(ptr, size, 0); }

void* igStackMemoryPool::reallocAligned(void* ptr, unsigned int size, unsigned int alignment) {
  return reallocate(ptr, size, std::max(alignment, 1u));
}

// Tries the blocks in order with their exact padding and commits only when
// all of them fit; zero sizes take one byte, as a single allocation would.
int igStackMemoryPool::allocateMultiple(int count, const unsigned int* sizes, void** out,
                                        const unsigned int* alignments) {
  // Only the low 16 bits of count matter: 65537 means one block.
  const unsigned int n = static_cast<unsigned int>(count) % 65536;
  uint64_t total = 0;
  for (unsigned int i = 0; i < n; ++i) total += std::max(sizes[i], 1u);
  // The extra 4 bytes are the slot at _nextInt, which room() leaves out. With room() at 20, two
  // 8-byte blocks need 16 + 2 * 4 = 24 and just pass. Padding is not counted yet; the loop adds
  // it.
  const int64_t space = static_cast<int64_t>(room()) + 4;
  bool fits = isSetUp() && static_cast<uint64_t>(space) >= total + 4ull * n;
  // The trial runs on copies and writes its records into the free gap, so a failure leaves the
  // existing blocks as they were.
  unsigned int top = _stackPtr;
  unsigned int slot = _nextInt;
  for (unsigned int i = 0; fits && i < n; ++i) {
    const unsigned int alignment = alignments ? std::max(_alignment, alignments[i]) : _alignment;
    const unsigned int padding = paddingFor(top, alignment);
    const uint64_t length = static_cast<uint64_t>(std::max(sizes[i], 1u)) + padding;
    if (length > kLengthMask || top + length > slot) {
      fits = false;
      break;
    }
    out[i] = reinterpret_cast<void*>(top + padding);
    *recordAt(slot) = static_cast<unsigned int>(length);
    top += static_cast<unsigned int>(length);
    slot -= 4;
  }
  if (!fits) {
    for (unsigned int i = 0; i < n; ++i) out[i] = nullptr;
    return 1;
  }
  _stackPtr = top;
  _nextInt = slot;
  return 0;
}

int igStackMemoryPool::mallocMultiple(int count, const unsigned int* sizes, void** out) {
  return allocateMultiple(count, sizes, out, nullptr);
}

int igStackMemoryPool::mallocMultipleAligned(int count, const unsigned int* sizes, void** out,
                                             const unsigned int* alignments) {
  return allocateMultiple(count, sizes, out, alignments);
}

// Newest first: each block is then the newest when its turn comes, which pops
// the blocks of one mallocMultiple call together, and any other list of
// blocks frees exactly the blocks it names.
void igStackMemoryPool::freeMultiple(int count, void** ptrs) {
  for (int i = static_cast<int>(static_cast<unsigned int>(count) % 65536) - 1; i >= 0; --i) free(ptrs[i]);
}

void igStackMemoryPool::free(void* ptr) {
  if (!ptr || !contains(ptr)) return;
  const unsigned int address = reinterpret_cast<uintptr_t>(ptr);
  if (recordCount() == 0 || address >= _stackPtr) return;
  const unsigned int raw = reinterpret_cast<uintptr_t>(_rawMemory);
  const unsigned int newestStart = _stackPtr - (*newestRecord() & kLengthMask);
  if (address >= newestStart) {
    _stackPtr = newestStart;
    _nextInt += 4;
    // With A, B and C allocated in turn, free(B) only marks B; free(C) pops C, then B here, and
    // stops at the live A.
    while (_stackPtr != raw && recordCount() > 0 && (*newestRecord() & kFreedBit)) {
      _stackPtr -= *newestRecord() & kLengthMask;
      _nextInt += 4;
    }
    return;
  }
  unsigned int start = newestStart;
  // Starts at the second newest record and steps down one length at a time, so the cost grows with
  // the number of blocks above the one freed.
  for (unsigned int slot = _nextInt + 8; slot <= firstRecordSlot(); slot += 4) {
    start -= *recordAt(slot) & kLengthMask;
    if (start <= address) {
      *recordAt(slot) |= kFreedBit;
      return;
    }
  }
}

void igStackMemoryPool::activate() {
  // An active pool is left alone, since setting the pointers again would drop its live blocks.
  if (!_rawMemory || _isActive) return;
  igMemoryPool::activate();
  _stackPtr = reinterpret_cast<uintptr_t>(_rawMemory);
  _nextInt = firstRecordSlot();
  _isActive = true;
}

unsigned int igStackMemoryPool::reset() {
  // Drops all blocks at once. Old records need no clearing: a slot is written again before it
  // counts. Without a raw range both pointers become 0 and isSetUp fails.
  _stackPtr = reinterpret_cast<uintptr_t>(_rawMemory);
  _nextInt = firstRecordSlot();
  return igMemoryPool::reset();
}

bool igStackMemoryPool::isGetSizeSupported() { return true; }

unsigned int igStackMemoryPool::getSize(void* ptr) {
  if (!contains(ptr)) return 0;
  const unsigned int address = reinterpret_cast<uintptr_t>(ptr);
  if (recordCount() == 0 || address >= _stackPtr) return 0;
  unsigned int end = _stackPtr;
  for (unsigned int slot = _nextInt + 4; slot <= firstRecordSlot(); slot += 4) {
    const unsigned int start = end - (*recordAt(slot) & kLengthMask);
    // Measured up to the block's end, so padding in front is left out: a block at 0x1010 that ends
    // at 0x1024 gives 20.
    if (address >= start) return end - address;
    end = start;
  }
  return 0;
}

unsigned int igStackMemoryPool::getLargestAvailable() { return static_cast<unsigned int>(std::max(room(), 0)); }

unsigned int igStackMemoryPool::getAvailable() { return static_cast<unsigned int>(room()); }

unsigned int igStackMemoryPool::getNetAllocated() {
  if (!_isActive || !isSetUp()) return 0;
  // Includes padding and freed blocks that are marked but not popped yet.
  return _stackPtr - reinterpret_cast<uintptr_t>(_rawMemory);
}

// Counts all that room() cannot offer, the next record's slot too: an empty, aligned range of 256
// bytes gives 256 - 252 = 4.
unsigned int igStackMemoryPool::getNetAllocatedWithOverhead() { return _fixedSize - getLargestAvailable(); }

}  // namespace Gap::Core
