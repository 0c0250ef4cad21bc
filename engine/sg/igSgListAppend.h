// Appending one 4-byte element (an object pointer or an int) to a data list
// on the drawing pass's paths: stored in place while the block has room,
// through the list's growth otherwise.
#pragma once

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

}  // namespace Gap::Sg
