#include "engine/sg/igTransformRecorder.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igTransformRecorder) = {
    IG_FIELD(Math::igMatrix44fMetaField, _m),
    IG_FIELD(Math::igMatrix44fMetaField, _mvm),
};
IG_DEFINE_META(igTransformRecorder, igGroup, .fields = &igTransformRecorder::_fields, .libraryGuard = &igSgLibraryGuard)

void igTransformRecorder::record(igTraversal*) {}

void igTransformRecorder::getMatrix(Math::igMatrix44f& out) { out = _m; }

void igTransformRecorder::getModelViewMatrix(Math::igMatrix44f& out) { out = _mvm; }

}  // namespace Gap::Sg
