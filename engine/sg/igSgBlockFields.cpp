/*
 * Replaces a reflected memory block by field name, freeing the old one first.
 */
#include "engine/sg/igSgBlockFields.h"

#include "engine/core/object/igMemoryRefMetaField.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObject.h"

namespace Gap::Sg {

using namespace Core;

bool igRemakeBlockField(igObject* object, const char* field, int count) {
  // The cast is unchecked: the named field must be a memory block field.
  auto* meta = static_cast<igMemoryRefMetaField*>(object->getMeta()->getMetaFieldByName(field));
  if (!meta) return false;
  meta->destructField(object);
  if (count <= 0) return true;
  // Anything but 0 means that no block was made.
  if (meta->allocateMemory(object->getMemoryPool(), object, count) != 0) return false;
  meta->initializeElements(object, count);
  return true;
}

}  // namespace Gap::Sg
