// An index array: the vertex indices of indexed geometry, 8, 16 or 32 bits
// wide. Creating an igIndexArray through its meta object yields the
// platform's igPSPIndexArray. Accessors do not check indices against the
// count: callers stay inside `_numIndices`.
//
// The array keeps its largest index, so that a draw compares one number
// with its vertex count instead of reading the indices: found when the
// array is configured, reconfigured, reset, copied or read from a file,
// and by unlock; each store through setIndex8/16/32 keeps it (a smaller
// index stored over the largest leaves it high until then). Indices
// written through the pointer operations count from the next unlock on.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/core/object/igRegistration.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Core {
class igMemoryPool;
}

namespace Gap::Gfx {

class igIndexArray : public Core::igObject {
  IG_DECLARE_META(igIndexArray)

 public:
  // A record whose block holds fewer bytes than `_numIndices` indices of
  // `_dataSize` fails the read.
  void userPostRead() override;
  // Finds the largest index (a file's block is filled by then).
  void userReset(bool fresh) override;
  void userShallowCopy(Core::igObject* source) override;
  void userDeepCopy(Core::igObject* source) override;

  // --- Virtual operations after igObject's, in slot order ---------------------

  // Fixes count, width and usage and allocates the block (count x 1, 2 or 4
  // bytes; 4 for a width outside the three, all indices 0) from `_memPool`,
  // "Vertex" when none is bound. Answers the bytes allocated; 0 and no change when the
  // array already has index data or the block cannot be allocated.
  virtual unsigned int configure(unsigned int count, unsigned int usageFlags, IG_GFX_INDEX_DATA_SIZE dataSize);
  // Gives the array a new count and width, keeping the leading indices
  // (widening zero-extends, narrowing keeps the low bits); works on an array
  // without data too. Answers the bytes allocated; 0, with the old block and
  // counts kept, when the new block cannot be allocated.
  virtual unsigned int reconfigure(unsigned int count, unsigned int usageFlags, IG_GFX_INDEX_DATA_SIZE dataSize);
  // The address of 8-, 16- or 32-bit index `index`; the access word is not read.
  virtual unsigned char* getIndexPointer8(unsigned int access, unsigned int index);
  virtual unsigned short* getIndexPointer16(unsigned int access, unsigned int index);
  virtual unsigned int* getIndexPointer32(unsigned int access, unsigned int index);
  // Ends writes through the pointer operations: finds the largest index
  // again. The access word is not read.
  virtual void unlock(unsigned int access);
  // Store the low 8 or 16 bits, or the whole value.
  virtual void setIndex8(unsigned int index, unsigned int value);
  virtual void setIndex16(unsigned int index, unsigned int value);
  virtual void setIndex32(unsigned int index, unsigned int value);
  // Stores the value at the array's width; a width outside the three stores nothing.
  virtual void setIndex(unsigned int index, unsigned int value);
  virtual unsigned int getIndex8(unsigned int index);
  virtual unsigned int getIndex16(unsigned int index);
  virtual unsigned int getIndex32(unsigned int index);
  // The index at the array's width; 0 for a width outside the three.
  virtual unsigned int getIndex(unsigned int index);
  // Drops what the rendering context derived from the block: called before
  // reconfigure replaces it and when the drawing geometry releases its
  // resources. Nothing here.
  virtual void releaseResources();
  // Called after reconfigure replaced the block. Nothing here.
  virtual void onDataChanged();

  // Bytes of one index of the width (4 for a width outside the three).
  static unsigned int getIndexSize(IG_GFX_INDEX_DATA_SIZE dataSize);
  // No index is above this (0 for an array without indices).
  unsigned int getLargestIndex() const { return _largestIndex; }

  // --- Reflected fields (in memory order; registration order differs) -------------

  // Not persistent: the pool of the block.
  Core::igMemoryPool* _memPool;
  // Owned: `_numIndices` indices of `_dataSize`.
  unsigned char* _indexData;
  unsigned int _numIndices;
  IG_GFX_INDEX_DATA_SIZE _dataSize;
  // Kept for the rendering context.
  unsigned int _usageFlags;

 private:
  // Binds the pool the blocks come from (counted).
  void setMemoryPool(Core::igMemoryPool* pool);
  // Reads every index the block holds for the largest.
  void findLargestIndex();
  // After a store of `value` at `width`.
  void noteStore(IG_GFX_INDEX_DATA_SIZE width, unsigned int value);

  // Not reflected: see getLargestIndex.
  unsigned int _largestIndex;
};

}  // namespace Gap::Gfx
