/*
 * Registers a setting's three fields: a new value starts with section -1, belonging to none, and
 * its two string objects are constructed along with it.
 */
#include "engine/core/services/igRegistryValue.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringObj.h"

namespace Gap::Core {

IG_FIELDS(igRegistryValue) = {
    IG_FIELD(igIntMetaField, _section).value(-1),
    IG_FIELD(igObjectRefMetaField, _value).constructed(),
    IG_FIELD(igObjectRefMetaField, _valueName).constructed(),
};

IG_DEFINE_META(igRegistryValue, igObject, .fields = &igRegistryValue::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
