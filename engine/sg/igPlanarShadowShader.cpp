/*
 * Draws a subtree as flat shadows by folding the flattening into the projection matrix, so each
 * node's own model view still applies unchanged. drawShadows makes the class-wide state on first
 * use, pushes it as overrides, then traverses the children once per enabled light with that
 * light's projection on the stack. The free functions at the top hold the matrix arithmetic, which
 * takes points as row vectors. The class-wide attributes live in one static struct and go when the
 * last instance is released.
 */
#include "engine/sg/igPlanarShadowShader.h"

#include <iterator>

#include "engine/attrs/igAlphaStateAttr.h"
#include "engine/attrs/igAttrLists.h"
#include "engine/attrs/igBlendFunctionAttr.h"
#include "engine/attrs/igBlendStateAttrs.h"
#include "engine/attrs/igColorAttr.h"
#include "engine/attrs/igCullDepthAttrs.h"
#include "engine/attrs/igGeometryMaskAttr.h"
#include "engine/attrs/igLightAttr.h"
#include "engine/attrs/igLightStateAttrs.h"
#include "engine/attrs/igMatrixAttrs.h"
#include "engine/attrs/igStencilAttrs.h"
#include "engine/attrs/igTextureStageAttrs.h"
#include "engine/attrs/igVectorFieldDefaults.h"
#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igVolume.h"
#include "engine/sg/igAttrObjectPools.h"
#include "engine/sg/igAttrStackManager.h"
#include "engine/sg/igAxisDefaults.h"
#include "engine/sg/igCommonTraversal.h"
#include "engine/sg/igGeometry.h"
#include "engine/sg/igSgLibrary.h"
#include "engine/sg/igShaderSharedAttrs.h"

