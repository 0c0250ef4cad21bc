#include "engine/core/memory/igMemoryDescriptorList.h"

#include <cstring>
#include <new>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/object/igRegistration.h"

namespace Gap::Core {

igMemoryDescriptorList* igMemoryDescriptorList::instantiateFromPool(igMemoryPool* pool) {
  void* memory = igMallocObjectMemory(sizeof(igMemoryDescriptorList), 0, pool);
  if (!memory) return nullptr;
  auto* list = new (memory) igMemoryDescriptorList();
  // Counted as alive, since its release counts it off.
  igFinishRawObject(list, memory);
  return list;
}

void igMemoryDescriptorList::userDestruct() { setCapacity(0); }

void igMemoryDescriptorList::destroyWithoutMeta() { setCapacity(0); }

void igMemoryDescriptorList::trimMemory() {
  if (_count < _capacity) setCapacity(_count);
}

bool igMemoryDescriptorList::setCapacity(int capacity) {
  if (capacity == _capacity) return true;
  if (capacity == 0) {
    poolFree(_data);
    _data = nullptr;
    _capacity = 0;
    return true;
  }
  const unsigned int bytes = static_cast<unsigned int>(capacity) * sizeof(uint32_t);
  auto* block = static_cast<uint32_t*>(_data ? poolRealloc(_data, bytes) : poolMalloc(bytes));
  if (!block) return false;
  _data = block;
  _capacity = capacity;
  return true;
}

bool igMemoryDescriptorList::reserve(int n) {
  if (n <= _capacity) return true;
  int capacity = _capacity < 5 ? 4 : _capacity;
  while (capacity < n) capacity = capacity < 1024 ? capacity * 2 : capacity + 1024;
  return setCapacity(capacity);
}

bool igMemoryDescriptorList::insertAt(int index, uint32_t value) {
  if (!reserve(_count + 1)) return false;
  std::memmove(_data + index + 1, _data + index, static_cast<size_t>(_count - index) * sizeof(uint32_t));
  _data[index] = value;
  ++_count;
  return true;
}

void igMemoryDescriptorList::removeAt(int index) {
  std::memmove(_data + index, _data + index + 1, static_cast<size_t>(_count - index - 1) * sizeof(uint32_t));
  --_count;
}

}  // namespace Gap::Core
