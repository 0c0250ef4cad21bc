// The camera of a light that throws a texture (a light map or a shadow
// texture) onto the scene, and the matrix that takes eye-space positions to
// that texture's coordinates.
#pragma once

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Sg {

// The light's view: from `position` along `direction` with `up`.
void igMakeLightView(Math::igMatrix44f& out, const Math::igVec3f& position, const Math::igVec3f& direction,
                     const Math::igVec3f& up);
// The light's cone: both opening angles 2 x `cutoff` degrees, aspect 1.
void igMakeLightCone(Math::igMatrix44f& out, float cutoff, float zNear, float zFar);
// (inverse view of the pass) x lightView x lightProjection x B, where B maps
// clip space to texture space with v flipped: scale (0.5, -0.5, 0), then
// translate (0.5, 0.5, 1).
void igMakeLightTextureMatrix(Math::igMatrix44f& out, const Math::igMatrix44f& viewInverse,
                              const Math::igMatrix44f& lightView, const Math::igMatrix44f& lightProjection);

}  // namespace Gap::Sg
