/*
 * Handles an opaque block by leaving its lifetime to two optional functions, each called with the
 * value's address and the object that holds it. With a constructor set, initialization builds the
 * block and a reset rebuilds it in place; without one, a reset falls back on igMetaField. Text
 * conversion does not touch the block in either direction.
 */
#include "engine/core/object/igStructMetaField.h"

#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringRefPool.h"

namespace Gap::Core {

IG_FIELDS(igStructMetaField) = {
    IG_INHERITED(igUnsignedShortMetaField, _size).value(1).transient(),
    IG_FIELD(igIntMetaField, _alignment).value(1).transient(),
    IG_FIELD(igRawRefMetaField, _cppConstructor),
    IG_FIELD(igRawRefMetaField, _cppDestructor),
};

IG_DEFINE_BOOTSTRAP_META(igStructMetaField, igMetaField, .fields = &igStructMetaField::_fields,
                         .initializer = &igStructMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

unsigned short igStructMetaField::getSize() { return _size; }

int igStructMetaField::getAlignment() { return _alignment; }

void igStructMetaField::resetFromDefault(void* object) {
  if (!_cppConstructor) {
    igMetaField::resetFromDefault(object);
    return;
  }
  // The old value is destroyed before the constructor writes over the same bytes, so whatever it
  // owns can be given up. With a destructor set, a reset therefore needs a value already built,
  // while initializeField takes raw memory.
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

// A reset of a new object would run the destructor on bytes not yet constructed.
bool igStructMetaField::skipResetOnCreate() { return _cppConstructor != nullptr; }

}  // namespace Gap::Core
