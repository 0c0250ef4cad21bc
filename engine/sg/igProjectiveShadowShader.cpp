#include "engine/sg/igProjectiveShadowShader.h"

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/attrs/igCopyRenderDestinationAttr.h"
#include "engine/attrs/igGeometryAttr.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igRenderDestinationAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTextureUnloadAttr.h"
#include "engine/attrs/igVectorFieldDefaults.h"
#include "engine/attrs/igViewportAttr.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igTraversal.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The light above the origin, shining down.
void lightAboveDefault(igMetaField* field) { Attrs::igSetVec3fDefault(field, 0.0f, 4.0f, 0.0f); }
void lightDownDefault(igMetaField* field) { Attrs::igSetVec3fDefault(field, 0.0f, -1.0f, 0.0f); }

}  // namespace

IG_FIELDS(igProjectiveShadowShader) = {
    IG_FIELD(Math::igVec3fMetaField, _lightPos).finish(&lightAboveDefault),
    IG_FIELD(Math::igVec3fMetaField, _lightDir).finish(&lightDownDefault),
    IG_FIELD(igFloatMetaField, _cutoff).value(30.0f),
    IG_FIELD(igObjectRefMetaField, _shadowCasters).constructed(),
    IG_FIELD(igObjectRefMetaField, _shadowReceivers),
    IG_FIELD(igFloatMetaField, _shadowFactor).value(0.3f),
    IG_FIELD(igIntMetaField, _shadowTexW).value(128),
    IG_FIELD(igIntMetaField, _shadowTexH).value(128),
    IG_FIELD(igFloatMetaField, _shadowLightness).value(0.5f),
    IG_FIELD(igObjectRefMetaField, _viewToProjectedLightTextureMatrixpAttrList).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _lightMVMAttr).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _lightProjAttr).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _blurMVMAttr).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _blurProjAttr).constructed().transient(),
    IG_FIELD(igIntMetaField, _inited).transient(),
    IG_FIELD(igObjectRefMetaField, _quadsGeom).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _unused).transient(),
    IG_FIELD(igObjectRefMetaField, _shadowColor).constructed().transient(),
    IG_FIELD(igBoolMetaField, _blurState).value(true),
    IG_FIELD(igFloatMetaField, _zNear).value(0.1f),
    IG_FIELD(igFloatMetaField, _zFar).value(1000.0f),
    IG_FIELD(Math::igVec3fMetaField, _upVector).finish(&igXAxisDefault),
    IG_FIELD(igObjectRefMetaField, _viewToProjectedLightTextureMatrix).constructed().transient(),
    IG_FIELD(igBoolMetaField, _drawReceiver).value(true),
    IG_FIELD(igBoolMetaField, _updateShadowMap).value(true),
    IG_FIELD(igObjectRefMetaField, _pShadowTexRD).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pSetShadowTexRD).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pShadowTex).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pShadowTexBind).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pBlurTexRD).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pSetBlurTexRD).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pBlurTex).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _pBlurTexBind).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _shadowCopyBack).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _shadowCopyBackImage).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _shadowViewport).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _shadowInnerViewport).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _light),
    IG_FIELD(igObjectRefMetaField, _pShadowTexBind1).constructed().transient(),
    IG_FIELD(igBoolMetaField, _useOrthographic),
    IG_FIELD(igFloatMetaField, _top).value(5.0f),
    IG_FIELD(igFloatMetaField, _bottom).value(-5.0f),
    IG_FIELD(igFloatMetaField, _right).value(5.0f),
    IG_FIELD(igFloatMetaField, _left).value(-5.0f),
    IG_FIELD(igObjectRefMetaField, _unloadShadowTexRD).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _unloadBlurTexRD).constructed().transient(),
    IG_FIELD(igBoolMetaField, _releaseRenderDestinationAfterDraw),
    IG_FIELD(igBoolMetaField, _useShadowFactor).value(true).transient(),
};
IG_DEFINE_META(igProjectiveShadowShader, igGroup, .fields = &igProjectiveShadowShader::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igProjectiveShadowShader::draw(igTraversal* traversal) { igTraversal::traverseChildren(traversal, this); }

}  // namespace Gap::Sg
