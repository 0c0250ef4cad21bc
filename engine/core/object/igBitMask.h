// A set of `_bitCount` bits kept in 32-bit words: bit i is bit (i mod 32) of
// word i / 32, bit 0 the least significant.
#pragma once

#include "engine/core/object/igTypedLists.h"

namespace Gap::Core {

class igBitMask : public igUnsignedIntList {
  IG_DECLARE_META(igBitMask)

 public:
  // A record whose bit count exceeds its words is read empty.
  void userPostRead() override;

  // (n + 31) / 32 words; growing clears the new bits, shrinking keeps the
  // bits above n in the last word. 1 (and nothing changed) when the words
  // cannot be allocated.
  int setBitCount(unsigned int n);
  // Every word all ones, the bits above `_bitCount` included.
  void setAll();
  void clearAll();
  // No range check: callers keep i below `_bitCount`.
  bool testBit(unsigned int i) const { return (word(i / 32) >> (i % 32)) & 1u; }
  // Only when the word lies inside the mask.
  void setBit(unsigned int i);

  // Reflected field, after igUnsignedIntList's.
  unsigned int _bitCount;

 private:
  unsigned int word(unsigned int index) const { return static_cast<const unsigned int*>(_data)[index]; }
  unsigned int* words() const { return static_cast<unsigned int*>(_data); }
  void fill(unsigned int value);
};

static_assert(sizeof(igBitMask) == 24, "igUnsignedIntList and `_bitCount`");

}  // namespace Gap::Core
