/*
 * Registers the plain pointer field and enters its pointer in a directory, which must happen
 * before writing can find an index for it.
 */
#include "engine/core/object/igRawRefMetaField.h"

#include "engine/core/io/igDirectory.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_BOOTSTRAP_META(igRawRefMetaField, igRefMetaField, .initializer = &igRawRefMetaField::createTypeInstance,
                         .libraryGuard = &igCoreLibraryGuard)

int igRawRefMetaField::collectReferences(void* object, igDirectory* directory) {
  // A field that is not persistent adds no entry.
  if (!_persistent) return -1;
  return directory ? directory->addRawEntry(pointerAt(getFieldAddress(object), 0)) : -1;
}

}  // namespace Gap::Core
