/*
 * Describes the four version parts to the reflection system as unsigned 16-bit fields of an
 * igObject class, in the same order as the members are declared.
 */
#include "engine/core/services/igDriverVersion.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igMetaObject.h"

namespace Gap::Core {

IG_FIELDS(igDriverVersion) = {
    IG_FIELD(igUnsignedShortMetaField, _v1),
    IG_FIELD(igUnsignedShortMetaField, _v2),
    IG_FIELD(igUnsignedShortMetaField, _v3),
    IG_FIELD(igUnsignedShortMetaField, _v4),
};

IG_DEFINE_META(igDriverVersion, igObject, .fields = &igDriverVersion::_fields, .libraryGuard = &igCoreLibraryGuard)

}  // namespace Gap::Core
