/*
 * Registers the repository class with its location and base type, and supplies the enumeration
 * that describes the base type. The field table stores only the address of
 * getLocationTypeMetaEnum(), so the enumeration is built when that function is first called.
 */
#include "engine/core/services/igPluginRepository.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaEnum.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igPluginRepository) = {
    IG_FIELD(igStringMetaField, _location),
    IG_FIELD(igEnumMetaField, _locationType).finish([](igMetaField* field) {
      // The enum alone: the field keeps no default value.
      static_cast<igEnumMetaField*>(field)->_getMetaEnumFunction = &igPluginRepository::getLocationTypeMetaEnum;
    }),
};

IG_DEFINE_META(igPluginRepository, igNamedObject, .fields = &igPluginRepository::_fields,
               .libraryGuard = &igCoreLibraryGuard)

igMetaEnum* igPluginRepository::getLocationTypeMetaEnum() {
  static igMetaEnum* types = nullptr;
  // Later calls return the object made by the first one. A new LOCATION_TYPE value also needs a
  // row below to be known by name.
  if (!types) {
    const igMetaEnumRow rows[] = {
        IG_ENUMERATOR(ABSOLUTE_BASE),
        IG_ENUMERATOR(CORVANE_BASE),
        IG_ENUMERATOR(APPLICATION_BASE),
    };
    types = igMetaEnum::create("LOCATION_TYPE", rows);
  }
  return types;
}

}  // namespace Gap::Core
