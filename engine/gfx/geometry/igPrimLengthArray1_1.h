// The primitive-length array of this platform: one 32-bit length per strip.
// Accessors do not check strips against `_numStrips`.
#pragma once

#include "engine/gfx/geometry/igPrimLengthArray.h"

namespace Gap::Gfx {

class igPrimLengthArray1_1 : public igPrimLengthArray {
  IG_DECLARE_META(igPrimLengthArray1_1)

 public:
  // A record whose block holds fewer than `_numStrips` lengths fails the read.
  void userPostRead() override;
  // Nothing: the lengths are read as they stand.
  void userReadMemory(Core::igMetaObject* meta) override;

  // Stores both values and resizes the block to count x 4 bytes in the
  // array's pool, keeping the leading lengths (new ones are 0); a count of 0
  // frees it. Answers count x 4; 0, with the array unchanged, when the block
  // cannot be allocated.
  unsigned int configure(unsigned int count, unsigned int bitsPerLength) override;
  void* getLengthPointer(unsigned int access, unsigned int strip) override;
  void setLength(unsigned int strip, unsigned int length) override;
  unsigned int getLength(unsigned int strip) override;

 private:
  unsigned int* lengths() { return reinterpret_cast<unsigned int*>(_lengthData); }
};

}  // namespace Gap::Gfx
