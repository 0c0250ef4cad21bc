#include "engine/core/object/igRawRefMetaField.h"

#include "engine/core/object/igFieldFileServices.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_DEFINE_BOOTSTRAP_META(igRawRefMetaField, igRefMetaField, .initializer = &igRawRefMetaField::createTypeInstance,
                         .libraryGuard = &igCoreLibraryGuard)

igRawRefMetaField* igRawRefMetaField::_typeInstance = nullptr;

igMetaField* igRawRefMetaField::getTypeInstance() { return _typeInstance; }

int igRawRefMetaField::collectReferences(void* object, igDirectory* directory) {
  if (!_persistent) return -1;
  return igFieldFileServices::addRaw(directory, pointerAt(getFieldAddress(object), 0));
}

igRawRefMetaField* igRawRefMetaField::getClassTypeInstance() {
  if (!_typeInstance) registerClass();
  return _typeInstance;
}

void igRawRefMetaField::createTypeInstance() { igMetaField::createTypeInstance(_typeInstance); }

}  // namespace Gap::Core
