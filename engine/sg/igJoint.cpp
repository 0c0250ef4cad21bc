#include "engine/sg/igJoint.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathConstants.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/utils/igValueObjects.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igJoint) = {
    IG_FIELD(Math::igMatrix44fMetaField, _inverseOriginalTransform),
    IG_FIELD(igObjectRefMetaField, _blendingMatrix),
};
IG_DEFINE_META(igJoint, igTransform, .fields = &igJoint::_fields, .libraryGuard = &igSgLibraryGuard)

igJoint::igJoint() : _inverseOriginalTransform(Math::kIGIdentityMatrix) {}

}  // namespace Gap::Sg
