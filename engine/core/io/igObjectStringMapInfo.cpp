/*
 * Registers the info's one reflected field, an object reference to the string map that is marked
 * as constructed; lookup and export stay igInfo's.
 */
#include "engine/core/io/igObjectStringMapInfo.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/core/object/igObjectStringMap.h"

namespace Gap::Core {

IG_FIELDS(igObjectStringMapInfo) = {
    IG_FIELD(igObjectRefMetaField, _objectStringMap).constructed(),
};

IG_DEFINE_META(igObjectStringMapInfo, igInfo, .fields = &igObjectStringMapInfo::_fields,
               .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
