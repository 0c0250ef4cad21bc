/*
 * Stores strip lengths as 32-bit words in the byte block inherited from the parent. configure
 * replaces the block and carries old lengths over, while the accessors index it directly and trust
 * _numStrips. userPostRead therefore rejects a record whose count exceeds its block.
 */
#include "engine/gfx/geometry/igPrimLengthArray1_1.h"

#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

using namespace Core;

// Adds no field: it only redeclares the parent's block with 4-byte elements.
IG_FIELDS(igPrimLengthArray1_1) = {
    // The same block, seen as one 32-bit length per strip.
    IG_INHERITED(igMemoryRefMetaField, _lengthData).element<igUnsignedIntMetaField>(),
};

IG_DEFINE_META(igPrimLengthArray1_1, igPrimLengthArray, .fields = &igPrimLengthArray1_1::_fields,
               .libraryGuard = &igGfxLibraryGuard)

void igPrimLengthArray1_1::userPostRead() {
  igPrimLengthArray::userPostRead();
  // The accessors trust the count: a file may claim any.
  const unsigned int held = _lengthData ? igGetSize(_lengthData) : 0;
  // Widened first, since 0x40000001 strips times 4 would wrap to 4 in 32 bits and pass.
  if (static_cast<uint64_t>(_numStrips) * 4 <= held) return;
  igReportError("igPrimLengthArray1_1: %u strip lengths do not fit the record's block of %u bytes", _numStrips, held);
  _numStrips = 0;
  failRecordRead();
}

void igPrimLengthArray1_1::userReadMemory(igMetaObject*) {}

unsigned int igPrimLengthArray1_1::configure(unsigned int count, unsigned int bitsPerLength) {
  unsigned int size = 0;
  if (!igMultiplySize(count, 4, &size)) return 0;
  if (count == 0) {
    igFree(_lengthData);
    _lengthData = nullptr;
  } else {
    // Allocated before the old block is freed, so a failure leaves the lengths and count intact.
    auto* block = static_cast<unsigned char*>(poolMalloc(size));
    if (!block) return 0;
    // The lengths held are `_numStrips` words, as far as the block reaches.
    const unsigned int held = _lengthData ? igGetSize(_lengthData) : 0;
    // Growing from 3 strips to 5 keeps 12 of 20 bytes, and the last 8 are zeroed.
    unsigned int kept = _numStrips < count ? _numStrips * 4 : size;
    // Rounds down to whole lengths: 10 bytes held give 8.
    if (kept > held) kept = held & ~3u;
    if (kept) std::memcpy(block, _lengthData, kept);
    std::memset(block + kept, 0, size - kept);
    igFree(_lengthData);
    _lengthData = block;
  }
  _numStrips = count;
  // Only recorded; the lengths take 4 bytes each whatever is asked for.
  _dataSize = bitsPerLength;
  return size;
}

void* igPrimLengthArray1_1::getLengthPointer(unsigned int, unsigned int strip) { return lengths() + strip; }

void igPrimLengthArray1_1::setLength(unsigned int strip, unsigned int length) { lengths()[strip] = length; }

unsigned int igPrimLengthArray1_1::getLength(unsigned int strip) { return lengths()[strip]; }

}  // namespace Gap::Gfx
