/*
 * Builds the view, projection and texture matrices of a light that projects a texture. The first
 * two are made separately and then passed to the third, which chains them behind the inverse of
 * the drawing view.
 */
#include "engine/sg/igLightProjection.h"

#include <numbers>

namespace Gap::Sg {

void igMakeLightView(Math::igMatrix44f& out, const Math::igVec3f& position, const Math::igVec3f& direction,
                     const Math::igVec3f& up) {
  Math::igMatrix44f::makeLookAtDirection(out, position, direction, up);
}

void igMakeLightCone(Math::igMatrix44f& out, float cutoff, float zNear, float zFar) {
  // A `cutoff` of 45 gives 2 x 45 x pi / 180 = pi / 2 radians.
  const float angle = 2.0f * cutoff * std::numbers::pi_v<float> / 180.0f;
  Math::igMatrix44f::makePerspective(out, angle, angle, 1.0f, zNear, zFar);
}

void igMakeLightTextureMatrix(Math::igMatrix44f& out, const Math::igMatrix44f& viewInverse,
                              const Math::igMatrix44f& lightView, const Math::igMatrix44f& lightProjection) {
  Math::igMatrix44f bias;
  // With w = 1, clip x -1..1 becomes 0..1, clip y 1 becomes 0, and z becomes 1 whatever its depth.
  Math::igMatrix44f::makeScale(bias, {0.5f, -0.5f, 0.0f});
  Math::igMatrix44f::postTranslate(bias, {0.5f, 0.5f, 1.0f});
  Math::igMatrix44f a;
  Math::igMatrix44f b;
  Math::igMatrix44f::multiply(a, viewInverse, lightView);
  Math::igMatrix44f::multiply(b, a, lightProjection);
  Math::igMatrix44f::multiply(out, b, bias);
}

}  // namespace Gap::Sg
