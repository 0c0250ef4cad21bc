/*
 * Builds the passes that draw a surface and add an environment reflection to it, optionally
 * weighted by a gloss map or a constant scale. configure() drops the old attributes, makes the
 * shared and the shader's own ones, and then picks one of four pass builders by gloss map,
 * settings, scale and texture stage count. The builders fill a push and a pop list per pass, and
 * state that carries over from one pass to the next appears in the pop list of a later pass.
 * Attributes common to all instances live in one file-level set. setReflectionAmount() rewrites a
 * single texel where it can and otherwise marks the shader unconfigured.
 */
#include "engine/sg/igPSPEnvironmentMapShader.h"

#include <cmath>
#include <initializer_list>

#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igColorMaskAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureCubeAttr.h"
#include "engine/attrs/igTextureFunctionAttrs.h"
#include "engine/attrs/igTextureMatrixAttrs.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/gfx/igCapabilityManagers.h"
#include "engine/gfx/image/igImage.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgSettings.h"
#include "engine/sg/igShaderSharedAttrs.h"
#include "engine/sg/igSphereImage.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The attributes are made through `holder` and let go by its release(). The whole struct is reset
// after that, so that no pointer outlives its attribute.
struct PSPEnvMapShared {
  igShaderSharedAttrs holder;
  Attrs::igTextureStateAttr* textureOff = nullptr;
  Attrs::igTextureStateAttr* textureOn1 = nullptr;
  Attrs::igLightingStateAttr* lightingOff = nullptr;
  Attrs::igColorMaskAttr* alphaOnly = nullptr;
  // Made with the set; no pass uses it.
  Attrs::igTextureMatrixStateAttr* textureMatrixOn = nullptr;
};

PSPEnvMapShared pspEnvMapShared;

// Appends the attributes that are set.
void appendAttrs(Attrs::igAttrList* list, std::initializer_list<Attrs::igAttr*> attrs) {
  // Passes may name optional attributes, such as the diffuse ones, without testing them first; the
  // order in the braces is the order in the list.
  for (Attrs::igAttr* attr : attrs)
    if (attr) list->append(attr);
}

// Stores the address of the parent's getClassMeta, not its result, so the parent's meta is not
// fetched at this point.
void setupPSPEnvironmentMapShaderClass() {
  igPSPEnvironmentMapShader::_Meta->_writeProxy = &igEnvironmentMapShader2::getClassMeta;
}

}  // namespace

// All transient: createAttrs() makes them anew from the reflection amount. A scale of 255 stands
// for full reflection, for which no scale texture is made.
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

