/*
 * Places blocks in one fixed range and keeps the records outside it, in the descriptor list. The
 * malloc and realloc entry points lead to reallocAligned, which releases the old block if there is
 * one, searches the free descriptors for the cheapest place and carves the new block out with
 * splitDescriptor; free uses releaseDescriptor alone. Addresses are not stored: a block starts at
 * _rawMemory plus the sizes of the descriptors before it, so the list must stay in address order
 * and without gaps. Requests fail until activate has filled the list.
 */
#include "engine/core/memory/igBlockMemoryPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemoryDescriptorList.h"
#include "engine/core/memory/igMemoryMap.h"
#include "engine/core/object/igFieldTable.h"

namespace Gap::Core {

namespace {

// The flag and the size share one word, so a size must be masked with kSizeMask before it is used
// in arithmetic, unless the block is known to be free.
constexpr uint32_t kInUse = igMemoryDescriptorList::kInUse;
constexpr uint32_t kSizeMask = igMemoryDescriptorList::kSizeMask;

}  // namespace

// The descriptor list is held by a counted reference and made with the pool
// (a pool built before the Core runs makes it on first need).
IG_FIELDS(igBlockMemoryPool) = {
    IG_FIELD(igObjectRefMetaField, _descriptors).constructed(),
};

IG_DEFINE_META(igBlockMemoryPool, igMemoryPool, .fields = &igBlockMemoryPool::_fields,
               .libraryGuard = &igCoreLibraryGuard)

// ---------------------------------------------------------------- the descriptor list

// Created on first need in the pool that holds this pool object, and kept
// for the pool's lifetime.
igMemoryDescriptorList* igBlockMemoryPool::descriptors() {
  if (!_descriptors) _descriptors = igMemoryDescriptorList::createInPool(getMemoryPool());
  return _descriptors;
}

void igBlockMemoryPool::dropDescriptors() {
  // The field is cleared before the release, so this object no longer points at the list while the
  // reference is given up.
  igMemoryDescriptorList* list = _descriptors;
  _descriptors = nullptr;
  igObject::releaseIfSet(list);
}

void igBlockMemoryPool::userDestruct() {
  igMemoryPool::userDestruct();
  dropDescriptors();
}

void igBlockMemoryPool::destroyWithoutMeta() {
  dropDescriptors();
  igMemoryPool::destroyWithoutMeta();
}

// An active pool covers its range with one free block (at most 2 GB, what a
// descriptor can hold).
void igBlockMemoryPool::resetDescriptors() {
  igMemoryDescriptorList* list = descriptors();
  if (!list) return;
  // An inactive pool is left with an empty list, which activate then fills.
  list->clear();
  if (_isActive && _fixedSize) list->append(std::min(_fixedSize, kSizeMask));
}

// Adds up block sizes from the start of the range, so the cost grows with the number of blocks.
// Free blocks match too, so callers that need a block in use test kInUse themselves.
int igBlockMemoryPool::findDescriptor(void* address) {
  if (!_descriptors) return -1;
  const uintptr_t wanted = reinterpret_cast<uintptr_t>(address);
  uintptr_t start = reinterpret_cast<uintptr_t>(_rawMemory);
  for (int i = 0; i < _descriptors->getCount(); ++i) {
    if (start == wanted) return i;
    // Starts only grow, so once one lies past the address, the address is inside an earlier block
    // and not the start of any.
    if (start > wanted) return -1;
    start += _descriptors->get(i) & kSizeMask;
  }
  return -1;
}

// For r = 100 and b = 20, a block flush with one end (c = 0) costs 10000 - 0 - 6400 = 3600, while
// one in the middle (c = 40) costs 10000 - 1600 - 1600 = 6800. The caller must ensure b + c <= r.
unsigned int igBlockMemoryPool::placementCost(unsigned int r, unsigned int b, unsigned int c) {
  const unsigned int rest = r - b - c;
  return r * r - c * c - rest * rest;
}

// A realloc that reaches the search counts as a free and an allocation, even when it finds no room
// and puts the old block back.
void igBlockMemoryPool::count(unsigned int size, bool isAllocation) {
  igCountPoolStatistics(this, size, size, isAllocation);
}

// With 64 free, 32 in use and 16 free, releasing index 1 sets the offset to 64, steps back to
// index 0 and merges to 96, then 112. The offset lets reallocAligned restore the old block with
// splitDescriptor.
int igBlockMemoryPool::releaseDescriptor(int index, unsigned int* offset) {
  igMemoryDescriptorList* list = _descriptors;
  const uint32_t size = list->get(index) & kSizeMask;
  list->set(index, size);
  count(size, false);
  *offset = 0;
  if (index > 0 && !(list->get(index - 1) & kInUse)) {
    *offset = list->get(index - 1);
    --index;
  }
  // After a step back, the first pass joins the released block to its free predecessor and the
  // next one takes in a free successor. Both words have the flag clear, so adding them adds the
  // sizes.
  while (index + 1 < list->getCount() && !(list->get(index + 1) & kInUse)) {
    list->set(index, list->get(index) + list->get(index + 1));
    list->removeAt(index + 1);
  }
  return index;
}

// The caller has reserved room for the two descriptors this may insert.
void igBlockMemoryPool::splitDescriptor(int index, unsigned int size, unsigned int offset) {
  igMemoryDescriptorList* list = _descriptors;
  const uint32_t freeSize = list->get(index) & kSizeMask;
  // The insertion moves the original descriptor up by one, and the increment makes index follow
  // it. A free block of 112 with size 32 and offset 64 becomes 64 free, 32 in use, 16 free.
  if (offset > 0) list->insertAt(index++, offset);
  list->set(index, kInUse | size);
  count(size, true);
  const uint32_t rest = freeSize - size - offset;
  if (rest > 0) list->insertAt(index + 1, rest);
}

// ---------------------------------------------------------------- placement

void* igBlockMemoryPool::reallocAligned(void* ptr, unsigned int size, unsigned int alignment) {
  // The masks below work only for powers of two; 1 stands in when neither the pool nor the caller
  // asks for an alignment.
  const unsigned int align = std::max({_alignment, alignment, 1u});
  igMemoryDescriptorList* list = _descriptors;
  // Room is reserved before anything is released, so a refusal here leaves the old block as it
  // was, and putting it back after a failed search needs no new storage.
  if (!list || !list->reserve(list->getCount() + 2)) return nullptr;

  int merged = -1;
  unsigned int oldOffset = 0;
  unsigned int oldSize = 0;
  if (ptr) {
    // Only the start of a block in use is a block of this pool.
    const int index = findDescriptor(ptr);
    if (index < 0 || !(list->get(index) & kInUse)) return nullptr;
    oldSize = list->get(index) & kSizeMask;
    // Releasing first lets the search use the old block's own space and its free neighbours. The
    // bytes stay intact, since only descriptors change.
    merged = releaseDescriptor(index, &oldOffset);
  }
  // Size 0 with a pointer is a plain free; with a null pointer it gives no block.
  if (size == 0) return nullptr;

  int bestIndex = -1;
  unsigned int bestCost = 0xFFFFFFFFu;
  unsigned int bestOffset = 0;
  uintptr_t bestStart = 0;
  const auto consider = [&](int index, uintptr_t start, unsigned int cost, unsigned int offset) {
    // On equal cost the earlier candidate stays, so lower addresses win, and the front place wins
    // over the back one. The index test lets the first candidate in whatever its cost.
    if (bestIndex >= 0 && cost >= bestCost) return;
    bestIndex = index;
    bestCost = cost;
    bestOffset = offset;
    bestStart = start;
  };
  uintptr_t start = reinterpret_cast<uintptr_t>(_rawMemory);
  for (int i = 0; i < list->getCount(); ++i) {
    const uint32_t descriptor = list->get(i);
    const unsigned int freeSize = descriptor & kSizeMask;
    if (!(descriptor & kInUse)) {
      // Padding from the block's start to the next aligned address: with align 16, a start of
      // 0x1008 gives 15 - 7 = 8, and 0x1010 gives 15 - 15 = 0.
      const unsigned int front = (align - 1) - ((align - 1) & (start - 1));
      // Added in 64 bits, because a large size plus the padding could wrap and seem to fit.
      if (static_cast<uint64_t>(front) + size <= freeSize) {
        consider(i, start, placementCost(freeSize, size, front), front);
        // The second candidate sits as near the end as alignment allows. For start 0x1008, 100
        // free bytes, size 32 and align 16, front is 8 and back is 60 & 15 = 12, so the offset is
        // 56 and the address 0x1040.
        const unsigned int back = (align - 1) & (freeSize - front - size);
        consider(i, start, placementCost(freeSize, size, back), freeSize - size - back);
      }
    }
    start += freeSize;
  }

  if (bestIndex < 0) {
    // The old block goes back exactly where it was, content untouched.
    if (ptr) splitDescriptor(merged, oldSize, oldOffset);
    return nullptr;
  }
  splitDescriptor(bestIndex, size, bestOffset);
  void* result = reinterpret_cast<void*>(bestStart + bestOffset);
  // The new place may overlap the old one, as the old space took part in the search, so this must
  // be memmove.
  if (ptr && result != ptr) std::memmove(result, ptr, std::min(oldSize, size));
  return result;
}

// ---------------------------------------------------------------- allocation entry points

void* igBlockMemoryPool::malloc(unsigned int size) { return mallocAligned(size, _alignment); }

void* igBlockMemoryPool::mallocAligned(unsigned int size, unsigned int alignment) {
  return reallocAligned(nullptr, size, alignment);
}

void* igBlockMemoryPool::calloc(unsigned int count, unsigned int size) {
  return callocAligned(count, size, _alignment);
}

void* igBlockMemoryPool::callocAligned(unsigned int count, unsigned int size, unsigned int alignment) {
  // Multiplied in 64 bits so that a product such as 65536 * 65536 is refused instead of wrapping
  // to 0.
  const uint64_t n = static_cast<uint64_t>(count) * size;
  if (n > 0xFFFFFFFFu) return nullptr;
  void* block = mallocAligned(static_cast<unsigned int>(n), alignment);
  if (block) std::memset(block, 0, static_cast<size_t>(n));
  return block;
}

void* igBlockMemoryPool::realloc(void* ptr, unsigned int size) { return reallocAligned(ptr, size, _alignment); }

int igBlockMemoryPool::mallocMultiple(int count, const unsigned int* sizes, void** out) {
  return mallocMultipleAligned(count, sizes, out, nullptr);
}

// Null alignments stand for the pool's own.
int igBlockMemoryPool::mallocMultipleAligned(int count, const unsigned int* sizes, void** out,
                                             const unsigned int* alignments) {
  // Only the low 16 bits of the count matter: 65537 asks for one block.
  const int n = static_cast<int>(static_cast<unsigned int>(count) % 65536);
  for (int i = 0; i < n; ++i) {
    out[i] = alignments ? mallocAligned(sizes[i], alignments[i]) : malloc(sizes[i]);
    // A size of 0 also ends here, since mallocAligned gives null for it. The blocks taken so far
    // are freed and their entries set to null; entries after the failed one are not written.
    if (!out[i]) {
      freeMultiple(i, out);
      std::fill(out, out + i, nullptr);
      return 1;
    }
  }
  return 0;
}

void igBlockMemoryPool::freeMultiple(int count, void** ptrs) {
  for (int i = 0; i < count; ++i) free(ptrs[i]);
}

void igBlockMemoryPool::free(void* ptr) {
  if (!ptr) return;
  const int index = findDescriptor(ptr);
  // Addresses that start no block, and blocks already free, are ignored.
  if (index < 0 || !(_descriptors->get(index) & kInUse)) return;
  unsigned int offset;
  releaseDescriptor(index, &offset);
}

// ---------------------------------------------------------------- state

void igBlockMemoryPool::activate() {
  if (_isActive) return;
  igMemoryDescriptorList* list = descriptors();
  // Only an empty list is filled, so descriptors that are already there stay valid.
  if (list && list->getCount() == 0 && _fixedSize) list->append(std::min(_fixedSize, kSizeMask));
  igMemoryPool::activate();
}

unsigned int igBlockMemoryPool::reset() {
  const unsigned int result = igMemoryPool::reset();
  resetDescriptors();
  return result;
}

// ---------------------------------------------------------------- queries

bool igBlockMemoryPool::isGetSizeSupported() { return true; }

unsigned int igBlockMemoryPool::getSize(void* ptr) {
  const int index = findDescriptor(ptr);
  // Without a list findDescriptor answers -1, so the list is not read.
  return index < 0 ? 0 : _descriptors->get(index) & kSizeMask;
}

unsigned int igBlockMemoryPool::sumSizes(bool inUse, unsigned int extraPerBlock) {
  unsigned int sum = 0;
  for (int i = 0; _descriptors && i < _descriptors->getCount(); ++i) {
    const uint32_t descriptor = _descriptors->get(i);
    if (((descriptor & kInUse) != 0) == inUse) sum += (descriptor & kSizeMask) + extraPerBlock;
  }
  return sum;
}

// Free neighbours are merged on release, so one descriptor holds a whole free stretch. Alignment
// padding can still make a request of this size fail.
unsigned int igBlockMemoryPool::getLargestAvailable() {
  unsigned int largest = 0;
  for (int i = 0; _descriptors && i < _descriptors->getCount(); ++i) {
    const uint32_t descriptor = _descriptors->get(i);
    if (!(descriptor & kInUse)) largest = std::max(largest, descriptor & kSizeMask);
  }
  return largest;
}

unsigned int igBlockMemoryPool::getAvailable() { return sumSizes(false, 0); }

unsigned int igBlockMemoryPool::getNetAllocated() { return sumSizes(true, 0); }

// Each block costs its descriptor word besides its bytes.
unsigned int igBlockMemoryPool::getNetAllocatedWithOverhead() { return sumSizes(true, 4); }

// Only inside the range: the owner search skips the pool for addresses
// outside it (igPoolOwnerTable::claimsOnlyItsRange).
bool igBlockMemoryPool::contains(void* address) {
  // findDescriptor matches block starts only, so an address in the middle of a block is not
  // claimed.
  return igPoolOwnerTable::rangeHolds(this, address) && findDescriptor(address) >= 0;
}

void igBlockMemoryPool::addToMemoryMap(igMemoryMap* map) {
  if (!_isActive) return;
  map->add(reinterpret_cast<uintptr_t>(_rawMemory), _fixedSize, "Pool igBlockMemoryPool", _poolName);
}

}  // namespace Gap::Core
