#include "engine/core/object/igStructMetaField.h"

#include <cstring>

#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igRawRefMetaField.h"
#include "engine/core/object/igScalarMetaFields.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

IG_DEFINE_BOOTSTRAP_META(igStructMetaField, igMetaField, .fieldSetup = &igStructMetaField::setupFields,
                         .initializer = &igStructMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

igStructMetaField* igStructMetaField::_typeInstance = nullptr;

void igStructMetaField::setupFields() {
  igMetaObject* meta = _Meta;
  if (igUnsignedShortMetaField* size = igOverrideInheritedDefault<igUnsignedShortMetaField>(meta, "_size", 1))
    size->_persistent = false;
  const int first = meta->getMetaFieldCount();
  static const igMetaFieldCreator creators[] = {&igCreateMetaField<igIntMetaField>,
                                                &igCreateMetaField<igRawRefMetaField>,
                                                &igCreateMetaField<igRawRefMetaField>};
  meta->instantiateAndAppendMetaFields(creators, 3);
  auto* alignment = static_cast<igIntMetaField*>(meta->getMetaField(first));
  alignment->setDefault(1);
  alignment->_persistent = false;
  static const char* const names[] = {"_alignment", "_cppConstructor", "_cppDestructor"};
  const int offsets[] = {igOffsetOf(&igStructMetaField::_alignment), igOffsetOf(&igStructMetaField::_cppConstructor),
                         igOffsetOf(&igStructMetaField::_cppDestructor)};
  meta->setupMetaFields(names, nullptr, offsets, first);
}

igStructMetaField* igStructMetaField::getClassTypeInstance() {
  if (!_typeInstance) registerClass();
  return _typeInstance;
}

void igStructMetaField::createTypeInstance() { igMetaField::createTypeInstance(_typeInstance); }

igMetaField* igStructMetaField::getTypeInstance() { return _typeInstance; }

unsigned short igStructMetaField::getSize() { return _size; }

int igStructMetaField::getAlignment() { return _alignment; }

void igStructMetaField::resetFromDefault(void* object) {
  if (!_cppConstructor) {
    igMetaField::resetFromDefault(object);
    return;
  }
  if (_cppDestructor) _cppDestructor(getFieldAddress(object), object);
  _cppConstructor(getFieldAddress(object), object);
}

void igStructMetaField::resetFromDefaultBits(void* object) { resetFromDefault(object); }

void igStructMetaField::initializeField(void* object) {
  if (_cppConstructor) _cppConstructor(getFieldAddress(object), object);
}

void igStructMetaField::destructField(void* object) {
  if (_cppDestructor) _cppDestructor(getFieldAddress(object), object);
}

int igStructMetaField::fromString(void*, const char* text, igDirectory*) {
  return text ? static_cast<int>(std::strlen(text)) : 0;
}

igStringRef igStructMetaField::toString(void*, igDirectory*) {
  igStringRef result;
  if (const char* name = getFieldName(); name && *name) result.adopt(igInternShared(name));
  return result;
}

bool igStructMetaField::skipResetOnCreate() { return _cppConstructor != nullptr; }

}  // namespace Gap::Core