namespace Gap::Sg {

// Maps an amount of 0 to 1 onto 0 to 255: 0.5 gives 127.9995, cut to 127, and 1.0 gives 255.
// Amounts outside that range wrap instead of being clamped.
uint8_t igPSPEnvironmentMapShader::reflectionScaleOf(float amount) {
  const double scaled = std::trunc(255.999 * static_cast<double>(amount));
  // Beyond 64 bits (or not a number) no low byte is meaningful: 0.
  if (!(std::fabs(scaled) < 9.0e18)) return 0;
  // Going through a 64-bit integer keeps the conversion defined for negative and large values
  // before the low byte is taken: 1.5 gives 383, which becomes 127.
  return static_cast<uint8_t>(static_cast<int64_t>(scaled) & 0xFF);
}

void igPSPEnvironmentMapShader::userRelease() {
  // The released instance is no longer counted.
  if (getClassMeta()->getInstanceCount(true) == 0) {
    // The release has to come first, since the assignment below replaces the holder together with
    // the pointers.
    pspEnvMapShared.holder.release();
    pspEnvMapShared = {};
  }
  igEnvironmentMapShader2::userRelease();
}

// A change from 0.5 to 0.25 takes the scale from 127 to 63 and needs just a new texel. Coming from
// 255 there is no scale texture and the passes were built without one, so the shader has to be
// configured again.
void igPSPEnvironmentMapShader::setReflectionAmount(float amount) {
  const uint8_t previous = _reflectionScale;
  _reflectionAmount = amount;
  _reflectionScale = reflectionScaleOf(amount);
  if (_configured && previous != 255 && _scaleTexture)
    refreshScaleImage();
  else
    _configured = false;
}

void igPSPEnvironmentMapShader::refreshScaleImage() {
  if (!_scaleTexture) return;
  Gfx::igImage* image = _scaleTexture->getImage(0);
  if (!image) return;
  // One pixel of an 8-bit format is one byte, so the scale itself serves as the image data.
  const unsigned char texel = _reflectionScale;
  image->setImageFromMemory(&texel, Gfx::IG_GFX_TEXTURE_FORMAT_L_8, 1, 1);
  // Follows the image change, because resources made from the previous texel are out of date.
  _scaleTexture->releaseResources();
}

// Does no work per traversal and does not call the parent's update(): the reflection coordinates
// come from the source mode chosen in createAttrs() or configure().
void igPSPEnvironmentMapShader::update(igTraversal*) {}

void igPSPEnvironmentMapShader::createSharedAttrs() {
  igEnvironmentMapShader2::createSharedAttrs();
  PSPEnvMapShared& s = pspEnvMapShared;
  // The set is made once and serves all instances; later calls stop here until it has been
  // released.
  if (s.holder.made()) return;
  s.textureOff = s.holder.makeState<Attrs::igTextureStateAttr>(false);
  s.textureOn1 = s.holder.makeState<Attrs::igTextureStateAttr>(true, 1);
  s.lightingOff = s.holder.makeState<Attrs::igLightingStateAttr>(false);
  s.alphaOnly = s.holder.make<Attrs::igColorMaskAttr>();
  // Just alpha is written, so the gloss pass leaves the frame's colours as they are.
  s.alphaOnly->setMask(false, false, false, true);
  s.textureMatrixOn = s.holder.makeState<Attrs::igTextureMatrixStateAttr>(true);
  s.holder.markMade();
}

// Drops the set whatever the instance count, unlike userRelease(). The reset holder lets the next
// createSharedAttrs() make it again.
void igPSPEnvironmentMapShader::releaseSharedAttrs() {
  pspEnvMapShared.holder.release();
  pspEnvMapShared = {};
  igEnvironmentMapShader2::releaseSharedAttrs();
}

void igPSPEnvironmentMapShader::createAttrs() {
  igEnvironmentMapShader2::createAttrs();
  if (_envMapTexture) {
    _envMapTexture->_applyType = Attrs::igTextureCubeAttr::SPHERE_MAP;
    // The sphere image is built only when image 0 is missing. The cube images are given up only
    // after that build has succeeded, and only if unused images are to be discarded.
    if (!_envMapTexture->getImage(0) && igBuildSphereImage(_envMapTexture) && _discardUnusedImages)
      _envMapTexture->releaseImages(Attrs::igTextureCubeAttr::CUBE_MAP);
  }
  _envMapCoordSource->setMode(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_REFLECTION_VEC);
  igMemoryPool* pool = getMemoryPool();
  igClearCountedRef(_envMapBlendFunc);
  _envMapBlendFunc = Attrs::igBlendFunctionAttr::instantiateFromPool(pool);
  // ONE, ONE adds the reflection to the frame; buildThreePassGlossPasses() later changes the
  // source factor.
  _envMapBlendFunc->setSrc(Gfx::IG_GFX_BLENDING_FUNCTION_ONE);
  _envMapBlendFunc->setDst(Gfx::IG_GFX_BLENDING_FUNCTION_ONE);
  // Computed again here because releaseAttrs() has set the scale back to 255.
  _reflectionScale = reflectionScaleOf(_reflectionAmount);
  if (_reflectionScale == 255) return;
  Gfx::igImage* image = Gfx::igImage::instantiateFromPool(pool);
  image->setName("envMapShaderScaleImage");
  igClearCountedRef(_scaleTexture);
  _scaleTexture = Attrs::igTextureAttr::instantiateFromPool(pool);
  _scaleTexture->setImage(image, 0);
  // Drops the local reference; refreshScaleImage() reaches the image through the texture.
  image->release();
  _scaleTexture->setMagFilter(Gfx::IG_GFX_TEXTURE_FILTER_NEAREST);
  _scaleTexture->setMinFilter(Gfx::IG_GFX_TEXTURE_FILTER_NEAREST);
  _scaleTexture->setWrapS(Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  _scaleTexture->setWrapT(Gfx::IG_GFX_TEXTURE_WRAP_CLAMP);
  igClearCountedRef(_scaleTextureBind);
  _scaleTextureBind = Attrs::igTextureBindAttr::instantiateFromPool(pool);
  _scaleTextureBind->setTexture(_scaleTexture);
  _scaleTextureBind->setUnitID(0);
  igClearCountedRef(_scaleTextureFunc);
  _scaleTextureFunc = Attrs::igTextureFunctionAttr::instantiateFromPool(pool);
  _scaleTextureFunc->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_REPLACE;
  _scaleTextureFunc->setUnitID(0);
  // Writes the first texel; until here the image has a name but no pixels.
  refreshScaleImage();
}

void igPSPEnvironmentMapShader::releaseAttrs() {
  igEnvironmentMapShader2::releaseAttrs();
  igClearCountedRef(_envMapBlendFunc);
  igClearCountedRef(_scaleTexture);
  igClearCountedRef(_scaleTextureBind);
  igClearCountedRef(_scaleTextureFunc);
  // Matches the cleared scale texture: a following setReflectionAmount() sees 255 and asks for a
  // new configuration instead of refreshing a texture that is gone.
  _reflectionScale = 255;
}

void igPSPEnvironmentMapShader::configure(Gfx::igCapabilityManager* capabilities) {
  releaseAttrs();
  // Set before the test for a texture, so a shader without an environment map counts as configured
  // although no passes are built.
  _configured = true;
  if (!_envMapTexture) return;
  createSharedAttrs();
  createAttrs();
  bool reflectionVector = true;
  igReadSgSetting("useReflectionVectorTexcoordSource", reflectionVector, false);
  if (!reflectionVector) _envMapCoordSource->setMode(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP);
  // Without a capability manager one texture stage is assumed, which rules out the builders that
  // need unit 1.
  const int stages = capabilities ? capabilities->getCapability(Gfx::IG_GFX_CAPABILITY_MAX_TEXTURE_STAGES) : 1;
  const bool twoStages = stages > 1;
  if (_glossMapTexture) {
    bool threePass = false;
    igReadSgSetting("use3PassGlossMap", threePass, false);
    // Tested before the stage count, since the three-pass way keeps the reflection on its usual
    // unit and does not need a second one.
    if (threePass)
      buildThreePassGlossPasses();
    else if (twoStages)
      buildTwoStageGlossPasses();
    else
      buildSingleStagePasses();
  } else if (_reflectionScale != 255 && twoStages) {
    // The scale needs two stages, one for its texel and one for the reflection. The single-stage
    // passes leave it out.
    buildScaledPasses();
  } else {
    buildSingleStagePasses();
  }
}

void igPSPEnvironmentMapShader::buildSingleStagePasses() {
  const PSPEnvMapShared& p = pspEnvMapShared;
  Attrs::igAttr* textureOn = sharedTextureOn();
  Attrs::igAttrList* push = nullptr;
  Attrs::igAttrList* pop = nullptr;
  // An opaque surface without a diffuse texture needs no blending: one pass draws the environment
  // map with its function as it stands.
  if (!_diffuseTextureBind && !_isTransparent) {
    addPass(push, pop);
    appendAttrs(push, {_envMapCoordSource, textureOn, _envMapTextureBind, _envMapTextureFunc});
    pop->appendList(push);
    return;
  }
  _useRenderPackage = true;
  _envMapTextureFunc->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_REPLACE;
  // A transparent surface without a diffuse texture is first drawn untextured, then the reflection
  // is added over it with lighting off.
  if (!_diffuseTextureBind) {
    addPass(push, pop);
    appendAttrs(push, {p.textureOff});
    pop->appendList(push);
    addPass(push, pop);
    appendAttrs(push, {_envMapBlendFunc, sharedBlendOn(), p.lightingOff, _envMapCoordSource, textureOn,
                       _envMapTextureBind, _envMapTextureFunc});
    pop->appendList(push);
    return;
  }
  addDiffusePass(kCoordinatesLast);
  addPass(push, pop);
  appendAttrs(push, {_envMapBlendFunc, sharedBlendOn(), _envMapTextureBind, _envMapTextureFunc, _envMapCoordSource});
  // The diffuse pass switched texturing on and did not list it for popping, so it is popped here,
  // after the last pass that uses it.
  appendAttrs(pop, {textureOn});
  pop->appendList(push);
}

// Adds a pass even without a diffuse texture; its lists then get nothing here. `coordinates`
// decides where the coordinate source stands in the push list and whether this pass pops it.
void igPSPEnvironmentMapShader::addDiffusePass(DiffuseCoordinates coordinates) {
  Attrs::igAttrList* push = nullptr;
  Attrs::igAttrList* pop = nullptr;
  addPass(push, pop);
  if (!_diffuseTextureBind) return;
  Attrs::igAttr* textureOn = sharedTextureOn();
  if (coordinates == kCoordinatesLast) {
    appendAttrs(push, {textureOn, _diffuseTextureBind, _diffuseTextureFunc, _diffuseBlendState, _diffuseCoordSource});
    appendAttrs(pop, {_diffuseTextureBind, _diffuseTextureFunc, _diffuseBlendState, _diffuseCoordSource});
    return;
  }
  appendAttrs(push, {textureOn, _diffuseCoordSource, _diffuseTextureBind, _diffuseTextureFunc, _diffuseBlendState});
  // With kCoordinatesFirstAndKept the coordinate source is left for a later pass to pop, as
  // buildScaledPasses() does.
  if (coordinates == kCoordinatesFirstAndPopped) appendAttrs(pop, {_diffuseCoordSource});
  appendAttrs(pop, {_diffuseTextureBind, _diffuseTextureFunc, _diffuseBlendState});
}

// Frees unit 0 for the scale texel or the gloss map, which the reflection on unit 1 then
// modulates.
void igPSPEnvironmentMapShader::moveReflectionToUnit1() {
  _envMapTextureBind->setUnitID(1);
  _envMapTextureFunc->setUnitID(1);
  _envMapCoordSource->setUnitID(1);
  _envMapTextureFunc->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA;
}

// The scale texel on unit 0 dims the reflection on unit 1 before it is added to the frame: an
// amount of 0.5 gives the texel 127, so about 127/255 of the reflection is added.
void igPSPEnvironmentMapShader::buildScaledPasses() {
  _useRenderPackage = true;
  moveReflectionToUnit1();
  Attrs::igAttr* textureOn = sharedTextureOn();
  Attrs::igAttrList* push = nullptr;
  Attrs::igAttrList* pop = nullptr;
  addDiffusePass(kCoordinatesFirstAndKept);
  addPass(push, pop);
  // With a diffuse texture, texturing and the coordinate source are still set from the first pass,
  // so they are popped here without being pushed again.
  if (_diffuseTextureBind)
    appendAttrs(pop, {textureOn, _diffuseCoordSource});
  else {
    appendAttrs(push, {textureOn});
    appendAttrs(pop, {textureOn});
  }
  const std::initializer_list<Attrs::igAttr*> reflection = {
      _envMapBlendFunc,           sharedBlendOn(),    pspEnvMapShared.lightingOff, _scaleTextureBind, _scaleTextureFunc,
      pspEnvMapShared.textureOn1, _envMapTextureBind, _envMapTextureFunc,          _envMapCoordSource};
  appendAttrs(push, reflection);
  appendAttrs(pop, reflection);
}

// The gloss map takes the place that the scale texture has in buildScaledPasses(), so the
// reflection varies over the surface and the constant scale is not applied.
void igPSPEnvironmentMapShader::buildTwoStageGlossPasses() {
  _useRenderPackage = true;
  moveReflectionToUnit1();
  Attrs::igAttr* textureOn = sharedTextureOn();
  Attrs::igAttrList* push = nullptr;
  Attrs::igAttrList* pop = nullptr;
  addDiffusePass(kCoordinatesFirstAndPopped);
  addPass(push, pop);
  // With a diffuse texture the first pass has already switched texturing on; either way it is
  // popped below.
  if (!_diffuseTextureBind) appendAttrs(push, {textureOn});
  appendAttrs(pop, {textureOn});
  const std::initializer_list<Attrs::igAttr*> gloss = {
      _glossMapCoordSource,        _envMapBlendFunc,     sharedBlendOn(),      sharedAlphaTestOff(),
      pspEnvMapShared.lightingOff, _glossMapTextureBind, _glossMapTextureFunc, pspEnvMapShared.textureOn1,
      _envMapTextureBind,          _envMapTextureFunc,   _envMapCoordSource};
  appendAttrs(push, gloss);
  appendAttrs(pop, gloss);
}

// Draws the surface, then the gloss map into the frame's alpha, then the reflection weighted by
// that alpha. The order is fixed, since the last pass reads what the second has written.
void igPSPEnvironmentMapShader::buildThreePassGlossPasses() {
  _useRenderPackage = true;
  Attrs::igAttr* textureOn = sharedTextureOn();
  Attrs::igAttrList* push = nullptr;
  Attrs::igAttrList* pop = nullptr;
  addDiffusePass(kCoordinatesLast);
  // The gloss map goes into the frame's alpha only.
  _envMapTextureFunc->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_REPLACE;
  addPass(push, pop);
  if (!_diffuseTextureBind) appendAttrs(push, {textureOn});
  appendAttrs(push, {_envMapTextureFunc, sharedBlendOff(), _glossMapCoordSource, _glossMapTextureBind,
                     pspEnvMapShared.alphaOnly, sharedAlphaTestOff()});
  // The texture function and the texturing state are missing from this pop list because the
  // reflection pass still uses them; its own pop list names both.
  appendAttrs(pop, {sharedBlendOff(), _glossMapCoordSource, _glossMapTextureBind, pspEnvMapShared.alphaOnly,
                    sharedAlphaTestOff()});
  // The reflection, weighted by the destination alpha.
  _envMapBlendFunc->setSrc(Gfx::IG_GFX_BLENDING_FUNCTION_DESTINATION_ALPHA);
  // The destination factor stays ONE, so the frame's colour is kept: where the gloss pass left an
  // alpha of 0.25, a quarter of the reflection is added.
  addPass(push, pop);
  appendAttrs(push, {sharedBlendOn(), _envMapBlendFunc, _envMapCoordSource, _envMapTextureBind});
  appendAttrs(
      pop, {textureOn, _envMapTextureFunc, sharedBlendOn(), _envMapBlendFunc, _envMapCoordSource, _envMapTextureBind});
}

}  // namespace Gap::Sg
