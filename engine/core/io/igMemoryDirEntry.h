// The directory entry of a block of raw memory that an object file carries
// besides its objects (the data of a memory-reference field): its size,
// element type, alignment and pool. The block belongs to its pool; the entry
// never frees it.
#pragma once

#include "engine/core/io/igDirEntry.h"

namespace Gap::Core {

class igMemoryDirEntry : public igDirEntry {
  IG_DECLARE_META(igMemoryDirEntry)

 public:
  // Marks the entry as one of a memory block.
  void userInitialize(bool fromFile) override;

  // An earlier entry of the file with the same element type, size,
  // counting, pool and alignment, or this one, registered for the next.
  igDirEntry* findSharedEntry(igIGBFile* file) override;
  void setMemoryPoolHandle(int handle) override { _memoryPoolHandle = handle; }
  int getMemoryPoolHandle() override { return _memoryPoolHandle; }
  // Allocates the block (aligned as the file's alignment or the element
  // type asks, in the pool of the handle) at the entry's slot. 1 (and the
  // file's critical failure) for a size beyond the memory section, an
  // alignment or type index outside the file's tables, an unknown type or
  // no memory.
  int allocateRef(igIGBFile* file) override;
  // Each finishes a block that has been read: the element type from the
  // file, then the byte order of plain elements, or the entry indices of
  // reference elements turned into references.
  void readRefDataLegacy(igIGBFile* file) override;
  void readRefData(igIGBFile* file) override;
  // Copies the block out of the file's memory section and passes the
  // padding to the next multiple of 4; the file's critical failure when the
  // section or the file ends first.
  void readRefMemory(igIGBFile* file) override;
  void initializeRef(bool) override {}
  // One block and its size, rounded up to 4, in the file's counts.
  void countForWrite(igIGBFile* file) override;
  // The block into the file's memory section, in the file's byte order,
  // references as entry indices, padded to 4; the block itself is left as
  // it was.
  void writeRefMemory(igIGBFile* file) override;
  // Whether the elements are references.
  bool hasReferences() override;
  // Whether the elements are object references that hold a count on their
  // objects (taken by the read, given back by the block's owner).
  bool countsObjects() const;
  int getSize() override { return _memSize; }
  // With reference elements: the visitor gets the address of each 4-byte
  // word of the block and the element type.
  int traverseReferences(ReferenceVisitor visitor, void* userData) override;
  void dump() override;

  // The element type (not retained); when set, also its position in the
  // list of field type instances (the first instance of the same class).
  void setMemType(igMetaField* type);

  // Reflected fields, after igDirEntry's.
  int _memSize;
  int _memTypeSize;
  igMetaField* _memType;
  int _memTypeIndex;
  // For blocks of object references: whether they are counted.
  bool _refCounted;
  // Index into the file's alignment names; -1: the element type's.
  int _alignmentTypeIndex;
  // -1 and 7: the file's data pool.
  int _memoryPoolHandle;
};

static_assert(sizeof(igMemoryDirEntry) == 56, "igDirEntry and seven words");

}  // namespace Gap::Core
