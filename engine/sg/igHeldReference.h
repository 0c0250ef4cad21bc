// Assignment of a counted object reference held in a field.
#pragma once

#include "engine/core/object/igObject.h"

namespace Gap::Sg {

// The slot takes `object` (retained first, so the same object may be given
// again) and lets go of what it held; null only lets go.
template <class T>
void holdReference(T*& slot, T* object) {
  Core::igObject::addRefIfSet(object);
  Core::igObject::releaseIfSet(slot);
  slot = object;
}

}  // namespace Gap::Sg
