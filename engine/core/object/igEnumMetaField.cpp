/*
 * Converts enumerated values between their 4 stored bytes and text. Both directions get the
 * igMetaEnum through the stored getter at the time of the call, so the field itself holds no
 * names. The array variant inherits this conversion and adds an element count that defaults to 1.
 */
#include "engine/core/object/igEnumMetaField.h"

#include <cstdio>
#include <cstring>

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igCoreLibrary.h"

namespace Gap::Core {

IG_FIELDS(igEnumMetaField) = {
    IG_FIELD(igRawRefMetaField, _getMetaEnumFunction).transient(),
};

IG_DEFINE_BOOTSTRAP_META(igEnumMetaField, igMetaField, .fields = &igEnumMetaField::_fields,
                         .initializer = &igEnumMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igEnumMetaField::getMetaEnum() const {
  return _getMetaEnumFunction ? _getMetaEnumFunction() : igGetEmptyMetaEnum();
}

unsigned short igEnumMetaField::getSize() { return kSize; }

int igEnumMetaField::getAlignment() { return 4; }

int igEnumMetaField::fromString(void* memory, const char* text, igDirectory*) {
  if (!text) return 0;
  int32_t value;
  // A number is tried first and stored without asking the enum, so a value that has no name is
  // accepted. Other text must be an enumerator name, for which getValue answers 0; otherwise the
  // memory stays untouched.
  if (std::sscanf(text, "%d", &value) != 1) {
    igMetaEnum* metaEnum = getMetaEnum();
    if (!metaEnum || metaEnum->getValue(text, &value) != 0) return 0;
  }
  std::memcpy(memory, &value, 4);
  return static_cast<int>(std::strlen(text));
}

igStringRef igEnumMetaField::toString(void* memory, igDirectory*) {
  igMetaEnum* metaEnum = getMetaEnum();
  if (!metaEnum) return igStringRef();
  int32_t value;
  std::memcpy(&value, memory, 4);
  return metaEnum->getName(value);
}

IG_FIELDS(igEnumArrayMetaField) = {
    IG_FIELD(igIntMetaField, _num).value(1),
};

IG_DEFINE_META(igEnumArrayMetaField, igEnumMetaField, .fields = &igEnumArrayMetaField::_fields,
               .initializer = &igEnumArrayMetaField::createTypeInstance, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
