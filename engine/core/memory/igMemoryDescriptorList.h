// The block pool's list of memory descriptors: one 32-bit word per block
// (bits 0-30 size, bit 31 in use), in address order, kept outside the managed
// memory. Laid out as a data list (count, capacity, element block) and grown
// the same way; until the typed lists exist, it carries the few list
// operations the block pool needs.
#pragma once

#include <cstdint>

#include "engine/core/object/igObject.h"

namespace Gap::Core {

class igMemoryDescriptorList : public igObject {
 public:
  static constexpr uint32_t kInUse = 0x80000000u;
  static constexpr uint32_t kSizeMask = 0x7FFFFFFFu;

  // A new, empty list (one reference for the caller) in the pool's memory;
  // its elements live in the same pool. Null when the pool has no memory.
  static igMemoryDescriptorList* instantiateFromPool(igMemoryPool* pool);

  void userDestruct() override;
  void destroyWithoutMeta() override;
  // Gives spare capacity back: the capacity becomes the count.
  void trimMemory() override;

  int getCount() const { return _count; }
  uint32_t get(int index) const { return _data[index]; }
  void set(int index, uint32_t value) { _data[index] = value; }

  // Room for at least n elements: from 4, doubling below 1024, then in steps
  // of 1024. False when the pool could not supply it (nothing changes).
  bool reserve(int n);
  // Within the reserved capacity these cannot fail; false otherwise.
  bool insertAt(int index, uint32_t value);
  bool append(uint32_t value) { return insertAt(_count, value); }
  void removeAt(int index);
  void clear() { _count = 0; }

  // Data-list fields, in registration order.
  int _count = 0;
  int _capacity = 0;
  uint32_t* _data = nullptr;

 private:
  bool setCapacity(int capacity);
};

static_assert(sizeof(igMemoryDescriptorList) == 20, "header, count, capacity, block");

}  // namespace Gap::Core
