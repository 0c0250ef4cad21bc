/*
 * Carries a raw memory block between an igIGBFile's memory section and a pool allocation. On
 * loading, allocateRef makes a zeroed block at the entry's slot, readRefMemory fills it from the
 * section, and readRefData then settles the element type and turns file words into native values
 * or references. On writing, countForWrite adds the padded size to the file's totals and
 * writeRefMemory emits the same number of bytes. Blocks lie back to back in the section, so
 * reading relies on the running total _memoryBytesCopied. Read failures are recorded in the file's
 * _hasCriticalFailure, since most of the read steps return nothing.
 */
#include "engine/core/io/igMemoryDirEntry.h"

#include <cstdint>
#include <cstring>

#include "engine/core/io/igFileAlignment.h"
#include "engine/core/io/igIGBFile.h"
#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/__internalObjectList.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaFieldList.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectRefMetaField.h"
#include "engine/core/object/igRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/object/igTypedLists.h"
#include "engine/core/services/igReport.h"

namespace Gap::Core {

namespace {

// Blocks without a usable alignment get this one.
constexpr int kDefaultAlignment = 16;
// Reference elements are converted through a buffer of this many words.
constexpr int kConvertWords = 64;

// Accepts powers of two from 8 to 32768. A power of two shares no bit with the number below it: 16
// & 15 is 0, while 12 & 11 is 8 and is refused. Refused values, 4 and less among them, make
// allocateRef use the plain malloc.
bool isUsableAlignment(int alignment) {
  return alignment > 4 && alignment <= 0x8000 && (alignment & (alignment - 1)) == 0;
}

// Marks the read failed; the entry's operations answer through the file.
void failRead(igIGBFile* file) { file->_hasCriticalFailure = true; }

}  // namespace

// The element type pointer is transient and uncounted; _memTypeIndex is its lasting form, from
// which readRefData finds the descriptor again.
IG_FIELDS(igMemoryDirEntry) = {
    IG_FIELD(igIntMetaField, _memSize),
    IG_FIELD(igIntMetaField, _memTypeSize).value(-1).transient(),
    IG_FIELD(igObjectRefMetaField, _memType).uncounted().transient().finish([](igMetaField* field) {
      // A block's element kind is a descriptor; bytes unless a file says otherwise.
      static_cast<igObjectRefMetaField*>(field)->setDefaultObject(igCharMetaField::getClassTypeInstance());
    }),
    IG_FIELD(igIntMetaField, _memTypeIndex).value(-1),
    IG_FIELD(igBoolMetaField, _refCounted).value(true),
    IG_FIELD(igIntMetaField, _alignmentTypeIndex).value(-1),
    IG_FIELD(igIntMetaField, _memoryPoolHandle).value(-1),
};

IG_DEFINE_META(igMemoryDirEntry, igDirEntry, .fields = &igMemoryDirEntry::_fields, .libraryGuard = &igCoreLibraryGuard)

void igMemoryDirEntry::userInitialize(bool fromFile) {
  igDirEntry::userInitialize(fromFile);
  // Set after the base initializer, so that this kind is the one that stands.
  _refType = kMemoryRef;
}

bool igMemoryDirEntry::hasReferences() { return _memType && _memType->isOfType(igRefMetaField::getClassMeta()); }

// Narrower than hasReferences: the elements must be object references, and the block itself must
// be marked as counted.
bool igMemoryDirEntry::countsObjects() const {
  return _refCounted && _memType && _memType->isOfType(igObjectRefMetaField::getClassMeta());
}

int igMemoryDirEntry::traverseReferences(ReferenceVisitor visitor, void* userData) {
  if (!hasReferences() || !_ref || !visitor) return 0;
  const int elementSize = _memType->_size;
  if (elementSize <= 0) return 0;
  int result = 0;
  // Twelve bytes of 4-byte elements give visits at offsets 0, 4 and 8. An answer does not stop the
  // walk; the last one is returned.
  for (int k = 0, n = _memSize / elementSize; k < n; ++k)
    result = visitor(static_cast<char*>(_ref) + 4 * k, _memType, userData);
  return result;
}

igDirEntry* igMemoryDirEntry::findSharedEntry(igIGBFile* file) {
  igObjectList* list = file->getSharedEntryList(getMeta());
  if (!list) return this;
  _index = -1;
  for (int i = 0; i < list->getCount(); ++i) {
    auto* other = static_cast<igMemoryDirEntry*>(list->get(i));
    // Types are compared by file index, not by descriptor pointer. All five values must agree,
    // because whoever gets the shared entry takes its size, counting, pool and alignment along
    // with it.
    if (other && other->_memTypeIndex == _memTypeIndex && other->_memSize == _memSize &&
        other->_refCounted == _refCounted && other->_memoryPoolHandle == _memoryPoolHandle &&
        other->_alignmentTypeIndex == _alignmentTypeIndex)
      return other;
  }
  list->append(this);
  return this;
}

int igMemoryDirEntry::allocateRef(igIGBFile* file) {
  // This bounds one block by the whole section, before any memory is requested; readRefMemory
  // later checks it against what the earlier blocks have left.
  if (_memSize < 0 || _memSize > file->_memoryRefBufferSize) {
    failRead(file);
    return !file->malformed("a memory block of %d bytes in a memory section of %d", _memSize,
                            file->_memoryRefBufferSize);
  }
  int alignment = kDefaultAlignment;
  // An explicit alignment index wins over the element type's own alignment, and with neither the
  // default of 16 stays. On the first path the element type is not looked up here; readRefData
  // does that.
  if (_alignmentTypeIndex >= 0) {
    igIntList* alignments = file->_alignmentListInFile;
    const int count = alignments ? alignments->getCount() : 0;
    if (_alignmentTypeIndex >= count) {
      failRead(file);
      return !file->malformed("a memory block names alignment %d of %d", _alignmentTypeIndex, count);
    }
    alignment = static_cast<int32_t*>(alignments->getData())[_alignmentTypeIndex];
  } else if (file->_metaFieldListInFile && _memTypeIndex >= 0) {
    igMetaFieldList* types = file->_metaFieldListInFile;
    auto* type = _memTypeIndex < types->getCount() ? static_cast<igMetaField*>(types->get(_memTypeIndex)) : nullptr;
    if (!type) {
      failRead(file);
      return !file->malformed("a memory block names field type %d of %d, which the program does not know",
                              _memTypeIndex, types->getCount());
    }
    _memType = type;
    alignment = type->getAlignment();
  }
  void* block = nullptr;
  // An empty block allocates nothing: its slot is set to null and the call still succeeds.
  if (_memSize > 0) {
    igMemoryPool* pool = file->poolForHandle(_memoryPoolHandle, file->_dataMemoryPool);
    const auto size = static_cast<unsigned int>(_memSize);
    block = isUsableAlignment(alignment) ? pool->mallocAligned(size, static_cast<unsigned int>(alignment))
                                         : pool->malloc(size);
    if (!block) {
      failRead(file);
      file->setRef(_index, nullptr);
      return 1;
    }
    // Until the memory section fills it, no byte of the block is stale.
    std::memset(block, 0, size);
  }
  file->setRef(_index, block);
  return 0;
}

void igMemoryDirEntry::readRefDataLegacy(igIGBFile* file) { readRefData(file); }

void igMemoryDirEntry::readRefData(igIGBFile* file) {
  // Once the file has a type list, the entry must name a type in it, so even an index of -1 fails
  // here. With neither list nor index, the type already in _memType stands.
  if (_memTypeIndex >= 0 || file->_metaFieldListInFile) {
    igMetaFieldList* types = file->_metaFieldListInFile;
    igMetaField* type = types && _memTypeIndex >= 0 && _memTypeIndex < types->getCount()
                            ? static_cast<igMetaField*>(types->get(_memTypeIndex))
                            : nullptr;
    if (!type) {
      failRead(file);
      return;
    }
    _memType = type;
  }
  char* block = static_cast<char*>(_ref);
  // An empty block has no memory to convert, but its type has been set by now.
  if (!_memType || !block) return;
  if (!hasReferences()) {
    const int elementSize = _memType->_size;
    // Single bytes have no order to swap. The test for more than 1 also keeps a zero element size
    // out of the division.
    if (file->_endianSwap && elementSize > 1) _memType->endianSwap(block, _memSize / elementSize);
    return;
  }
  // Each 4-byte word holds an entry index, counted or not as the block was
  // written.
  igObjectRefMetaField* objectType =
      _memType->isOfType(igObjectRefMetaField::getClassMeta()) ? static_cast<igObjectRefMetaField*>(_memType) : nullptr;
  const bool counted = objectType ? objectType->_refCounted : false;
  // The descriptor comes from the file's type list and can serve other blocks too, so its counting
  // flag is borrowed for this block and put back after the loop.
  if (objectType) objectType->_refCounted = _refCounted;
  // Each word is replaced in place, index by reference, so a block must pass through here only
  // once: a second pass would take references for indices.
  for (int k = 0, n = _memSize / 4; k < n; ++k)
    _memType->readRawFieldMem(block + 4 * k, block + 4 * k, file, file->_endianSwap);
  if (objectType) objectType->_refCounted = counted;
}

void igMemoryDirEntry::readRefMemory(igIGBFile* file) {
  // Rounds up to a multiple of 4: a size of 5 gives (5 + 3) & ~3 = 8, so 3 padding bytes are
  // skipped below. The 64-bit sum cannot overflow for sizes near the int limit.
  const int64_t padded = (static_cast<int64_t>(_memSize) + 3) & ~int64_t{3};
  const int64_t left = static_cast<int64_t>(file->_memoryRefBufferSize) - file->_memoryBytesCopied;
  if (_memSize < 0 || padded > left) {
    failRead(file);
    file->malformed("memory blocks beyond the %d bytes of the memory section", file->_memoryRefBufferSize);
    return;
  }
  if (_memSize > 0 && (!_ref || !file->readExact(_ref, _memSize))) {
    failRead(file);
    return;
  }
  if (!file->skipBytes(static_cast<int>(padded) - _memSize)) {
    failRead(file);
    return;
  }
  // Advanced by the padded size, and only after the block and its padding have been passed, so the
  // next entry's limit is right.
  file->_memoryBytesCopied += static_cast<int>(padded);
}

void igMemoryDirEntry::countForWrite(igIGBFile* file) {
  ++file->_memoryRefCount;
  // Must agree with what writeRefMemory emits, padding included. A negative size counts as 0 there
  // and here.
  file->_memoryRefBufferSize += igRoundUp4(_memSize > 0 ? _memSize : 0);
}

void igMemoryDirEntry::writeRefMemory(igIGBFile* file) {
  if (_memSize <= 0) return;
  char* block = static_cast<char*>(_ref);
  const bool references = block && hasReferences();
  const int elementSize = _memType ? _memType->_size : 1;
  const bool swap = !references && block && file->_endianSwap && elementSize > 1;
  // Plain elements are swapped in the block itself and swapped back at the end, so during the
  // write the block holds file byte order and must not be used elsewhere.
  if (swap) _memType->endianSwap(block, _memSize / elementSize);
  if (!references) {
    // A block that is gone is written as zeros, keeping the counted size.
    file->writeMemoryBytes(block, _memSize);
  } else {
    const int words = _memSize / 4;
    int32_t converted[kConvertWords];
    for (int first = 0; first < words;) {
      // References are converted into a side buffer, which leaves the live ones in the block
      // untouched. With 70 words the pieces are 64 and then 6.
      const int piece = words - first < kConvertWords ? words - first : kConvertWords;
      for (int k = 0; k < piece; ++k)
        _memType->writeRawFieldMem(block + 4 * (first + k), &converted[k], file, file->_endianSwap);
      if (!file->writeMemoryBytes(converted, 4 * piece)) break;
      first += piece;
    }
    // Writes the up to 3 bytes that do not fill a word, unconverted.
    file->writeMemoryBytes(block + 4 * words, _memSize - 4 * words);
  }
  file->padMemoryBlock(_memSize);
  if (swap) _memType->endianSwap(block, _memSize / elementSize);
}

void igMemoryDirEntry::dump() {
  igStdOutPrintf("igMemoryDirEntry::dump:\n");
  igStdOutFlush();
  igDirEntry::dump();
}

void igMemoryDirEntry::setMemType(igMetaField* type) {
  _memType = type;
  if (!type) return;
  __internalObjectList* types = igMetaField::getTypeInstanceList();
  if (!types) return;
  for (int i = 0; i < types->getCount(); ++i) {
    igObject* instance = types->get(i);
    // Compares classes, not pointers, because the given descriptor may be a different instance
    // from the one in the list.
    if (instance && instance->getMeta() == type->getMeta()) {
      _memTypeIndex = i;
      return;
    }
  }
}

}  // namespace Gap::Core
