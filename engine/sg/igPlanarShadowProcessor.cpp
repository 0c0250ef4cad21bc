/*
 * Works out, at each update, the matrices that draw a shader's geometry squashed onto a plane as
 * its shadow. configure has to succeed first, since it checks for a matrix attribute to write to
 * and picks the light. update then refreshes the light fields, builds the shadow matrix in world
 * space, moves it to eye space and writes it to whichever matrix attributes are set. The matrix
 * arithmetic is shared with igPlanarShadowShader through its free functions.
 */
#include "engine/sg/igPlanarShadowProcessor.h"

#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igLightStateSet.h"
#include "engine/sg/igPlanarShadowShader.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShader2.h"

namespace Gap::Sg {

using namespace Core;

// Neither matrix attribute is marked constructed, so one has to be supplied before configure can
// succeed.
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

namespace Gap::Sg {

bool igPlanarShadowProcessor::configure(igSimpleShader* shader, Gfx::igCapabilityManager*) {
  if (!_projectionMatrix && !_modelViewMatrix) return false;
  // Finding no light is not a failure: update then works from the stored position, direction and
  // `_isPerspective`.
  igSetCountedRef(_light, igLightStateSet::findEnabledLight(shader));
  return true;
}

void igPlanarShadowProcessor::update(igSimpleShader*, igTraversal* traversal) {
  if (_light) {
    _isPerspective = _light->_lightType == Gfx::IG_GFX_LIGHT_TYPE_POINT;
    _lightPosition = _light->_cachedPosition;
    _lightDirection = _light->_cachedDirection;
  }
  // w = 1 makes the light a place and w = 0 a direction. The direction is negated to point back
  // towards the light: one shining along (0, -1, 0) becomes (0, 1, 0, 0).
  const Math::igVec4f light = _isPerspective
                                  ? Math::igVec4f(_lightPosition.x, _lightPosition.y, _lightPosition.z, 1.0f)
                                  : Math::igVec4f(-_lightDirection.x, -_lightDirection.y, -_lightDirection.z, 0.0f);
  Math::igMatrix44f shadow;
  if (!igMakePlanarShadowMatrix(shadow, _shadowPlane, light)) return;
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  const Math::igMatrix44f eyeShadow = igEyeSpaceShadowMatrix(pass, shadow);
  if (_modelViewMatrix) {
    const auto* top = pass->_attrStack ? static_cast<Attrs::igModelViewMatrixAttr*>(
                                             pass->_attrStack->getPushed(Attrs::igModelViewMatrixAttr::getClassMeta()))
                                       : nullptr;
    Math::igMatrix44f matrix = eyeShadow;
    // With row vectors the left factor applies first, so geometry reaches eye space through its
    // own model view and is flattened there.
    if (top) Math::igMatrix44f::multiply(matrix, top->_m, eyeShadow);
    _modelViewMatrix->setMatrix(matrix);
  }
  if (_projectionMatrix) _projectionMatrix->setMatrix(igShadowTimesProjection(pass, eyeShadow));
}

}  // namespace Gap::Sg
