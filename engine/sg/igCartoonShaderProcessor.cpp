#include "engine/sg/igCartoonShaderProcessor.h"

#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

IG_FIELDS(igCartoonShaderProcessor) = {
    IG_FIELD(igObjectRefMetaField, _cartoonTextureMatrix),
    IG_FIELD(igObjectRefMetaField, _cartoonTexture),
    IG_FIELD(Math::igVec3fMetaField, _lightDirection).finish(&igZAxisDefault),
    IG_FIELD(igObjectRefMetaField, _light),
    IG_FIELD(Math::igVec3fMetaField, _eyeDirection).finish(&igZAxisDefault),
};
IG_DEFINE_META(igCartoonShaderProcessor, igShaderProcessor, .fields = &igCartoonShaderProcessor::_fields,
               .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
