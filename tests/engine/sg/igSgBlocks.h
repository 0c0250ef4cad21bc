// Memory blocks of reflected fields, made in tests as the field's owner
// makes them.
#pragma once

#include "engine/core/object/igObject.h"
#include "engine/sg/igFieldBlock.h"

namespace Gap::Sg::testing {

// Gives the owner's memory-block field `name` a zeroed block of `count`
// elements and answers it (null when the field is unknown or no memory).
template <class T>
T* allocateBlock(Core::igObject* owner, const char* name, int count) {
  return static_cast<T*>(sizeFieldBlock(owner, name, count));
}

}  // namespace Gap::Sg::testing
