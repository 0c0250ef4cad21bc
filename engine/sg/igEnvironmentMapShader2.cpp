#include "engine/sg/igEnvironmentMapShader2.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureCubeAttr.h"
#include "engine/attrs/igTextureFunctionAttrs.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igPSPEnvironmentMapShader.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igTraversal.h"

namespace Gap::Sg {

using namespace Core;

namespace {

void setupEnvironmentMapShader2Class() {
  igEnvironmentMapShader2::_Meta->_abstractProxy = &igProxyTo<igPSPEnvironmentMapShader>;
}

}  // namespace

IG_FIELDS(igEnvironmentMapShader2) = {
    IG_FIELD(igObjectRefMetaField, _envMapTexture),
    IG_FIELD(igObjectRefMetaField, _diffuseTextureBind),
    IG_FIELD(igIntMetaField, _diffuseTextureCoordIndex),
    IG_FIELD(igFloatMetaField, _reflectionAmount).value(1.0f),
    IG_FIELD(igBoolMetaField, _isTransparent),
    IG_FIELD(igObjectRefMetaField, _glossMapTexture),
    IG_FIELD(igIntMetaField, _glossTextureCoordIndex),
    IG_FIELD(igBoolMetaField, _configured).transient(),
    IG_FIELD(igObjectRefMetaField, _attrPushLists).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _attrPopLists).constructed().transient(),
    IG_FIELD(igBoolMetaField, _useRenderPackage).transient(),
    IG_FIELD(igBoolMetaField, _discardUnusedImages).transient(),
    IG_FIELD(igObjectRefMetaField, _envMapTextureBind).transient(),
    IG_FIELD(igObjectRefMetaField, _envMapCoordSource).transient(),
    IG_FIELD(igObjectRefMetaField, _envMapTextureFunc).transient(),
    IG_FIELD(igObjectRefMetaField, _diffuseCoordSource).transient(),
    IG_FIELD(igObjectRefMetaField, _diffuseTextureFunc).transient(),
    IG_FIELD(igObjectRefMetaField, _diffuseBlendState).transient(),
    IG_FIELD(igObjectRefMetaField, _glossMapTextureBind).transient(),
    IG_FIELD(igObjectRefMetaField, _glossMapCoordSource).transient(),
    IG_FIELD(igObjectRefMetaField, _glossMapTextureFunc).transient(),
};
IG_DEFINE_META(igEnvironmentMapShader2, igGroup, .abstract = true, .fields = &igEnvironmentMapShader2::_fields,
               .fieldSetup = &setupEnvironmentMapShader2Class, .libraryGuard = &igSgLibraryGuard)

IG_DEFINE_SG_OBJECT_LIST(igEnvironmentMapShader2List, igObjectList, igEnvironmentMapShader2)

void igEnvironmentMapShader2::setEnvMapTexture(Attrs::igTextureCubeAttr* texture) {
  igSetCountedRef(_envMapTexture, texture);
  _configured = false;
}

void igEnvironmentMapShader2::setDiffuseTextureBind(Attrs::igTextureBindAttr* bind) {
  igSetCountedRef(_diffuseTextureBind, bind);
  _configured = false;
}

void igEnvironmentMapShader2::setDiffuseTextureCoordIndex(int index) {
  _diffuseTextureCoordIndex = index;
  _configured = false;
}

void igEnvironmentMapShader2::setGlossMapTexture(Attrs::igTextureAttr* texture) {
  igSetCountedRef(_glossMapTexture, texture);
  _configured = false;
}

void igEnvironmentMapShader2::setGlossTextureCoordIndex(int index) {
  _glossTextureCoordIndex = index;
  _configured = false;
}

void igEnvironmentMapShader2::setReflectionAmount(float amount) {
  _reflectionAmount = amount;
  _configured = false;
}

void igEnvironmentMapShader2::setIsTransparent(bool on) {
  _isTransparent = on;
  _configured = false;
}

void igEnvironmentMapShader2::apply(igTraversal* traversal) { igTraversal::traverseChildren(traversal, this); }

}  // namespace Gap::Sg
