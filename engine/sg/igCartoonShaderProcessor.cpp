/*
 * Turns light and eye directions into a texture matrix, so that a vertex normal looks up its shade
 * in a ramp texture. configure() comes first: it picks the light and prepares the ramp. update()
 * then rewrites the matrix inside the same attribute object. `_lightDirection` and `_eyeDirection`
 * keep their last values when there is no light or no usable bound.
 */
#include "engine/sg/igCartoonShaderProcessor.h"

#include <cmath>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/igGfxEnums.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igVolume.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igLightStateSet.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShader2.h"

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

bool igCartoonShaderProcessor::configure(igSimpleShader* shader, Gfx::igCapabilityManager* capabilities) {
  Attrs::igLightAttr* light = igLightStateSet::findEnabledLight(shader);
  // The new light is referenced before the old one is released, because both may be the same
  // object.
  igObject::addRefIfSet(light);
  igObject::releaseIfSet(_light);
  _light = light;
  if (!_cartoonTexture) return false;
  _cartoonTexture->_wrapS = Gfx::IG_GFX_TEXTURE_WRAP_CLAMP;
  _cartoonTexture->_wrapT = Gfx::IG_GFX_TEXTURE_WRAP_CLAMP;
  // A one-byte ramp is luminance on a target that draws with one texture
  // stage, alpha on one with more (without a manager: one stage).
  Gfx::igImage* ramp = _cartoonTexture->getImage(0);
  if (ramp && ramp->_pz == 1 && ramp->canConvert(Gfx::IG_GFX_TEXTURE_FORMAT_A_8)) {
    const int stages = capabilities ? capabilities->getCapability(Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES) : 1;
    // With 2 stages the ramp becomes A_8, with 1 it becomes L_8. The texture's own image changes,
    // so other users of it see the new format.
    ramp->convert(stages != 1 ? Gfx::IG_GFX_TEXTURE_FORMAT_A_8 : Gfx::IG_GFX_TEXTURE_FORMAT_L_8);
  }
  return _cartoonTextureMatrix != nullptr;
}

void igCartoonShaderProcessor::update(igSimpleShader* shader, igTraversal* traversal) {
  if (_light) _lightDirection = _light->_cachedDirection;
  if (!_cartoonTextureMatrix) return;
  Math::igMatrix44f& matrix = _cartoonTextureMatrix->_m;
  Math::igMatrix44f::makeIdentity(matrix);
  const bool drawing = traversal && traversal->isOfType(igCommonTraversal::getClassMeta());

  // s = 0.5 + (N . L) / 2 for an eye-space normal N and the eye-space
  // direction towards the light L.
  Math::igVec3f towardsLight = _lightDirection;
  if (drawing)
    Math::igVec3f::transformVector(towardsLight, _lightDirection, static_cast<igCommonTraversal*>(traversal)->_viewMat);
  // The minus sign turns the light's direction into L. For an eye-space direction (0, 0, -1) the
  // third entry is 0.5, so a normal (0, 0, 1) gets s = 0.5 + 0.5 = 1 and (0, 0, -1) gets s = 0.
  matrix(0, 0) = -towardsLight.x * 0.5f;
  matrix(1, 0) = -towardsLight.y * 0.5f;
  matrix(2, 0) = -towardsLight.z * 0.5f;
  matrix(3, 0) = 0.5f;

  // t follows the direction from the shaded object towards the eye.
  if (shader && shader->_bound) {
    Math::igVec3f center(0.0f, 0.0f, 0.0f);
    Math::igVolume::getCenter(shader->_bound, center);
    const Math::igMatrix44f* modelView =
        drawing ? static_cast<igCommonTraversal*>(traversal)->getCurrentModelViewMatrix() : nullptr;
    Math::igVec3f inEye = center;
    if (modelView) Math::igVec3f::transformPoint(inEye, center, *modelView);
    const float length = std::sqrt(inEye.x * inEye.x + inEye.y * inEye.y + inEye.z * inEye.z);
    // A centre at the eye has no direction, so the last one is kept and nothing is divided by
    // zero. A centre at (0, 0, -5) gives (0, 0, 1).
    if (length > 0.0f) _eyeDirection = Math::igVec3f(-inEye.x / length, -inEye.y / length, -inEye.z / length);
    // Replaces the identity's second column; without a bound, t stays the y of the input.
    matrix(0, 1) = _eyeDirection.x;
    matrix(1, 1) = _eyeDirection.y;
    matrix(2, 1) = _eyeDirection.z;
  }
  matrix(3, 3) = 1.0f;
}

}  // namespace Gap::Sg
