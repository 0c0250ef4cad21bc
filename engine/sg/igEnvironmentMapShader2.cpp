/*
 * Draws a group's children under an environment map, once per pass, with each pass a pair of
 * attribute lists pushed before the children and popped after them. Setters only store their value
 * and clear `_configured`; the next apply then runs configure, which drops the old attributes,
 * makes new ones and assembles the passes. On and off states common to all shaders sit in one
 * program-wide record, made by the first configure and released with the last instance.
 */
#include "engine/sg/igEnvironmentMapShader2.h"

#include "engine/attrs/igAlphaStateAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igTextureAttr.h"
#include "engine/attrs/igTextureBindAttr.h"
#include "engine/attrs/igTextureCubeAttr.h"
#include "engine/attrs/igTextureFunctionAttrs.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igCommonTraversalDrawing.h"
#include "engine/sg/igCountedRef.h"
#include "engine/sg/igPSPEnvironmentMapShader.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igSgLists.h"
#include "engine/sg/igSgSettings.h"
#include "engine/sg/igShaderSharedAttrs.h"
#include "engine/sg/igSorter.h"
#include "engine/sg/igSphereImage.h"
#include "engine/sg/igTraversal.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The four pointers are shortcuts to attributes made through `holder`, so they have to be reset
// whenever it releases them.
struct EnvMapShared {
  igShaderSharedAttrs holder;
  Attrs::igTextureStateAttr* textureOn = nullptr;
  Attrs::igBlendStateAttr* blendOn = nullptr;
  Attrs::igBlendStateAttr* blendOff = nullptr;
  Attrs::igAlphaStateAttr* alphaTestOff = nullptr;
};

EnvMapShared envMapShared;

// A new attribute of class T in the shader's pool, held by the field.
template <class T>
T* makeAttr(T*& field, igMemoryPool* pool) {
  // Clearing first drops the field's reference to the previous attribute. The new one is stored
  // without adding a reference, because the field takes over the one it was created with.
  igClearCountedRef(field);
  field = T::instantiateFromPool(pool);
  return field;
}

void setupEnvironmentMapShader2Class() {
  // The class is abstract, so its meta names igPSPEnvironmentMapShader as the class to use in its
  // place.
  igEnvironmentMapShader2::_Meta->_abstractProxy = &igProxyTo<igPSPEnvironmentMapShader>;
}

}  // namespace

// The attributes marked transient are derived data: configure rebuilds them from the stored
// textures, coordinate indices and transparency flag.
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

void igEnvironmentMapShader2::userRelease() {
  // The pass lists are emptied before the group's own release, so they let go of their attributes
  // first.
  if (_attrPushLists) _attrPushLists->clear();
  if (_attrPopLists) _attrPopLists->clear();
  // The released instance is no longer counted.
  if (getClassMeta()->getInstanceCount(true) == 0) igEnvironmentMapShader2::releaseSharedAttrs();
  igGroup::userRelease();
}

bool igEnvironmentMapShader2::canApplyTransform() { return false; }

void igEnvironmentMapShader2::releaseResources() {
  igGroup::releaseResources();
  // Makes the next apply rebuild the attributes and passes.
  _configured = false;
}

void igEnvironmentMapShader2::setEnvMapTexture(Attrs::igTextureCubeAttr* texture) {
  igSetCountedRef(_envMapTexture, texture);
  if (texture) {
    // The apply type stays unset until configure marks the texture as a sphere map.
    texture->_applyType = Attrs::igTextureCubeAttr::NOT_SET;
    // Image 0 is built only when absent. configure repeats this test, which covers a texture that
    // reached the field without this setter.
    if (!texture->getImage(0)) igBuildSphereImage(texture);
  }
  _configured = false;
}

void igEnvironmentMapShader2::setDiffuseTextureBind(Attrs::igTextureBindAttr* bind) {
  igSetCountedRef(_diffuseTextureBind, bind);
  // Nothing is rebuilt here, so several setter calls in a row cost a single configure at the next
  // apply.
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
  // Read in two places: createAttrs picks the diffuse blend state from it, and apply passes it to
  // the sorter when opening a compound.
  _isTransparent = on;
  _configured = false;
}

