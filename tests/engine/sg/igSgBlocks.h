// Memory blocks of reflected fields, made in tests as the field's owner
// makes them.
#pragma once

#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObject.h"

namespace Gap::Sg::testing {

// Gives the owner's memory-block field `name` a zeroed block of `count`
// elements and answers it (null when the field is unknown or no memory).
template <class T>
T* allocateBlock(Core::igObject* owner, const char* name, int count) {
  auto* field = static_cast<Core::igMemoryRefMetaField*>(owner->getMeta()->getMetaFieldByName(name));
  if (!field || field->allocateMemory(owner->getMemoryPool(), owner, count) != 0) return nullptr;
  return static_cast<T*>(field->getBlock(owner));
}

}  // namespace Gap::Sg::testing
