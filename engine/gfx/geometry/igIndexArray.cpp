/*
 * Keeps a block of vertex indices at one of three widths together with its largest index.
 * configure allocates the block, and reconfigure swaps in a new one through configure and carries
 * the leading indices over. Stores run from setIndex through the setter of the array's width and
 * the pointer getters to noteStore, which updates the largest index. Wherever the block changes
 * without noteStore, as on copy, reset, unlock or reconfigure, findLargestIndex scans it again.
 * The accessors check nothing, so they rely on configure and userPostRead to keep the count within
 * the block.
 */
#include "engine/gfx/geometry/igIndexArray.h"

#include <cstdint>
#include <cstring>

#include "engine/core/memory/igMemory.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igReport.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/psp/igPSPIndexArray.h"

namespace Gap::Gfx {

using namespace Core;

namespace {

// Runs as the fieldSetup hook of the meta definition below; the class is registered abstract, and
// this proxy names the concrete class that stands in for it.
void setupIndexArrayClass() { igIndexArray::_Meta->_abstractProxy = &igProxyTo<igPSPIndexArray>; }

// Reads index `index` of a block of the given width (a width outside the
// three reads 0).
unsigned int readIndexOfWidth(const unsigned char* block, IG_GFX_INDEX_DATA_SIZE dataSize, unsigned int index) {
  // Takes the block and width as arguments rather than from the array, so that reconfigure can
  // read a block the array no longer points to.
  switch (dataSize) {
    case IG_GFX_INDEX_SIZE_8_BIT:
      return block[index];
    case IG_GFX_INDEX_SIZE_16_BIT: {
      uint16_t value;
      // memcpy forms the number without requiring the address to be aligned for its type.
      std::memcpy(&value, block + 2 * index, sizeof value);
      return value;
    }
    case IG_GFX_INDEX_SIZE_32_BIT: {
      uint32_t value;
      std::memcpy(&value, block + 4 * index, sizeof value);
      return value;
    }
  }
  return 0;
}

}  // namespace

// A reset frees the block but leaves _memPool bound, so a later configure allocates from the same
// pool.
IG_FIELDS(igIndexArray) = {
    // Owned: freed on reset, copy-over and destruction.
    IG_FIELD(igMemoryRefMetaField, _indexData)
        .element<igUnsignedCharMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
    IG_FIELD(igUnsignedIntMetaField, _numIndices),
    IG_FIELD(igEnumMetaField, _dataSize).metaEnum(&getMetaEnum_IG_GFX_INDEX_DATA_SIZE, IG_GFX_INDEX_SIZE_16_BIT),
    IG_FIELD(igUnsignedIntMetaField, _usageFlags),
    IG_FIELD(igObjectRefMetaField, _memPool)
        .transient()
        .reset(igMetaField::kResetNothing)
        .shallowCopy(igMetaField::kCopyBits)
        .deepCopy(igMetaField::kCopyBits),
};

IG_DEFINE_META(igIndexArray, igObject, .abstract = true, .fields = &igIndexArray::_fields,
               .fieldSetup = &setupIndexArrayClass, .libraryGuard = &igGfxLibraryGuard)

unsigned int igIndexArray::getIndexSize(IG_GFX_INDEX_DATA_SIZE dataSize) {
  switch (dataSize) {
    case IG_GFX_INDEX_SIZE_8_BIT:
      return 1;
    case IG_GFX_INDEX_SIZE_16_BIT:
      return 2;
    default:
      return 4;
  }
}

void igIndexArray::setMemoryPool(igMemoryPool* pool) {
  // The new pool is counted before the old one is released, so binding the pool already held
  // cannot drop its last reference.
  igObject::addRefIfSet(pool);
  igObject::releaseIfSet(_memPool);
  _memPool = pool;
}

void igIndexArray::userReset(bool fresh) {
  igObject::userReset(fresh);
  // Must follow the base call, because the scan reads the block, count and width as the reset
  // leaves them.
  findLargestIndex();
}

void igIndexArray::userShallowCopy(igObject* source) {
  igObject::userShallowCopy(source);
  // _largestIndex is not a reflected field, so the field copy does not bring it along; it is found
  // from the copied block.
  findLargestIndex();
}

void igIndexArray::userDeepCopy(igObject* source) {
  igObject::userDeepCopy(source);
  findLargestIndex();
}

void igIndexArray::findLargestIndex() {
  _largestIndex = 0;
  if (!_indexData) return;
  // Within the block, whatever the count claims.
  const unsigned int held = igGetSize(_indexData) / getIndexSize(_dataSize);
  // The division rounds down, so a partial index at the end is not read: 10 bytes of 16-bit
  // indices hold 5, and a count of 8 would still scan only 5.
  const unsigned int count = _numIndices < held ? _numIndices : held;
  for (unsigned int i = 0; i < count; ++i) {
    const unsigned int index = readIndexOfWidth(_indexData, _dataSize, i);
    if (index > _largestIndex) _largestIndex = index;
  }
}

void igIndexArray::userPostRead() {
  igObject::userPostRead();
  // The accessors trust the count and width: a file may claim any.
  const unsigned int held = _indexData ? igGetSize(_indexData) : 0;
  // The product is taken in 64 bits: 0x40000001 indices of 4 bytes need 0x100000004 bytes, which
  // in 32 bits would wrap to 4 and pass the test.
  const uint64_t needed = static_cast<uint64_t>(_numIndices) * getIndexSize(_dataSize);
  if (needed <= held) return;
  igReportError("igIndexArray: %u indices of %u bytes do not fit the record's block of %u bytes", _numIndices,
                getIndexSize(_dataSize), held);
  // With a count of 0 the array claims nothing beyond its block, even if it outlives the failed
  // read.
  _numIndices = 0;
  failRecordRead();
}

unsigned int igIndexArray::configure(unsigned int count, unsigned int usageFlags, IG_GFX_INDEX_DATA_SIZE dataSize) {
  // Overwriting the pointer would lose the block already held; reconfigure therefore detaches the
  // old block before it calls here.
  if (_indexData) return 0;
  unsigned int size = 0;
  // A count whose block would not fit 32 bits cannot be allocated.
  if (!igMultiplySize(count, getIndexSize(dataSize), &size)) return 0;
  // The pool is bound on first use and stays bound, even if the allocation below fails.
  if (!_memPool) setMemoryPool(igGetMemoryPool(kIGMemoryPoolHandleVertex));
  auto* block = static_cast<unsigned char*>(_memPool ? _memPool->malloc(size) : nullptr);
  // A failed configuration leaves the array as it was, so that it is never
  // counted with no block behind the count.
  if (!block) return 0;
  std::memset(block, 0, size);
  _numIndices = count;
  _dataSize = dataSize;
  _usageFlags = usageFlags;
  _indexData = block;
  // True without a scan, since the block was just filled with zeros.
  _largestIndex = 0;
  return size;
}

// Holds the old and new blocks side by side until the indices are carried over, so a failure can
// put everything back. Going from 4 indices to 6 keeps 4 and leaves the last two at the 0
// configure wrote; going from 6 to 4 keeps the first 4.
unsigned int igIndexArray::reconfigure(unsigned int count, unsigned int usageFlags, IG_GFX_INDEX_DATA_SIZE dataSize) {
  const unsigned int kept = _numIndices < count ? _numIndices : count;
  // Called while the old block is still in place, so an override can still look at what it derived
  // its resources from.
  releaseResources();
  unsigned char* oldBlock = _indexData;
  const unsigned int oldCount = _numIndices;
  const IG_GFX_INDEX_DATA_SIZE oldSize = _dataSize;
  const unsigned int oldUsage = _usageFlags;
  // configure refuses an array that has index data, so the block is detached here and lives on
  // only in oldBlock.
  _indexData = nullptr;
  _numIndices = 0;
  const unsigned int bytes = configure(count, usageFlags, dataSize);
  if (!_indexData) {
    // The new block could not be had: the old one stays with its counts.
    _indexData = oldBlock;
    _numIndices = oldCount;
    _dataSize = oldSize;
    _usageFlags = oldUsage;
    return 0;
  }
  if (oldBlock) {
    if (oldSize == dataSize) {
      // Equal widths need no conversion, so the kept indices move as raw bytes.
      std::memcpy(_indexData, oldBlock, static_cast<size_t>(kept) * getIndexSize(dataSize));
    } else {
      // setIndex writes at the new width, which configure has already stored in _dataSize.
      // Narrowing 0x0102 from 16 to 8 bits leaves 0x02; widening 0xFF gives 0x00FF.
      for (unsigned int i = 0; i < kept; ++i) setIndex(i, readIndexOfWidth(oldBlock, oldSize, i));
    }
    igFree(oldBlock);
  }
  // configure set the largest index to 0 and the memcpy path bypasses noteStore, so the scan is
  // needed before onDataChanged lets an override see the array.
  findLargestIndex();
  onDataChanged();
  return bytes;
}

unsigned char* igIndexArray::getIndexPointer8(unsigned int, unsigned int index) { return _indexData + index; }

unsigned short* igIndexArray::getIndexPointer16(unsigned int, unsigned int index) {
  return reinterpret_cast<unsigned short*>(_indexData) + index;
}

unsigned int* igIndexArray::getIndexPointer32(unsigned int, unsigned int index) {
  return reinterpret_cast<unsigned int*>(_indexData) + index;
}

void igIndexArray::unlock(unsigned int) { findLargestIndex(); }

void igIndexArray::noteStore(IG_GFX_INDEX_DATA_SIZE width, unsigned int value) {
  // A store of another width changes parts of the array's indices.
  if (width != _dataSize) {
    // A 16-bit store at index 1 of an 8-bit array overwrites its indices 2 and 3, so the stored
    // value says nothing about the new largest and the block is scanned.
    findLargestIndex();
  } else if (value > _largestIndex) {
    _largestIndex = value;
  }
}

void igIndexArray::setIndex8(unsigned int index, unsigned int value) {
  *getIndexPointer8(0, index) = static_cast<unsigned char>(value);
  // Passes on what the byte really holds: storing 0x1FF leaves 0xFF, and an unmasked value would
  // raise the largest index to 511.
  noteStore(IG_GFX_INDEX_SIZE_8_BIT, value & 0xFFu);
}

void igIndexArray::setIndex16(unsigned int index, unsigned int value) {
  *getIndexPointer16(0, index) = static_cast<unsigned short>(value);
  noteStore(IG_GFX_INDEX_SIZE_16_BIT, value & 0xFFFFu);
}

void igIndexArray::setIndex32(unsigned int index, unsigned int value) {
  *getIndexPointer32(0, index) = value;
  noteStore(IG_GFX_INDEX_SIZE_32_BIT, value);
}

void igIndexArray::setIndex(unsigned int index, unsigned int value) {
  // Goes through the setter of the array's own width, so noteStore takes its cheap path and
  // compares one value instead of scanning.
  switch (_dataSize) {
    case IG_GFX_INDEX_SIZE_8_BIT:
      setIndex8(index, value & 0xFF);
      break;
    case IG_GFX_INDEX_SIZE_16_BIT:
      setIndex16(index, value & 0xFFFF);
      break;
    case IG_GFX_INDEX_SIZE_32_BIT:
      setIndex32(index, value);
      break;
  }
}

unsigned int igIndexArray::getIndex8(unsigned int index) { return *getIndexPointer8(0, index); }

unsigned int igIndexArray::getIndex16(unsigned int index) { return *getIndexPointer16(0, index); }

unsigned int igIndexArray::getIndex32(unsigned int index) { return *getIndexPointer32(0, index); }

unsigned int igIndexArray::getIndex(unsigned int index) {
  switch (_dataSize) {
    case IG_GFX_INDEX_SIZE_8_BIT:
      return getIndex8(index) & 0xFF;
    case IG_GFX_INDEX_SIZE_16_BIT:
      return getIndex16(index) & 0xFFFF;
    case IG_GFX_INDEX_SIZE_32_BIT:
      return getIndex32(index);
  }
  return 0;
}

void igIndexArray::releaseResources() {}

void igIndexArray::onDataChanged() {}

}  // namespace Gap::Gfx
