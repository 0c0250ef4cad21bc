#include "engine/sg/igInverseKinematicsSource.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igInverseKinematicsSource) = {
    IG_FIELD(igObjectRefMetaField, _inverseKinematicsAnimation).uncounted(),
    IG_FIELD(igUnsignedIntMetaField, _boneIndex),
    IG_FIELD(igBoolMetaField, _evaluated).transient(),
};
IG_DEFINE_META(igInverseKinematicsSource, igTransformSource, .fields = &igInverseKinematicsSource::_fields,
               .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
