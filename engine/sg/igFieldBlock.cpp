/*
 * Resizes or rebuilds a reflected memory-block field that is looked up by name in the owner's meta
 * object, with storage from the owner's pool. Resizing keeps the contents, while remaking frees
 * the old block first and fills the new one with defaults.
 */
#include "engine/sg/igFieldBlock.h"

#include "engine/core/memory/igMemory.h"
#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObject.h"

namespace Gap::Sg {

using namespace Core;

void* sizeFieldBlock(igObject* owner, const char* name, int count) {
  // The cast is unchecked, so `name` must belong to a memory-block field.
  auto* field = static_cast<igMemoryRefMetaField*>(owner->getMeta()->getMetaFieldByName(name));
  if (!field) return nullptr;
  if (count <= 0) {
    field->destructField(owner);
    return nullptr;
  }
  void* block = field->getBlock(owner);
  if (!block) {
    if (field->allocateMemory(owner->getMemoryPool(), owner, count) != 0) return nullptr;
  } else if (fieldBlockCount(block, field->getMemElementSize()) != count) {
    if (field->reallocateMemory(owner->getMemoryPool(), owner, count) != 0) return nullptr;
  }
  return field->getBlock(owner);
}

int fieldBlockCount(const void* block, int elementSize) {
  // The division drops a partial element: 10 bytes of 4-byte elements count as 2.
  return block && elementSize > 0 ? static_cast<int>(igGetSize(const_cast<void*>(block)) / elementSize) : 0;
}

bool igRemakeBlockField(igObject* owner, const char* name, int count) {
  auto* field = static_cast<igMemoryRefMetaField*>(owner->getMeta()->getMetaFieldByName(name));
  if (!field) return false;
  field->destructField(owner);
  if (count <= 0) return true;
  if (field->allocateMemory(owner->getMemoryPool(), owner, count) != 0) return false;
  field->initializeElements(owner, count);
  return true;
}

}  // namespace Gap::Sg
