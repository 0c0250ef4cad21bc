// The store of a counted object reference: the new object gains a reference
// before the old one loses its own, so storing the held object again is safe.
#pragma once

#include "engine/core/object/igObject.h"

namespace Gap::Sg {

template <class T>
void igSetCountedRef(T*& field, T* value) {
  Core::igObject::addRefIfSet(value);
  Core::igObject::releaseIfSet(field);
  field = value;
}

// Releases the held object and clears the field.
template <class T>
void igClearCountedRef(T*& field) {
  igSetCountedRef(field, static_cast<T*>(nullptr));
}

}  // namespace Gap::Sg
