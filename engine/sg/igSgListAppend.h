// Appending 4-byte elements (object pointers or ints) to a data list on the
// drawing pass's paths: stored in place while the block has room, through
// the list's growth otherwise.
#pragma once

#include <cstdint>

#include "engine/core/object/igDataList.h"

namespace Gap::Sg {

template <class T>
inline void igAppendElement(Core::igDataList* list, T value) {
  static_assert(sizeof(T) == 4, "lists of 4-byte elements");
  if (list->_count < list->_capacity)
    static_cast<T*>(list->_data)[list->_count++] = value;
  else
    list->appendArraySized(1, &value, 4);
}

// Appends the `n` 4-byte elements at `source`.
inline void igAppendElements(Core::igDataList* list, int n, const void* source) {
  if (n <= 0) return;
  if (list->_count + n <= list->_capacity) {
    const auto* from = static_cast<const uint32_t*>(source);
    uint32_t* to = static_cast<uint32_t*>(list->_data) + list->_count;
    for (int i = 0; i < n; ++i) to[i] = from[i];
    list->_count += n;
  } else {
    list->appendArraySized(n, source, 4);
  }
}

// Room for `n` more 4-byte elements past the count, which stays as it is;
// null when the list cannot grow.
inline void* igReserveElements(Core::igDataList* list, int n) {
  if (list->_count + n > list->_capacity) {
    const int count = list->_count;
    if (list->setCount(count + n, 4) != 0) return nullptr;
    list->_count = count;
  }
  return static_cast<uint32_t*>(list->_data) + list->_count;
}

}  // namespace Gap::Sg