namespace Gap::Sg {

using namespace Core;

namespace {

// The class's shared state, in the order drawShadows pushes it.
struct PlanarShadowShared {
  // The holder owns the attributes; the pointers below only borrow them and are valid between
  // makePlanarShared and the holder's release.
  igShaderSharedAttrs holder;
  Attrs::igBlendStateAttr* blendOn = nullptr;
  Attrs::igLightingStateAttr* lightingOff = nullptr;
  Attrs::igTextureStateAttr* textureOff = nullptr;
  Attrs::igAlphaStateAttr* alphaTestOff = nullptr;
  Attrs::igGeometryMaskAttr* positionsOnly = nullptr;
  Attrs::igStencilFunctionAttr* stencilFunction = nullptr;
  Attrs::igCullFaceAttr* cullOff = nullptr;
  Attrs::igBlendFunctionAttr* blendDefault = nullptr;
  Attrs::igBlendFunctionAttr* blendZero = nullptr;
};

PlanarShadowShared planarShared;

void makePlanarShared() {
  PlanarShadowShared& s = planarShared;
  // drawShadows calls this at every draw, so attributes that already exist have to be left alone.
  if (s.holder.made()) return;
  s.blendOn = s.holder.makeState<Attrs::igBlendStateAttr>(true);
  s.lightingOff = s.holder.makeState<Attrs::igLightingStateAttr>(false);
  s.textureOff = s.holder.makeState<Attrs::igTextureStateAttr>(false);
  s.alphaTestOff = s.holder.makeState<Attrs::igAlphaStateAttr>(false);
  s.positionsOnly = s.holder.make<Attrs::igGeometryMaskAttr>();
  s.positionsOnly->_mask = 1;
  // The test passes only where the stencil value is 0, and drawing there raises it. The first
  // shadow fragment at a pixel turns 0 into 1 and the next finds 1, not 0, and is rejected, so
  // overlapping triangles do not blend the shadow colour twice. It takes effect only while
  // `_stencilState` is enabled.
  s.stencilFunction = s.holder.make<Attrs::igStencilFunctionAttr>();
  s.stencilFunction->setReference(0);
  s.stencilFunction->setFunction(Gfx::IG_GFX_STENCIL_FUNCTION_EQUAL);
  s.stencilFunction->setOperations(Gfx::IG_GFX_STENCIL_OPERATION_KEEP, Gfx::IG_GFX_STENCIL_OPERATION_INCR,
                                   Gfx::IG_GFX_STENCIL_OPERATION_INCR);
  s.cullOff = s.holder.makeState<Attrs::igCullFaceAttr>(false);
  s.blendDefault = s.holder.make<Attrs::igBlendFunctionAttr>();
  // Source x 0 + frame x 0 is 0, so without `_shadowUseBlend` the shadow comes out black whatever
  // `_shadowColor` holds.
  s.blendZero = s.holder.make<Attrs::igBlendFunctionAttr>();
  s.blendZero->setSrc(Gfx::IG_GFX_BLENDING_FUNCTION_ZERO);
  s.blendZero->setDst(Gfx::IG_GFX_BLENDING_FUNCTION_ZERO);
  s.holder.markMade();
}

}  // namespace

// For the plane z = 0, (0, 0, 1, 0), and a point light at (0, 0, 4, 1), k is 4. The point (1, 0,
// 2, 1) becomes (4, 0, 0, 2), which is (2, 0, 0) after the division by w: the spot where the ray
// from the light through the point meets the plane.
bool igMakePlanarShadowMatrix(Math::igMatrix44f& out, const Math::igVec4f& plane, const Math::igVec4f& light) {
  const float p[4] = {plane.x, plane.y, plane.z, plane.w};
  const float l[4] = {light.x, light.y, light.z, light.w};
  const float k = p[0] * l[0] + p[1] * l[1] + p[2] * l[2] + p[3] * l[3];
  if (k == 0.0f) return false;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out(r, c) = (r == c ? k : 0.0f) - p[r] * l[c];
  return true;
}

Math::igVec4f igPlanarShadowLightVector(const Attrs::igLightAttr* light) {
  if (light->_lightType == Gfx::IG_GFX_LIGHT_TYPE_POINT)
    return {light->_cachedPosition.x, light->_cachedPosition.y, light->_cachedPosition.z, 1.0f};
  return {-light->_cachedDirection.x, -light->_cachedDirection.y, -light->_cachedDirection.z, 0.0f};
}

Math::igMatrix44f igEyeSpaceShadowMatrix(const igCommonTraversal* pass, const Math::igMatrix44f& shadow) {
  Math::igMatrix44f world;
  Math::igMatrix44f eye;
  // Read left to right for a row vector: eye space to world space, flattening there, then back to
  // eye space. The flattened w is usually not 1 and stays in the result until the division after
  // projection.
  Math::igMatrix44f::multiply(world, pass->_viewMatInv, shadow);
  Math::igMatrix44f::multiply(eye, world, pass->_viewMat);
  return eye;
}

Math::igMatrix44f igShadowTimesProjection(const igCommonTraversal* pass, const Math::igMatrix44f& eyeShadow) {
  // This reads the projection in force at the time of the call, so it has to run before the caller
  // pushes a shadow projection of its own.
  const auto* top = pass->_attrStack ? static_cast<Attrs::igProjectionMatrixAttr*>(
                                           pass->_attrStack->getPushed(Attrs::igProjectionMatrixAttr::getClassMeta()))
                                     : nullptr;
  if (!top) return eyeShadow;
  Math::igMatrix44f matrix;
  Math::igMatrix44f::multiply(matrix, eyeShadow, top->_m);
  return matrix;
}

// Fields marked constructed are made with the owner. `_savedBounds` and `_unused` are not, so they
// can be null and are released only if set.
IG_FIELDS(igPlanarShadowShader) = {
    IG_FIELD(igObjectRefMetaField, _lights).constructed(),
    IG_FIELD(igObjectRefMetaField, _mvmList).constructed(),
    IG_FIELD(Math::igVec4fMetaField, _shadowPlane).finish(&igGroundPlaneDefault),
    IG_FIELD(Math::igVec4fMetaField, _shadowColor).finish(&Attrs::igOpaqueBlackDefault),
    IG_FIELD(igBoolMetaField, _shadowUseBlend),
    IG_FIELD(igBoolMetaField, _shadowUseStencil),
    IG_FIELD(igObjectRefMetaField, _mats).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _geoms).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _blendmats).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _savedBounds).transient(),
    IG_FIELD(igObjectRefMetaField, _unused).transient(),
    IG_FIELD(igObjectRefMetaField, _shadowColorAttr).constructed().transient(),
    IG_FIELD(igObjectRefMetaField, _stencilState).constructed().transient(),
};
IG_DEFINE_META(igPlanarShadowShader, igAttrSet, .fields = &igPlanarShadowShader::_fields,
               .libraryGuard = &igSgLibraryGuard)

void igPlanarShadowShader::releaseResources() {
  for (igObjectList* list :
       {static_cast<igObjectList*>(_mats), static_cast<igObjectList*>(_geoms), static_cast<igObjectList*>(_blendmats)})
    if (list) list->clear();
  igObject::releaseIfSet(_savedBounds);
  _savedBounds = nullptr;
  igObject::releaseIfSet(_unused);
  _unused = nullptr;
}

