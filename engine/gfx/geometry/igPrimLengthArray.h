// A primitive-length array: the vertex counts of the strips or fans that one
// draw call covers. Creating an igPrimLengthArray through its meta object
// yields an igPrimLengthArray1_1.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Gfx {

class igPrimLengthArray : public Core::igObject {
  IG_DECLARE_META(igPrimLengthArray)

 public:
  // --- Virtual operations after igObject's, in slot order ---------------------

  // Gives the array `count` strips of `bitsPerLength`-bit lengths; answers
  // the bytes the block now holds.
  virtual unsigned int configure(unsigned int count, unsigned int bitsPerLength) = 0;
  // The address of strip `strip`'s length; the access word is not read.
  virtual void* getLengthPointer(unsigned int access, unsigned int strip) = 0;
  virtual void setLength(unsigned int strip, unsigned int length) = 0;
  virtual unsigned int getLength(unsigned int strip) = 0;

  // --- Reflected fields, in registration order ------------------------------------

  // Owned: the lengths.
  unsigned char* _lengthData;
  // Number of primitives (strips).
  unsigned int _numStrips;
  // Bits per length.
  unsigned int _dataSize;
};

}  // namespace Gap::Gfx
