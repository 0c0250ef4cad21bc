/*
 * Throws a light map onto geometry by deriving a texture matrix from a light's position, direction
 * and cutoff. configure checks the matrix and the map, brings the image to a one-channel format
 * and picks the light. update copies that light's cached values into the processor's own fields
 * and builds the matrix from those fields alone, so without a light their stored or default values
 * drive the projection.
 */
#include "engine/sg/igProjectiveTextureProcessor.h"

#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/image/igImage.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igLightProjection.h"
#include "engine/sg/igLightStateSet.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShader2.h"
#include "engine/sg/igShaderData.h"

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

namespace Gap::Sg {

bool igProjectiveTextureProcessor::configure(igSimpleShader* shader, Gfx::igCapabilityManager*) {
  if (!_textureMatrix || !_lightMapTexture) return false;
  _lightMapTexture->setWrapS(Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  _lightMapTexture->setWrapT(Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  Gfx::igImage* image = _lightMapTexture->getImage(0);
  // Depth and convertibility are tested before the conversion, so an image of, say, 24 bits a
  // pixel is turned away with its format untouched.
  if (!image || image->getBitsPerPixel() != 8 || !image->canConvert(Gfx::IG_GFX_TEXTURE_FORMAT_A_8)) return false;
  // A null shader or null shader data counts as 0 passes, which leaves the image as A_8.
  const int passes = shader && shader->_shaderData ? shader->_shaderData->getPassCount() : 0;
  if (!image->convert(Gfx::IG_GFX_TEXTURE_FORMAT_A_8)) return false;
  // One pass shows the map as luminance: the one byte a pixel stays as it
  // is, only read as L_8.
  if (passes == 1) image->setFormat(Gfx::IG_GFX_TEXTURE_FORMAT_L_8);
  igSetCountedRef(_light, igLightStateSet::findEnabledLight(shader));
  return true;
}

void igProjectiveTextureProcessor::update(igSimpleShader*, igTraversal* traversal) {
  if (_light) {
    _lightDirection = _light->_cachedDirection;
    _lightPosition = _light->_cachedPosition;
    _cutOffAngle = _light->_cutoff;
  }
  if (!_textureMatrix) return;
  Math::igMatrix44f view;
  Math::igMatrix44f projection;
  igMakeLightView(view, _lightPosition, _lightDirection, _upVector);
  // The angle is half the opening, so the default of 45 gives a cone 90 degrees wide.
  igMakeLightCone(projection, _cutOffAngle, _zNear, _zFar);
  Math::igMatrix44f matrix;
  // The inverse view matrix takes eye-space positions back to the world, where the light's view
  // and projection apply. It follows the camera, so a matrix from an earlier frame would make the
  // projection slide as the camera moves.
  igMakeLightTextureMatrix(matrix, static_cast<igCommonTraversal*>(traversal)->_viewMatInv, view, projection);
  _textureMatrix->setMatrix(matrix);
}

}  // namespace Gap::Sg