void igEnvironmentMapShader2::apply(igTraversal* traversal) {
  // The cast is unchecked, so this node must be applied by an igCommonTraversal.
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  // Configuring comes before update, so update finds the attributes and passes already built.
  if (!_configured) configure(pass->_capabilityManager);
  update(traversal);
  const int passes = _attrPushLists ? _attrPushLists->getCount() : 0;
  // This is the case for a shader without an environment map: configure adds no pass and the
  // children are visited once, as in a plain group.
  if (passes == 0) {
    igTraversal::traverseChildren(traversal, this);
    return;
  }
  // releaseAttrs clears `_useRenderPackage`, so a configure that wants its passes bracketed as one
  // compound must set it after that call.
  igSorter* sorter = _useRenderPackage ? pass->_sorter : nullptr;
  if (sorter) sorter->beginCompound(_isTransparent, false);
  igAttrStackManager* stacks = pass->_attrStack;
  for (int i = 0; i < passes; ++i) {
    auto* push = static_cast<Attrs::igAttrList*>(_attrPushLists->get(i));
    // A push list without a partner gets a null pop list rather than a read past the end.
    auto* pop = _attrPopLists && i < _attrPopLists->getCount() ? static_cast<Attrs::igAttrList*>(_attrPopLists->get(i))
                                                               : nullptr;
    commonDrawing::pushAttrList(stacks, push);
    // The whole subtree is visited again for each pass, so two passes visit the children twice.
    igTraversal::traverseChildren(traversal, this);
    commonDrawing::popAttrList(stacks, pop);
  }
  if (sorter) sorter->endCompound();
}

void igEnvironmentMapShader2::update(igTraversal*) {}

void igEnvironmentMapShader2::createSharedAttrs() {
  EnvMapShared& s = envMapShared;
  // Every configure calls this, but only the first call after start or after a release makes
  // anything.
  if (s.holder.made()) return;
  s.textureOn = s.holder.makeState<Attrs::igTextureStateAttr>(true);
  s.blendOn = s.holder.makeState<Attrs::igBlendStateAttr>(true);
  s.blendOff = s.holder.makeState<Attrs::igBlendStateAttr>(false);
  s.alphaTestOff = s.holder.makeState<Attrs::igAlphaStateAttr>(false);
  s.holder.markMade();
}

void igEnvironmentMapShader2::releaseSharedAttrs() {
  envMapShared.holder.release();
  // Resetting the record drops the pointers to the released attributes, and a later configure can
  // then make them afresh.
  envMapShared = {};
}

// These four answer null until createSharedAttrs has run, and again after releaseSharedAttrs.
Attrs::igTextureStateAttr* igEnvironmentMapShader2::sharedTextureOn() { return envMapShared.textureOn; }
Attrs::igBlendStateAttr* igEnvironmentMapShader2::sharedBlendOn() { return envMapShared.blendOn; }
Attrs::igBlendStateAttr* igEnvironmentMapShader2::sharedBlendOff() { return envMapShared.blendOff; }
Attrs::igAttr* igEnvironmentMapShader2::sharedAlphaTestOff() { return envMapShared.alphaTestOff; }

void igEnvironmentMapShader2::createAttrs() {
  igReadSgSetting("envMapDiscardUnusedImages", _discardUnusedImages, true);
  igMemoryPool* pool = getMemoryPool();
  makeAttr(_envMapTextureBind, pool)->setTexture(_envMapTexture);
  // Environment, diffuse and gloss attributes all use unit 0, so they have to take turns in
  // separate passes instead of combining across units.
  _envMapTextureBind->setUnitID(0);
  makeAttr(_envMapCoordSource, pool)->setMode(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_SPHERE_MAP);
  _envMapCoordSource->setUnitID(0);
  makeAttr(_envMapTextureFunc, pool)->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_ADD;
  _envMapTextureFunc->setUnitID(0);
  if (_diffuseTextureBind) {
    // This bind was handed in through the setter, not made here, so anything else sharing it sees
    // the unit change too.
    _diffuseTextureBind->setUnitID(0);
    makeAttr(_diffuseCoordSource, pool)->setMode(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_VERTEX);
    _diffuseCoordSource->setUnitID(0);
    _diffuseCoordSource->setTexCoordIndex(_diffuseTextureCoordIndex);
    makeAttr(_diffuseTextureFunc, pool)->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_MODULATE_ALPHA;
    _diffuseTextureFunc->setUnitID(0);
    // Needs the shared states to exist already, which is why configure calls createSharedAttrs
    // first; otherwise null would be stored.
    igSetCountedRef(_diffuseBlendState, _isTransparent ? envMapShared.blendOn : envMapShared.blendOff);
  }
  if (_glossMapTexture) {
    makeAttr(_glossMapTextureBind, pool)->setTexture(_glossMapTexture);
    _glossMapTextureBind->setUnitID(0);
    // With equal indices, say 0 and 0, gloss takes a second reference to the diffuse coordinate
    // source; with 0 and 1 it gets its own. Without a diffuse bind there is no source to share, as
    // releaseAttrs has cleared it.
    if (_diffuseCoordSource && _diffuseTextureCoordIndex == _glossTextureCoordIndex) {
      igSetCountedRef(_glossMapCoordSource, _diffuseCoordSource);
    } else {
      makeAttr(_glossMapCoordSource, pool)->setMode(Gfx::IG_GFX_TEXTURE_COORD_SOURCE_VERTEX);
      _glossMapCoordSource->setUnitID(0);
      _glossMapCoordSource->setTexCoordIndex(_glossTextureCoordIndex);
    }
    makeAttr(_glossMapTextureFunc, pool)->_mode = Gfx::IG_MULTITEXTURE_FUNCTION_REPLACE;
    _glossMapTextureFunc->setUnitID(0);
  }
}

