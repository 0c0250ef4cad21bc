// Field-setup step of the list classes that change the settings of an
// inherited field (its reset, its element type): the class gets its own copy
// of the descriptor at the same place; the parent's descriptor is unchanged.
#pragma once

#include "engine/core/object/igMetaField.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

// The copy (held by the class), whose settings the caller then changes; null
// when the class has no field of that name or the copy cannot be made.
inline igMetaField* igOwnCopyOfField(igMetaObject* meta, const char* name) {
  igMetaField* inherited = meta->getMetaFieldByName(name);
  if (!inherited) return nullptr;
  int index = 0;
  while (meta->getMetaField(index) != inherited) ++index;
  auto* copy = static_cast<igMetaField*>(inherited->createCopy(1));
  if (!copy) return nullptr;
  // The parent's storage variable keeps the parent's descriptor.
  copy->_externalEnumStorage = nullptr;
  meta->setMetaField(index, copy);
  copy->release();
  return copy;
}

}  // namespace Gap::Core
