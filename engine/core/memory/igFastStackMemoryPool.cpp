/*
 * Serves requests by moving _stackPtr up through the pool's range. The single and multiple entry
 * points come down to allocate, which pads for alignment, checks the remaining space and advances
 * the top. activate must set the top before the first request, and reset moves it back to the
 * start, which ends the life of all blocks at once. The size queries are plain differences between
 * the top and the ends of the range.
 */
#include "engine/core/memory/igFastStackMemoryPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemoryMap.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Core {

IG_FIELDS(igFastStackMemoryPool) = {
    IG_FIELD(igUnsignedIntMetaField, _stackPtr),
};

IG_DEFINE_META(igFastStackMemoryPool, igMemoryPool, .fields = &igFastStackMemoryPool::_fields,
               .libraryGuard = &igCoreLibraryGuard)

// The top is only trusted inside the current range: before the first
// activation it is 0, and a request then must not be served from address 0.
void* igFastStackMemoryPool::allocate(unsigned int size, unsigned int alignment) {
  const unsigned int raw = reinterpret_cast<uintptr_t>(_rawMemory);
  // Kept in 64 bits because a range may end at the 4 GB boundary, where a 32-bit sum would wrap to
  // 0.
  const uint64_t end = static_cast<uint64_t>(raw) + _fixedSize;
  if (!raw || _stackPtr < raw || _stackPtr > end) return nullptr;
  alignment = std::max(alignment, 1u);
  // Alignment must be a power of two. For a top of 0x1004 and alignment 16 this gives 12; for
  // 0x1010 it gives 16 & 15 = 0, so the mask drops a needless full step.
  const unsigned int padding = (alignment - _stackPtr % alignment) & (alignment - 1);
  // The top is at most end here, so the difference cannot go negative. A refusal leaves the top
  // where it was.
  if (end - _stackPtr < static_cast<uint64_t>(padding) + size) return nullptr;
  void* block = reinterpret_cast<void*>(_stackPtr + padding);
  _stackPtr += padding + size;
  return block;
}

// A request for 0 bytes takes one byte, so that it gets an address of its own.
void* igFastStackMemoryPool::malloc(unsigned int size) { return allocate(std::max(size, 1u), _alignment); }

void* igFastStackMemoryPool::mallocAligned(unsigned int size, unsigned int alignment) {
  return allocate(std::max(size, 1u), std::max(_alignment, alignment));
}

void* igFastStackMemoryPool::calloc(unsigned int count, unsigned int size) {
  unsigned int n;
  if (!igMultiplySize(count, size, &n)) return nullptr;
  // Raised after the multiplication, so a zero count or size still yields a block of one cleared
  // byte.
  n = std::max(n, 1u);
  void* block = allocate(n, _alignment);
  if (block) std::memset(block, 0, n);
  return block;
}

void* igFastStackMemoryPool::callocAligned(unsigned int count, unsigned int size, unsigned int alignment) {
  unsigned int n;
  if (!igMultiplySize(count, size, &n)) return nullptr;
  n = std::max(n, 1u);
  void* block = allocate(n, std::max(_alignment, alignment));
  if (block) std::memset(block, 0, n);
  return block;
}

// Blocks cannot grow or move without records; an existing block stays as is.
void* igFastStackMemoryPool::realloc(void* ptr, unsigned int size) { return ptr ? nullptr : malloc(size); }

void* igFastStackMemoryPool::reallocAligned(void* ptr, unsigned int size, unsigned int alignment) {
  return ptr ? nullptr : mallocAligned(size, alignment);
}

// Answers 0 when all blocks were made and 1 when one failed. Only the low 16 bits of the count are
// used.
int igFastStackMemoryPool::allocateMultiple(int count, const unsigned int* sizes, void** out,
                                            const unsigned int* alignments) {
  const unsigned int n = static_cast<unsigned int>(count) % 65536;
  const unsigned int top = _stackPtr;
  for (unsigned int i = 0; i < n; ++i) {
    out[i] = alignments ? mallocAligned(sizes[i], alignments[i]) : malloc(sizes[i]);
    if (!out[i]) {
      // Putting the saved top back returns all blocks of this call in one step. Entries already
      // written to out keep their addresses, so the caller must go by the result.
      _stackPtr = top;
      return 1;
    }
  }
  return 0;
}

int igFastStackMemoryPool::mallocMultiple(int count, const unsigned int* sizes, void** out) {
  return allocateMultiple(count, sizes, out, nullptr);
}

int igFastStackMemoryPool::mallocMultipleAligned(int count, const unsigned int* sizes, void** out,
                                                 const unsigned int* alignments) {
  return allocateMultiple(count, sizes, out, alignments);
}

void igFastStackMemoryPool::freeMultiple(int, void**) {}

void igFastStackMemoryPool::free(void*) {}

void igFastStackMemoryPool::activate() {
  // An active pool is left alone: setting its top back would hand out memory that is still in use.
  if (!_rawMemory || _isActive) return;
  igMemoryPool::activate();
  _stackPtr = reinterpret_cast<uintptr_t>(_rawMemory);
}

unsigned int igFastStackMemoryPool::reset() {
  const unsigned int result = igMemoryPool::reset();
  // Blocks handed out earlier will be overwritten by later requests, so nobody may hold on to them
  // across a reset.
  _stackPtr = reinterpret_cast<uintptr_t>(_rawMemory);
  return result;
}

// Everything above the top is one free stretch, so the largest block and the total are the same
// number. Alignment padding is not taken off.
unsigned int igFastStackMemoryPool::getLargestAvailable() {
  return reinterpret_cast<uintptr_t>(_rawMemory) + _fixedSize - _stackPtr;
}

unsigned int igFastStackMemoryPool::getAvailable() { return getLargestAvailable(); }

// Includes the padding spent on alignment, since the top moves over it as well.
unsigned int igFastStackMemoryPool::getNetAllocated() { return _stackPtr - reinterpret_cast<uintptr_t>(_rawMemory); }

unsigned int igFastStackMemoryPool::getNetAllocatedWithOverhead() { return getNetAllocated(); }

void igFastStackMemoryPool::addToMemoryMap(igMemoryMap* map) {
  if (!_isActive) return;
  map->add(reinterpret_cast<uintptr_t>(_rawMemory), _fixedSize, "Pool igFastStackMemoryPool", _poolName);
}

}  // namespace Gap::Core
