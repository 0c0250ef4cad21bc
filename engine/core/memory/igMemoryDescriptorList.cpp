/*
 * Builds, grows and frees a list of 32-bit words that must work with or without the object model.
 * With a meta object present, resize() hands the job to the data list's setCapacity; without one
 * it takes, reallocates and frees the block itself from the list's pool. reserve() picks the new
 * capacity and resize() carries it out.
 */
#include "engine/core/memory/igMemoryDescriptorList.h"

#include <new>

#include "engine/core/object/igCompoundMetaField.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

// The inherited `_data` field, taken over with descriptor records as its
// elements.
IG_FIELDS(igMemoryDescriptorList) = {
    IG_INHERITED(igMemoryRefMetaField, _data).element<igMemoryDescriptorMetaField>(),
};

IG_DEFINE_META(igMemoryDescriptorList, igDataList, .fields = &igMemoryDescriptorList::_fields,
               .libraryGuard = &igCoreLibraryGuard)

igMemoryDescriptorList* igMemoryDescriptorList::createInPool(igMemoryPool* pool) {
  if (igIsCoreRunning()) return instantiateFromPool(pool);
  void* memory = igMallocObjectMemory(sizeof(igMemoryDescriptorList), 0, pool);
  if (!memory) return nullptr;
  auto* list = new (memory) igMemoryDescriptorList();
  list->_count = 0;
  list->_capacity = 0;
  list->_data = nullptr;
  // Counted as alive, since its release counts it off.
  igFinishRawObject(list, memory);
  return list;
}

void igMemoryDescriptorList::destroyWithoutMeta() {
  resize(0);
  igDataList::destroyWithoutMeta();
}

void igMemoryDescriptorList::trimMemory() { trimToCount(kElementSize); }

int igMemoryDescriptorList::getElementSize() { return kElementSize; }

// Starting from capacity 0, a request for 9 steps through 4 and 8 to 16; from 1024, a request for
// 1025 gives 2048.
bool igMemoryDescriptorList::reserve(int n) {
  if (n <= _capacity) return true;
  // As every data list grows: from 4, doubling below 1024, then by 1024.
  int capacity = _capacity < 5 ? 4 : _capacity;
  while (capacity < n) capacity = capacity < 1024 ? capacity * 2 : capacity + 1024;
  return resize(capacity);
}

bool igMemoryDescriptorList::resize(int capacity) {
  if (getMeta()) return setCapacity(capacity, kElementSize) == 0;
  if (capacity == _capacity) return true;
  if (capacity == 0) {
    poolFree(_data);
    _data = nullptr;
    _capacity = 0;
    return true;
  }
  const unsigned int bytes = static_cast<unsigned int>(capacity) * kElementSize;
  void* block = _data ? poolRealloc(_data, bytes) : poolMalloc(bytes);
  // Both fields change only after the pool has answered, so a refusal leaves the old pointer and
  // capacity in place.
  if (!block) return false;
  _data = block;
  _capacity = capacity;
  return true;
}

}  // namespace Gap::Core
