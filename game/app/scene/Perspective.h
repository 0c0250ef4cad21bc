// Perspective projections of the 3D stage, with angles in degrees.
#pragma once

#include "engine/math/igMatrix44f.h"

namespace Gap::Sg {
class igCamera;
}  // namespace Gap::Sg

namespace stage {

// The aspect every camera node's projection is built with (480 / 272).
inline constexpr float kCameraAspect = 1.7647059f;

// igMatrix44f::makePerspective with both angles turned from degrees into
// radians; a vertical angle of -1 is derived from the horizontal one and
// the aspect.
void MakePerspectiveDeg(Gap::Math::igMatrix44f& out, float horizontalDegrees, float verticalDegrees, float aspect,
                        float nearPlane, float farPlane);

// The projection of a camera node: its horizontal field of view and its
// planes under kCameraAspect.
void MakeCameraProjection(const Gap::Sg::igCamera& camera, Gap::Math::igMatrix44f& out);

}  // namespace stage
