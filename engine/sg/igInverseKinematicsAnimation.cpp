#include "engine/sg/igInverseKinematicsAnimation.h"

#include "engine/attrs/igMatrixFieldDefault.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igInverseKinematicsAnimation) = {
    IG_FIELD(igMemoryRefMetaField, _initialMatrixArray)
        .element<Math::igMatrix44fMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
    IG_FIELD(igMemoryRefMetaField, _solutionMatrixArray)
        .element<Math::igMatrix44fMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true)
        .transient(),
    IG_FIELD(igMemoryRefMetaField, _resultMatrixArray)
        .element<Math::igMatrix44fMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true)
        .transient(),
    IG_FIELD(igMemoryRefMetaField, _skeletonBoneIndexArray)
        .element<igIntMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
    IG_FIELD(igMemoryRefMetaField, _skeletonParentBoneIndexArray)
        .element<igIntMetaField>()
        .destructed()
        .releaseOnCopy(true)
        .releaseOnReset(true),
    IG_FIELD(igObjectRefMetaField, _actor).uncounted(),
    IG_FIELD(igObjectRefMetaField, _recorder),
    IG_FIELD(igIntMetaField, _goalBoneIndex).value(-1),
    IG_FIELD(Math::igMatrix44fMetaField, _goalMatrix).finish(&Attrs::igIdentityMatrixDefault),
    IG_FIELD(Math::igVec3fMetaField, _solverPoleVector).finish(&igZAxisDefault),
    IG_FIELD(igFloatMetaField, _solverTwistValue),
};
IG_DEFINE_META(igInverseKinematicsAnimation, igAnimation, .fields = &igInverseKinematicsAnimation::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igInverseKinematicsAnimation::userResolve() { igAnimation::userResolve(); }

}  // namespace Gap::Sg
