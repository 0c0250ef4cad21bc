/*
 * Registers a settings line as two reflected references, _id and _value, both marked constructed,
 * so neither follows the plain reference pattern that would start out null.
 */
#include "engine/core/services/Assignment.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/services/igStringObj.h"

namespace Gap::Core {

IG_FIELDS(Assignment) = {
    IG_FIELD(igObjectRefMetaField, _id).constructed(),
    IG_FIELD(igObjectRefMetaField, _value).constructed(),
};

IG_DEFINE_META(Assignment, igObject, .fields = &Assignment::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
