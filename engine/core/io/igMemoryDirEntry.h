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

  void setMemoryPoolHandle(int handle) override { _memoryPoolHandle = handle; }
  int getMemoryPoolHandle() override { return _memoryPoolHandle; }
  void initializeRef(bool) override {}
  // Whether the elements are references.
  bool hasReferences() override;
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
