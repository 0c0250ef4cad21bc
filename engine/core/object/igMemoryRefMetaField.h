// A pointer to a block of raw memory that the holder owns: the data of a
// typed list, vertex data, a table of numbers. The field knows the type of
// the block's elements (`_memType`, a field type instance), allocates the
// block with the holder (`_construct`), frees it with the holder
// (`_destruct`), duplicates it on copies and resets, and hands it to the
// file's directory. When the elements are object references, the block
// holds a counted reference on each non-null element (`_refCounted`).
//
// Blocks of reference elements are kept null beyond their elements, up to
// the size their pool reports, so that the element walks (which run over
// that size) meet only null or live pointers.
#pragma once

#include "engine/core/object/igRefMetaField.h"

namespace Gap::Core {

class igMemoryPool;

class igMemoryRefMetaField : public igRefMetaField {
  IG_DECLARE_BOOTSTRAP_META(igMemoryRefMetaField)

 public:
  // The class's own policies: a shallow copy duplicates the block, a reset
  // leaves it alone.
  igMemoryRefMetaField() { setClassPolicies(); }
  explicit igMemoryRefMetaField(PoolAware tag) : igRefMetaField(tag) { setClassPolicies(); }
  // Every setting but `_memTypeRef` and `_poolName`, which stay empty.
  igMemoryRefMetaField(const igMemoryRefMetaField& source);

  // Built before the Core runs, the descriptor gives back its pool name.
  void destroyWithoutMeta() override;
  // Frees the held block (when `_releaseOnReset`) and holds a duplicate of
  // the default block.
  void resetFromDefault(void* object) override;
  // Allocates `_memSize` bytes (whole elements) when `_construct` is set.
  void initializeField(void* object) override;
  // Frees the block when `_destruct` is set.
  void destructField(void* object) override;
  // A duplicate of the source's block; object elements are deep-copied
  // (class descriptions shared), nested blocks duplicated.
  void copyDeep(void* destination, void* source) override;
  // A duplicate of the source's block sharing its elements (counted).
  void copyShallow(void* destination, void* source) override;
  // "<prefix><name> = 0x<block>"; with a depth, the object elements' dumps.
  void printField(void* object, int depth, const char* prefix) override;
  void traverseReferences(void* object, igObject::FieldCallback callback, void* userData) override;
  // Adds the block (and nested blocks or element strings) to the directory;
  // the block's index, or -1 when there is nothing to add.
  int collectReferences(void* object, igDirectory* directory) override;
  // The same block.
  bool isAlikeExactly(void* a, void* b) override;
  // Object elements: the same block, or blocks of one size whose elements
  // are alike deeply; other elements as isAlikeShallow.
  bool isAlikeDeep(void* a, void* b) override;
  // The same block, or blocks of one size with the same bytes.
  bool isAlikeShallow(void* a, void* b) override;
  // Only memory entries are taken; a field without element type (other than
  // the type instance) takes the one the entry records.
  int readRawFieldMem(void* memory, const void* buffer, igDirectory* directory, bool swap) override;

  // A block of `count` elements from the pool, aligned for the element
  // type, zero-filled for reference elements, stored in the field (a block
  // held before is not freed). 0 done; 1 when the pool gives nothing (the
  // field is unchanged).
  int allocateMemory(igMemoryPool* pool, void* object, int count);
  // Resizes the block to `count` elements in the pool, keeping the contents
  // up to the smaller size; dropped object elements are released, new
  // reference elements are null. 0 done; 1 when the pool gives nothing or
  // the size does not fit (the field is unchanged).
  int reallocateMemory(igMemoryPool* pool, void* object, int count);
  // The first `count` elements (at most those the block holds) get the
  // element type's default value. 1 without an element type.
  int initializeElements(void* object, int count);
  // `_alignmentType` = the index of the resource manager's alignment name;
  // null gives -1; an unknown name keeps the value.
  void setAlignmentTypeByName(const char* name);
  void setPoolName(const char* text);
  const char* getPoolName() const { return _poolName.getString(); }
  // The default block (uncounted, not owned).
  void setDefaultMemory(void* block);
  void* getDefaultMemory() const;
  // Retain (release) every non-null object element from index `first` on,
  // when the block counts them.
  void retainElements(void* object);
  void releaseElements(void* object, int first);

  void* getBlock(void* object, int index = 0) { return pointerAt(getFieldAddress(object), index); }
  // Bytes of one element (1 without an element type).
  unsigned short getMemElementSize();
  bool elementsAreObjects();
  bool elementsAreReferences();

  IG_DECLARE_TYPE_INSTANCE(igMemoryRefMetaField)

  // Reflected fields, after igRefMetaField's.
  // Bytes the construction allocates (not persistent).
  int _memSize = 0;
  igMetaField* _memType = nullptr;
  bool _releaseOnCopy = true;
  bool _releaseOnReset = true;
  bool _refCounted = true;
  int _alignmentType = -1;
  // With block elements (a table of blocks): the element type of the blocks
  // in the table, which files store as bytes; a file of the other byte
  // order holds them reversed by this type (igIGBFile::swapTableBlocks).
  // Null: bytes.
  igMetaField* _memTypeRef = nullptr;
  igStringRef _poolName;

 protected:
  // The pool named by `_poolName` when the current context has it, else the
  // holder's.
  igMemoryPool* blockPool(void* object);
  void setBlock(void* object, void* block) { setPointerAt(getFieldAddress(object), 0, block); }
  // A copy of the block in the pool (null for none); reference elements
  // beyond the source's size are null.
  void* duplicate(void* block, igMemoryPool* pool);
  // Visits the object elements of one block.
  void traverseBlock(void* block, igObject::FieldCallback callback, void* userData);
  // Reads `count` block pointers.
  int readBlocks(void* memory, const void* buffer, igDirectory* directory, bool swap, int count);

 private:
  void setClassPolicies() {
    _shallowCopyMethod = kCopyShallow;
    _resetMethod = kResetNothing;
  }
  // Nulls the pointer-sized slots of [from, to) bytes of the block.
  static void clearSlots(void* block, unsigned int from, unsigned int to);
};

static_assert(sizeof(igMemoryRefMetaField) == 76, "igRefMetaField and eight fields");

}  // namespace Gap::Core
