/*
 * Divides the pool's range into equal elements and keeps one bit for each in _bitArray, set while
 * the element is in use. activate settles the element size, the offset of the first element and
 * the bit map; until that succeeds, hasElements makes requests for memory fail. Single requests go
 * through takeElement and groups through takeRun, both searching onward from _lastAlloced. An
 * aligned block may start some way inside its element, so free, getSize and the realloc methods
 * work out the element from the address.
 */
#include "engine/core/memory/igFixedSizeMemoryPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/core/object/igFieldTable.h"

namespace Gap::Core {

namespace {

// Bytes from the address to the next multiple of the alignment.
unsigned int shiftTo(uintptr_t address, unsigned int alignment) {
  const unsigned int misalignment = address % alignment;
  return misalignment ? alignment - misalignment : 0;
}

}  // namespace

IG_FIELDS(igFixedSizeMemoryPool) = {
    IG_FIELD(igUnsignedIntMetaField, _offset),
    IG_FIELD(igUnsignedIntMetaField, _numBits),
    // The bit map is a block of bytes; the pool makes and frees it itself.
    IG_FIELD(igMemoryRefMetaField, _bitArray).element<igUnsignedCharMetaField>(),
    IG_FIELD(igUnsignedIntMetaField, _lastAlloced),
};

IG_DEFINE_META(igFixedSizeMemoryPool, igMemoryPool, .fields = &igFixedSizeMemoryPool::_fields,
               .libraryGuard = &igCoreLibraryGuard)

// ---------------------------------------------------------------- the bit map

bool igFixedSizeMemoryPool::hasElements() const { return _isActive && _bitArray && _numBits && _elementSize; }

// Eight elements share a byte, lowest bit first: index 11 is bit 3 of byte 1. The index is not
// checked, so callers keep it below _numBits.
bool igFixedSizeMemoryPool::isUsed(unsigned int index) const { return _bitArray[index / 8] & (1u << (index % 8)); }

void igFixedSizeMemoryPool::setUsed(unsigned int index, bool used) {
  if (used) {
    _bitArray[index / 8] |= static_cast<unsigned char>(1u << (index % 8));
  } else {
    _bitArray[index / 8] &= static_cast<unsigned char>(~(1u << (index % 8)));
  }
}

uintptr_t igFixedSizeMemoryPool::elementAddress(unsigned int index) const {
  return reinterpret_cast<uintptr_t>(_rawMemory) + _offset + index * _elementSize;
}

unsigned int igFixedSizeMemoryPool::usedCount() const {
  if (!_bitArray) return 0;
  unsigned int count = 0;
  // Runs over the _numBits / 8 + 1 bytes that activate allocates. Bits past the last element stay
  // 0, because no caller marks an index of _numBits or more.
  for (unsigned int i = 0; i <= _numBits / 8; ++i) count += __builtin_popcount(_bitArray[i]);
  return count;
}

// ---------------------------------------------------------------- single elements

void* igFixedSizeMemoryPool::takeElement(unsigned int size, unsigned int alignment) {
  if (!hasElements() || size > _elementSize) return nullptr;
  alignment = std::max(alignment, 1u);
  // The clamp keeps a position left from an earlier activation inside the current bit map.
  const unsigned int start = std::min(_lastAlloced, _numBits - 1);
  unsigned int i = start;
  do {
    // The search begins after the last element taken, wraps at the end and tries the start element
    // last, so each element is looked at once.
    i = i + 1 == _numBits ? 0 : i + 1;
    if (isUsed(i)) continue;
    const unsigned int shift = shiftTo(elementAddress(i), alignment);
    // The size was checked above, so the subtraction cannot wrap. With 48-byte elements, an
    // element at 0x1030 and alignment 32, the shift is 16, which leaves 32 bytes: a request for 40
    // moves on to the next element.
    if (shift > _elementSize - size) continue;
    setUsed(i, true);
    _lastAlloced = i;
    return reinterpret_cast<void*>(elementAddress(i) + shift);
  } while (i != start);
  return nullptr;
}

void* igFixedSizeMemoryPool::mallocElement() { return takeElement(0, 1); }

// Alignment 1 is enough here, because activate puts the elements on multiples of _alignment.
void* igFixedSizeMemoryPool::malloc(unsigned int size) { return takeElement(size, 1); }

// When the element size is a multiple of the alignment every element has the
// same misalignment, so the search settles it for all of them at once.
void* igFixedSizeMemoryPool::mallocAligned(unsigned int size, unsigned int alignment) {
  return takeElement(size, std::max(_alignment, alignment));
}

void* igFixedSizeMemoryPool::calloc(unsigned int count, unsigned int size) {
  unsigned int n;
  if (!igMultiplySize(count, size, &n) || n > _elementSize) return nullptr;
  void* block = mallocElement();
  // The block starts at the element's first byte, so the whole element can be cleared, not just
  // the bytes asked for.
  if (block) std::memset(block, 0, _elementSize);
  return block;
}

void* igFixedSizeMemoryPool::callocAligned(unsigned int count, unsigned int size, unsigned int alignment) {
  unsigned int n;
  if (!igMultiplySize(count, size, &n) || n > _elementSize) return nullptr;
  void* block = mallocAligned(n, alignment);
  // Only n bytes are cleared: the block may start inside its element, and clearing _elementSize
  // bytes would then run into the next one.
  if (block) std::memset(block, 0, n);
  return block;
}

void* igFixedSizeMemoryPool::realloc(void* ptr, unsigned int size) {
  if (size == 0) {
    free(ptr);
    return nullptr;
  }
  if (size > _elementSize) return nullptr;
  if (!ptr) return mallocElement();
  // How far the block starts inside its element, which is above 0 when an aligned request was
  // shifted.
  const unsigned int inside = (reinterpret_cast<uintptr_t>(ptr) - elementAddress(0)) % _elementSize;
  if (size + inside <= _elementSize) return ptr;
  // With 64-byte elements, a block 16 bytes in cannot grow to 56, so it moves to the start of
  // another element and 48 bytes are copied. If none is free, the old block stays valid.
  void* fresh = malloc(size);
  if (!fresh) return nullptr;
  std::memcpy(fresh, ptr, std::min(size, _elementSize - inside));
  free(ptr);
  return fresh;
}

void* igFixedSizeMemoryPool::reallocAligned(void* ptr, unsigned int size, unsigned int alignment) {
  if (size == 0) {
    free(ptr);
    return nullptr;
  }
  if (size > _elementSize) return nullptr;
  if (!ptr) return mallocAligned(size, alignment);
  const unsigned int align = std::max({_alignment, alignment, 1u});
  const uintptr_t address = reinterpret_cast<uintptr_t>(ptr);
  const unsigned int inside = (address - elementAddress(0)) % _elementSize;
  // Keeps the block if it already meets the alignment and the new size fits behind it. Otherwise
  // another place in the same element is tried before a new element is taken.
  if (address % align == 0 && size + inside <= _elementSize) return ptr;
  const uintptr_t elementStart = address - inside;
  const unsigned int shift = shiftTo(elementStart, align);
  void* target;
  if (shift <= _elementSize - size) {
    target = reinterpret_cast<void*>(elementStart + shift);
  } else {
    target = mallocAligned(size, align);
    // free only clears the element's bit, so the bytes are still there for the copy below. On
    // failure the old block is kept.
    if (target) free(ptr);
  }
  // Within one element the old and new places can overlap, which rules out memcpy.
  if (target) std::memmove(target, ptr, std::min(size, _elementSize - inside));
  return target;
}

// ---------------------------------------------------------------- runs of elements

// A run of free elements that never wraps; with alignments, element f + k
// must also hold request k at its next multiple of the alignment.
int igFixedSizeMemoryPool::takeRun(int count, const unsigned int* sizes, void** out, const unsigned int* alignments) {
  const unsigned int n = static_cast<unsigned int>(count) % 65536;
  // Checked before the search because fits subtracts each size from _elementSize, which would wrap
  // for a larger one.
  for (unsigned int k = 0; k < n; ++k)
    if (sizes[k] > _elementSize) return 1;
  if (n == 0) return 0;
  if (!hasElements()) return 1;
  const auto alignmentOf = [&](unsigned int k) { return alignments ? std::max({_alignment, alignments[k], 1u}) : 1u; };
  const auto fits = [&](unsigned int index, unsigned int k) {
    return !isUsed(index) && shiftTo(elementAddress(index), alignmentOf(k)) <= _elementSize - sizes[k];
  };
  const unsigned int start = std::min(_lastAlloced, _numBits - 1);
  unsigned int i = start;
  unsigned int first = 0;
  unsigned int run = 0;
  do {
    ++i;
    if (i == _numBits) {
      i = 0;
      // Elements at the end and the start of the range are not neighbours, so a run cannot
      // continue across the wrap.
      run = 0;
    }
    // run is also the number of the request this element would hold, so the element is tested
    // against that request's size and alignment.
    if (fits(i, run)) {
      if (run == 0) first = i;
      ++run;
    } else {
      run = 0;
      // An element that cannot continue the run may still hold request 0 and begin a new one.
      if (fits(i, 0)) {
        first = i;
        run = 1;
      }
    }
    if (run == n) {
      // Bits and out are written only once the whole run is found, so a failure changes neither.
      for (unsigned int k = 0; k < n; ++k) {
        setUsed(first + k, true);
        const uintptr_t element = elementAddress(first + k);
        out[k] = reinterpret_cast<void*>(element + shiftTo(element, alignmentOf(k)));
      }
      _lastAlloced = first + n - 1;
      return 0;
    }
  } while (i != start);
  return 1;
}

int igFixedSizeMemoryPool::mallocMultiple(int count, const unsigned int* sizes, void** out) {
  return takeRun(count, sizes, out, nullptr);
}

int igFixedSizeMemoryPool::mallocMultipleAligned(int count, const unsigned int* sizes, void** out,
                                                 const unsigned int* alignments) {
  return takeRun(count, sizes, out, alignments);
}

void igFixedSizeMemoryPool::freeMultiple(int count, void** ptrs) {
  for (int i = 0; i < count; ++i) free(ptrs[i]);
}

// Any address inside an element frees that element; others change nothing.
void igFixedSizeMemoryPool::free(void* ptr) {
  if (!ptr || !_bitArray || !_elementSize) return;
  // An address below the first element wraps to a large difference, and its index then fails the
  // range test.
  const unsigned int index = (reinterpret_cast<uintptr_t>(ptr) - elementAddress(0)) / _elementSize;
  if (index < _numBits) setUsed(index, false);
}

// ---------------------------------------------------------------- state

void igFixedSizeMemoryPool::activate() {
  if (!_rawMemory || _isActive) return;
  igMemoryPool::activate();
  // Cleared first, so that the early returns below leave a pool without elements.
  _numBits = 0;
  const unsigned int alignment = std::max(_alignment, 1u);
  // The element size is at least the alignment and a multiple of it: 20 with alignment 16 becomes
  // 32, and 0 becomes 16. The 64-bit sum exposes a result too large for the field.
  const uint64_t size =
      (static_cast<uint64_t>(std::max(_elementSize, alignment)) + alignment - 1) / alignment * alignment;
  _elementSize = size > 0xFFFFFFFFu ? 0 : static_cast<unsigned int>(size);
  if (_elementSize == 0) return;
  _offset = shiftTo(reinterpret_cast<uintptr_t>(_rawMemory), alignment);
  // Guards the subtraction below, which would wrap if the offset reached past the range.
  if (_fixedSize <= _offset) return;
  const unsigned int numBits = (_fixedSize - _offset) / _elementSize;
  if (numBits == 0) return;
  igMemoryPool* host = getMemoryPool();
  // The bit map comes from the pool that holds this object, so it takes no room from the elements.
  // calloc makes all elements free at the start.
  _bitArray = host ? static_cast<unsigned char*>(host->calloc(numBits / 8 + 1, 1)) : nullptr;
  if (!_bitArray) return;
  _numBits = numBits;
  // Makes the first search begin at element 0.
  _lastAlloced = numBits - 1;
}

void igFixedSizeMemoryPool::deactivate() {
  igMemoryPool::deactivate();
  if (!_bitArray) return;
  igMemoryPool* host = getMemoryPool();
  if (host) host->free(_bitArray);
  _bitArray = nullptr;
}

unsigned int igFixedSizeMemoryPool::reset() {
  // Frees all elements but leaves _lastAlloced alone, so the next search goes on from the last
  // element taken.
  if (_bitArray) std::memset(_bitArray, 0, _numBits / 8 + 1);
  return igMemoryPool::reset();
}

// ---------------------------------------------------------------- queries

bool igFixedSizeMemoryPool::isGetSizeSupported() { return true; }

unsigned int igFixedSizeMemoryPool::getSize(void* ptr) {
  if (!igMemoryPool::contains(ptr) || !_bitArray || !_elementSize) return 0;
  const unsigned int inElements = reinterpret_cast<uintptr_t>(ptr) - elementAddress(0);
  const unsigned int index = inElements / _elementSize;
  if (index >= _numBits || !isUsed(index)) return 0;
  // Counts from the address to the end of its element: 16 bytes into a 64-byte element gives 48.
  // Free elements give 0.
  return _elementSize - inElements % _elementSize;
}

// A single request never spans elements, so one element is the most it can get, however many are
// free.
unsigned int igFixedSizeMemoryPool::getLargestAvailable() {
  return hasElements() && usedCount() < _numBits ? _elementSize : 0;
}

unsigned int igFixedSizeMemoryPool::getAvailable() {
  return hasElements() ? (_numBits - usedCount()) * _elementSize : 0;
}

// Counts whole elements, whatever size was asked for.
unsigned int igFixedSizeMemoryPool::getNetAllocated() { return hasElements() ? usedCount() * _elementSize : 0; }

unsigned int igFixedSizeMemoryPool::getNetAllocatedWithOverhead() { return getNetAllocated(); }

}  // namespace Gap::Core