void igEnvironmentMapShader2::releaseAttrs() {
  // The lists themselves are kept and only emptied, ready for addPass to fill again.
  if (_attrPushLists) _attrPushLists->clear();
  if (_attrPopLists) _attrPopLists->clear();
  _useRenderPackage = false;
  // Only derived attributes go; the textures and the diffuse bind set from outside stay for the
  // next createAttrs. A coordinate source shared by diffuse and gloss is counted once per field,
  // so clearing both balances.
  igClearCountedRef(_envMapTextureBind);
  igClearCountedRef(_envMapCoordSource);
  igClearCountedRef(_envMapTextureFunc);
  igClearCountedRef(_diffuseCoordSource);
  igClearCountedRef(_diffuseTextureFunc);
  igClearCountedRef(_diffuseBlendState);
  igClearCountedRef(_glossMapTextureBind);
  igClearCountedRef(_glossMapCoordSource);
  igClearCountedRef(_glossMapTextureFunc);
}

void igEnvironmentMapShader2::addPass(Attrs::igAttrList*& push, Attrs::igAttrList*& pop) {
  push = Attrs::igAttrList::instantiateFromPool(getMemoryPool());
  pop = Attrs::igAttrList::instantiateFromPool(getMemoryPool());
  // Both pass lists must exist here, unlike in apply, which tolerates null. The field table has
  // them constructed with the object.
  _attrPushLists->append(push);
  _attrPopLists->append(pop);
  // The pass lists now hold the pair, so the creation references are dropped. The caller's
  // pointers stay usable until releaseAttrs or userRelease empties those lists.
  push->release();
  pop->release();
}

void igEnvironmentMapShader2::configure(Gfx::igCapabilityManager*) {
  releaseAttrs();
  createSharedAttrs();
  createAttrs();
  // Set before the early return, so a shader without an environment map does not rebuild its
  // attributes on every apply.
  _configured = true;
  if (!_envMapTexture) return;
  Attrs::igAttrList* push = nullptr;
  Attrs::igAttrList* pop = nullptr;
  addPass(push, pop);
  for (Attrs::igAttr* attr :
       {static_cast<Attrs::igAttr*>(_envMapCoordSource), static_cast<Attrs::igAttr*>(envMapShared.textureOn),
        static_cast<Attrs::igAttr*>(_envMapTextureBind), static_cast<Attrs::igAttr*>(_envMapTextureFunc)})
    push->append(attr);
  // The pop list repeats the push list, so each attribute pushed for the pass is also popped.
  pop->appendList(push);
  _envMapTexture->_applyType = Attrs::igTextureCubeAttr::SPHERE_MAP;
  // The order of the tests matters: cube images are released only after this call has itself built
  // the sphere image, and only if discarding is on. If image 0 already exists, the cube images are
  // kept.
  if (!_envMapTexture->getImage(0) && igBuildSphereImage(_envMapTexture) && _discardUnusedImages)
    _envMapTexture->releaseImages(Attrs::igTextureCubeAttr::CUBE_MAP);
}

}  // namespace Gap::Sg
