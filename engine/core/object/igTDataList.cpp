/*
 * Gives lists of 4-byte elements their trimming, a bounds-checked store and searches by address.
 * Both searches pass the same comparison to searchSorted and differ only in its last argument,
 * which selects the insertion index.
 */
#include "engine/core/object/igTDataList.h"

#include <cstring>

namespace Gap::Core {

namespace {

uintptr_t addressAt(const void* data, int index) {
  uintptr_t address;
  std::memcpy(&address, static_cast<const char*>(data) + 4 * index, 4);
  return address;
}

}  // namespace

igMetaObject* igTDataList::getMeta() { return igDataList::_Meta; }

void igTDataList::trimMemory() { trimToCount(4); }

int igTDataList::getElementSize() { return 4; }

void igTDataList::set(int index, void* value) {
  if (index >= 0 && index < _count) std::memcpy(elementAt(index, 4), &value, 4);
}

namespace {

// An element address below the key sorts before it.
int compareAddress(uintptr_t element, const void* key) {
  const auto address = reinterpret_cast<uintptr_t>(key);
  // Comparing instead of subtracting keeps the sign right: 0xF0000000 against 0x10000000 gives 1,
  // though the difference 0xE0000000 is negative as an int.
  return element < address ? -1 : element > address ? 1 : 0;
}

}  // namespace

int igTDataList::findSorted(const void* pointer) const {
  return searchSorted([&](int i) { return compareAddress(addressAt(_data, i), pointer); }, false);
}

int igTDataList::findSortedInsertIndex(const void* pointer) const {
  return searchSorted([&](int i) { return compareAddress(addressAt(_data, i), pointer); }, true);
}

}  // namespace Gap::Core
