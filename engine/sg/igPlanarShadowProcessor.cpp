#include "engine/sg/igPlanarShadowProcessor.h"

#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igPlanarShadowProcessor) = {
    IG_FIELD(igObjectRefMetaField, _modelViewMatrix).transient(),
    IG_FIELD(igObjectRefMetaField, _projectionMatrix).transient(),
    IG_FIELD(Math::igVec4fMetaField, _shadowPlane).finish(&igGroundPlaneDefault),
    IG_FIELD(Math::igVec3fMetaField, _lightPosition),
    IG_FIELD(Math::igVec3fMetaField, _lightDirection).finish(&igYAxisDefault),
    IG_FIELD(igBoolMetaField, _isPerspective).value(true),
    IG_FIELD(igObjectRefMetaField, _light),
};
IG_DEFINE_META(igPlanarShadowProcessor, igShaderProcessor, .fields = &igPlanarShadowProcessor::_fields,
               .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