void igPlanarShadowShader::userRelease() {
  // The released instance is no longer counted.
  if (getClassMeta()->getInstanceCount(true) == 0) releaseSharedAttrs();
  igAttrSet::userRelease();
}

void igPlanarShadowShader::releaseSharedAttrs() {
  // The holder has to let go of the attributes before the assignment wipes its record of them. The
  // assignment also nulls the borrowed pointers.
  planarShared.holder.release();
  planarShared = {};
}

void igPlanarShadowShader::addShadowGeometry(igGeometry* geometry, Attrs::igModelViewMatrixAttr* matrix,
                                             Attrs::igAttr* blendMatrices) {
  // The three lists are parallel: entry i of each describes the same geometry, so they have to be
  // appended to and cleared together.
  if (_geoms) _geoms->append(geometry);
  if (_mats) _mats->append(matrix);
  if (_blendmats) _blendmats->append(blendMatrices);
}

void igPlanarShadowShader::updateShadowMatrices() {
  if (!_lights || !_mvmList) return;
  for (int i = 0; i < _lights->getCount(); ++i) {
    auto* light = static_cast<Attrs::igLightAttr*>(_lights->get(i));
    // The list is padded before the light is tested, so a null or unusable light still has an
    // entry and the indices of the two lists keep matching.
    while (_mvmList->getCount() <= i) {
      auto* attr = Attrs::igModelViewMatrixAttr::instantiateFromPool(getMemoryPool());
      _mvmList->append(attr);
      // Gives up the creator's reference; the list keeps the attribute alive.
      attr->release();
    }
    Math::igMatrix44f shadow;
    if (!light || !igMakePlanarShadowMatrix(shadow, _shadowPlane, igPlanarShadowLightVector(light))) continue;
    static_cast<Attrs::igModelViewMatrixAttr*>(_mvmList->get(i))->setMatrix(shadow);
  }
}

void igPlanarShadowShader::drawShadows(igTraversal* traversal) {
  auto* pass = static_cast<igCommonTraversal*>(traversal);
  igAttrStackManager* stacks = pass->_attrStack;
  makePlanarShared();
  const PlanarShadowShared& s = planarShared;
  // Colour and stencil switch are copied from the fields at each draw, so a changed field shows in
  // the next frame.
  if (_shadowColorAttr) _shadowColorAttr->setColor(_shadowColor.x, _shadowColor.y, _shadowColor.z, _shadowColor.w);
  if (_stencilState) _stencilState->setEnabled(_shadowUseStencil);
  if (!stacks) return;
  Attrs::igAttr* const state[] = {s.blendOn,      s.lightingOff,
                                  s.textureOff,   _shadowColorAttr,
                                  s.alphaTestOff, s.positionsOnly,
                                  _stencilState,  s.stencilFunction,
                                  s.cullOff,      _shadowUseBlend ? s.blendDefault : s.blendZero};
  // Overrides take precedence over what the subtree pushes, so its own textures, lighting and
  // colours do not show in the shadow.
  for (Attrs::igAttr* attr : state)
    if (attr) stacks->pushOverride(attr);
  updateShadowMatrices();
  const int lights = _lights ? _lights->getCount() : 0;
  for (int i = 0; i < lights; ++i) {
    auto* light = static_cast<Attrs::igLightAttr*>(_lights->get(i));
    Math::igMatrix44f shadow;
    if (!light || !stacks->isLightEnabled(light) ||
        !igMakePlanarShadowMatrix(shadow, _shadowPlane, igPlanarShadowLightVector(light)))
      continue;
    auto* projection = igTakeFromPool<Attrs::igProjectionMatrixAttr>(pass->_projectionMatrixPool);
    if (!projection) continue;
    // The flattening goes into the projection because nodes in the subtree push model views of
    // their own. A vertex passes through model view, then S, then the scene's projection.
    projection->setMatrix(igShadowTimesProjection(pass, igEyeSpaceShadowMatrix(pass, shadow)));
    stacks->pushAttr(projection);
    igTraversal::traverseChildren(traversal, this);
    // Popped before the next light, whose matrix would otherwise be built on this light's
    // flattened projection.
    stacks->popAttr(projection);
  }
  // Unwinds in reverse order with the same null test as the pushes, so every override pushed is
  // popped once.
  for (int i = static_cast<int>(std::size(state)) - 1; i >= 0; --i)
    if (state[i]) stacks->popOverride(state[i]);
}

}  // namespace Gap::Sg
