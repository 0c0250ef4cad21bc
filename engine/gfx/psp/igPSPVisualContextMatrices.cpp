// The console context's matrix stacks and the guard-band frustum. A stack
// change only marks the matrix's select command and state group: the flush
// uploads the tops.
#include <cfloat>
#include <cmath>

#include "engine/core/services/igReport.h"
#include "engine/gfx/psp/GeCommandShadow.h"
#include "engine/gfx/psp/igPSPVisualContext.h"
#include "engine/math/igBox.h"
#include "engine/utils/igMatrixStack.h"

namespace Gap::Gfx {

using Math::igMatrix44f;
using Utils::igMatrixStack;

namespace {

// Matrix select commands.
constexpr unsigned kSelectWorld = 0x3A;
constexpr unsigned kSelectView = 0x3C;
constexpr unsigned kSelectProjection = 0x3E;
constexpr unsigned kSelectTexture = 0x40;

// The next matrix words the flush writes start at index 0.
void selectIndexZero(unsigned command) { setCommandBits(command, 0xF, 0); }

// Sources whose texture matrix the flush builds from the model-view matrix.
bool textureMatrixFollowsModelView(int source) {
  // When one of these is active, markMatrixStack must mark the texture matrix on model-view
  // changes too, or the flush would keep coordinates built from the old matrix.
  return source == IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_POSITION ||
         source == IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_NORMAL ||
         source == IG_GFX_TEXTURE_COORD_SOURCE_CAMERA_SPACE_REFLECTION_VEC;
}

// Guard-band extent in screen units over the half screen (4096 / 480 and
// 4096 / 272).
constexpr float kGuardBandX = 8.533334f;
constexpr float kGuardBandY = 15.058824f;

}  // namespace

// Projection and texture changes share kDirtyTextureMatrix and differ in the select command they
// reset. The view matrix has no case here; setViewMatrix marks it.
void igPSPVisualContext::markMatrixStack(int stack) {
  switch (stack) {
    case kMatrixStackProjection:
      _dirtyState |= kDirtyTextureMatrix;
      selectIndexZero(kSelectProjection);
      break;
    case kMatrixStackModelView:
      _dirtyState |= kDirtyModelView;
      selectIndexZero(kSelectWorld);
      if (textureMatrixFollowsModelView(_texCoordSource)) {
        _dirtyState |= kDirtyTextureMatrix;
        selectIndexZero(kSelectTexture);
      }
      break;
    case kMatrixStackTexture:
      _dirtyState |= kDirtyTextureMatrix;
      selectIndexZero(kSelectTexture);
      break;
    default:
      break;
  }
}

void igPSPVisualContext::reserveMatrixStack(int stack, int count) {
  igMatrixStack* s = matrixStack(stack);
  // A count below the number of matrices held is ignored, so reserving never cuts into live
  // entries: with 5 on the stack, a request for 3 does nothing.
  if (s && count >= s->getCount()) s->setCapacity(count, igMatrixStack::kElementSize);
}

int igPSPVisualContext::getMatrixStackCapacity(int stack) {
  igMatrixStack* s = matrixStack(stack);
  return s ? s->getCapacity() : 0;
}

void igPSPVisualContext::pushMatrix(int stack) {
  if (igMatrixStack* s = matrixStack(stack)) s->duplicateTop();
  markMatrixStack(stack);
}

void igPSPVisualContext::popMatrix(int stack) {
  igMatrixStack* s = matrixStack(stack);
  // The last matrix is never removed; the popped one is discarded.
  if (s && s->getCount() > 1) {
    igMatrix44f popped;
    s->pop(popped);
  } else if (s) {
    // The flush and every getter need a top.
    Core::igReportWarning("igPSPVisualContext::popMatrix: stack %d holds its last matrix, which stays\n", stack);
  }
  markMatrixStack(stack);
}

void igPSPVisualContext::setMatrix(int stack, const igMatrix44f& m) {
  igMatrixStack* s = matrixStack(stack);
  if (!s) return;
  s->setTop(m);
  markMatrixStack(stack);
}

void igPSPVisualContext::pushAndPreMultiplyMatrix(int stack, const igMatrix44f& m) {
  igMatrixStack* s = matrixStack(stack);
  if (!s) return;
  // The old top stays below the product, so a later popMatrix brings it back.
  s->pushAndPreMultiply(m);
  markMatrixStack(stack);
}

void igPSPVisualContext::pushAndMultiplyMatrix(int stack, const igMatrix44f& m) {
  igMatrixStack* s = matrixStack(stack);
  if (!s) return;
  s->pushAndMultiply(m);
  markMatrixStack(stack);
}

void igPSPVisualContext::preMultiplyMatrix(int stack, const igMatrix44f& m) {
  igMatrixStack* s = matrixStack(stack);
  if (!s) return;
  // An empty stack has no top to multiply, so the matrix is then ignored.
  if (s->getCount() > 0) s->preMultiplyTop(m);
  markMatrixStack(stack);
}

void igPSPVisualContext::multiplyMatrix(int stack, const igMatrix44f& m) {
  igMatrixStack* s = matrixStack(stack);
  if (!s) return;
  if (s->getCount() > 0) s->multiplyTop(m);
  markMatrixStack(stack);
}

void igPSPVisualContext::getMatrix(int stack, igMatrix44f& out) {
  igMatrixStack* s = matrixStack(stack);
  // Leaves the output untouched when the stack is missing or empty.
  if (s && s->getCount() > 0) s->getTop(out);
}

// Null when the stack is missing or empty. Writing through the pointer marks nothing, so the flush
// would not know of the change; fetch it again after a push or pop.
igMatrix44f* igPSPVisualContext::getMatrixPointer(int stack) {
  igMatrixStack* s = matrixStack(stack);
  return s && s->getCount() > 0 ? s->getTopPointer() : nullptr;
}

void igPSPVisualContext::setViewMatrix(int stack, const igMatrix44f& m) {
  if (stack != kMatrixStackView) {
    setMatrix(stack, m);
    return;
  }
  if (!_viewMat) return;
  // Only the top is replaced, and the marking is done here because markMatrixStack ignores this
  // stack.
  _viewMat->setTop(m);
  _dirtyState |= kDirtyTextureMatrix;
  selectIndexZero(kSelectView);
}

void igPSPVisualContext::setPerspective(float hfov, float vfov, float aspect, float nearPlane, float farPlane) {
  // The base call has to come first, because the guard band is derived from the projection it sets
  // up.
  igVisualContext::setPerspective(hfov, vfov, aspect, nearPlane, farPlane);
  updateGuardBandFrustum();
}

void igPSPVisualContext::updateGuardBandFrustum() {
  Math::igBox* band = _guardBandFrustum;
  const igMatrix44f* projection = getMatrixPointer(kMatrixStackProjection);
  if (!band || !projection) return;
  // Every plane is checked before the first write, so a band with a plane missing is not left half
  // updated.
  for (Math::igPlane* plane : band->_planes)
    if (!plane) return;

  // Element (0, 0) is the cotangent of the half field of view, so dividing the extent by it gives
  // the tangent of the guard band's half angle. With (0, 0) = 1 and (1, 1) = 480 / 272, both come
  // to 8.533, about 83.3 degrees. The smaller angle serves both axes, so neither passes its limit.
  const float t = std::fmin(std::atan2(kGuardBandX / (*projection)(0, 0), 1.0f),
                            std::atan2(kGuardBandY / (*projection)(1, 1), 1.0f));
  const float angle = t - _guardBandFrustumOffsetRadians;
  // A widening at or past the guard-band angle leaves no frustum to build.
  if (!(angle > 0.0f)) return;

  static const Math::igVec3f kAxes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  // Gives each plane the octant of its axis, and planes 4 and 5 a fallback should _frustumBox not
  // supply them.
  for (int i = 0; i < 6; ++i) Math::igPlane::set(band->_planes[i], kAxes[i], -FLT_MAX);

  // u is the cotangent of the angle and v its cosecant, so w is the cosine and a the sine, and the
  // normals below have length 1. At 45 degrees u = 1, v = 1.414 and both w and a are 0.707.
  const float u = 1.0f / std::tan(angle);
  const float v = std::sqrt(1.0f + u * u);
  const float w = u / v;
  const float a = 1.0f / v;
  // Written directly: each plane keeps the octant of its axis.
  const Math::igVec3f sides[4] = {{w, 0, a}, {-w, 0, a}, {0, w, a}, {0, -w, a}};
  for (int i = 0; i < 4; ++i) {
    band->_planes[i]->_norm = sides[i];
    // The four sides pass through the eye, the origin of this space, hence no offset.
    band->_planes[i]->_offset = 0.0f;
  }
  // Only the sides are widened; the two z planes are copied from the ordinary frustum. Their
  // octant is copied as well, since it must match the copied normal rather than the axis set
  // above.
  for (int i = 4; i < 6; ++i) {
    const Math::igPlane* from = _frustumBox ? _frustumBox->_planes[i] : nullptr;
    if (!from) continue;
    band->_planes[i]->_norm = from->_norm;
    band->_planes[i]->_offset = from->_offset;
    band->_planes[i]->_octant = from->_octant;
  }
}

}  // namespace Gap::Gfx
