#include "engine/sg/igProjectiveTextureProcessor.h"

#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igProjectiveTextureProcessor) = {
    IG_FIELD(igObjectRefMetaField, _textureMatrix).transient(),
    IG_FIELD(Math::igVec3fMetaField, _lightPosition),
    IG_FIELD(Math::igVec3fMetaField, _lightDirection).finish(&igYAxisDefault),
    IG_FIELD(igFloatMetaField, _cutOffAngle).value(45.0f),
    IG_FIELD(igFloatMetaField, _zNear).value(1.0f),
    IG_FIELD(igFloatMetaField, _zFar).value(1000.0f),
    IG_FIELD(Math::igVec3fMetaField, _upVector).finish(&igXAxisDefault),
    IG_FIELD(igBoolMetaField, _isPerspective).value(true),
    IG_FIELD(igObjectRefMetaField, _light),
    IG_FIELD(igObjectRefMetaField, _lightMapTexture),
};
IG_DEFINE_META(igProjectiveTextureProcessor, igShaderProcessor, .fields = &igProjectiveTextureProcessor::_fields,
               .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
