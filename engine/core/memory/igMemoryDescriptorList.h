// The block pool's list of memory descriptors: a data list of 32-bit words,
// one per block (bits 0-30 size, bit 31 in use), in address order, kept
// outside the managed memory. Its elements are igMemoryDescriptor records
// (the igMemoryDescriptorMetaField type).
#pragma once

#include <cstdint>

#include "engine/core/object/igDataList.h"

namespace Gap::Core {

class igMemoryDescriptorList : public igDataList {
  IG_DECLARE_META(igMemoryDescriptorList)

 public:
  static constexpr int kElementSize = 4;
  static constexpr uint32_t kInUse = 0x80000000u;
  static constexpr uint32_t kSizeMask = 0x7FFFFFFFu;

  // A new, empty list (one reference for the caller) in the pool; its
  // elements live in the same pool. Before the Core runs (pools made before
  // the object model) it is built from raw memory. Null when the pool has
  // no memory.
  static igMemoryDescriptorList* createInPool(igMemoryPool* pool);

  // A list built from raw memory gives its elements back itself.
  void destroyWithoutMeta() override;
  // Gives spare capacity back: the capacity becomes the count.
  void trimMemory() override;
  int getElementSize() override;

  uint32_t get(int index) const { return static_cast<const uint32_t*>(_data)[index]; }
  void set(int index, uint32_t value) { static_cast<uint32_t*>(_data)[index] = value; }

  // Room for at least n elements, grown as every data list grows. False
  // when the pool could not supply it (nothing changes).
  bool reserve(int n);
  // Within the reserved capacity these cannot fail; false otherwise.
  bool insertAt(int index, uint32_t value) {
    return reserve(_count + 1) && insertAtSized(index, 1, &value, kElementSize) == 0;
  }
  bool append(uint32_t value) { return insertAt(_count, value); }
  using igDataList::removeAt;
  void clear() { _count = 0; }

 private:
  // The capacity set to `capacity` elements; a list built from raw memory
  // has no field to do it and resizes its block itself.
  bool resize(int capacity);
};

static_assert(sizeof(igMemoryDescriptorList) == 20, "no members of its own");

}  // namespace Gap::Core
