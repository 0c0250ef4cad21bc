#include "engine/sg/igPSPEnvironmentMapShader.h"

#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureFunctionAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igSgLibrary.h"

namespace Gap::Sg {

using namespace Core;

namespace {

void setupPSPEnvironmentMapShaderClass() {
  igPSPEnvironmentMapShader::_Meta->_writeProxy = &igEnvironmentMapShader2::getClassMeta;
}

}  // namespace

IG_FIELDS(igPSPEnvironmentMapShader) = {
    IG_FIELD(igObjectRefMetaField, _envMapBlendFunc).transient(),
    IG_FIELD(igUnsignedCharMetaField, _reflectionScale).value(255).transient(),
    IG_FIELD(igObjectRefMetaField, _scaleTexture).transient(),
    IG_FIELD(igObjectRefMetaField, _scaleTextureBind).transient(),
    IG_FIELD(igObjectRefMetaField, _scaleTextureFunc).transient(),
};
IG_DEFINE_META(igPSPEnvironmentMapShader, igEnvironmentMapShader2, .fields = &igPSPEnvironmentMapShader::_fields,
               .fieldSetup = &setupPSPEnvironmentMapShaderClass, .libraryGuard = &igSgLibraryGuard)

}  // namespace Gap::Sg
