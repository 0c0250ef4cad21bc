/*
 * Resizes, fills and sets bits in a mask kept in the inherited list of 32-bit words, with the bit
 * count stored beside the word count. A resize asks the list for just the words the bits need, and
 * growth zeroes the bits it exposes. A record with too few words becomes an empty mask.
 */
#include "engine/core/object/igBitMask.h"

#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

// Words that hold n bits, without overflowing near the top of the range.
int wordsFor(unsigned int n) { return static_cast<int>(n / 32 + (n % 32 != 0)); }

}  // namespace

IG_FIELDS(igBitMask) = {
    IG_FIELD(igUnsignedIntMetaField, _bitCount),
};

IG_DEFINE_META(igBitMask, igUnsignedIntList, .fields = &igBitMask::_fields, .libraryGuard = &igCoreLibraryGuard)

void igBitMask::userPostRead() {
  igUnsignedIntList::userPostRead();
  if (wordsFor(_bitCount) <= _count) return;
  igReportError("igBitMask: the record's %u bits do not fit its %d words; the mask is read empty", _bitCount, _count);
  _bitCount = 0;
  _count = 0;
}

int igBitMask::setBitCount(unsigned int n) {
  const unsigned int old = _bitCount;
  if (n <= old) {
    _bitCount = n;
    return setCount(wordsFor(n));
  }
  // Taken before setCount changes it. Growing from 40 bits to 70 masks word 1 with 0xFF, keeping
  // bits 32 to 39, and zeroes word 2.
  const int oldWords = _count;
  if (setCount(wordsFor(n)) != 0) return 1;
  _bitCount = n;
  // The old last word's bits above the old count are stale.
  if (old % 32 != 0 && oldWords > 0) words()[oldWords - 1] &= (1u << (old % 32)) - 1u;
  for (int i = oldWords; i < _count; ++i) words()[i] = 0;
  return 0;
}

void igBitMask::fill(unsigned int value) {
  if (_count <= 16) {
    for (int i = 0; i < _count; ++i) words()[i] = value;
  } else {
    // memset repeats one byte, so here a nonzero value becomes all ones; the callers pass only 0
    // or 0xFFFFFFFF, for which both branches agree.
    std::memset(_data, value ? 0xFF : 0x00, static_cast<std::size_t>(_count) * 4);
  }
}

void igBitMask::setAll() { fill(0xFFFFFFFFu); }

void igBitMask::clearAll() { fill(0); }

void igBitMask::setBit(unsigned int i) {
  const unsigned int index = i / 32;
  if (index < static_cast<unsigned int>(_count)) words()[index] |= 1u << (i % 32);
}

}  // namespace Gap::Core
