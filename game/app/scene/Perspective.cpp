/*
 * Converts degree angles to radians for the engine's perspective matrix, with a camera node's
 * fields passed through the same conversion.
 */
#include "game/app/scene/Perspective.h"

#include "engine/sg/igCamera.h"

namespace stage {

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
}  // namespace

void MakePerspectiveDeg(Gap::Math::igMatrix44f& out, float horizontalDegrees, float verticalDegrees, float aspect,
                        float nearPlane, float farPlane) {
  Gap::Math::igMatrix44f::makePerspective(out, horizontalDegrees * kRadiansPerDegree,
                                          verticalDegrees * kRadiansPerDegree, aspect, nearPlane, farPlane);
}

void MakeCameraProjection(const Gap::Sg::igCamera& camera, Gap::Math::igMatrix44f& out) {
  // The -1 is scaled too and reaches makePerspective as about -0.01745, so it is the sign that
  // survives.
  MakePerspectiveDeg(out, camera._horizontalFieldOfView, -1.0f, kCameraAspect, camera._nearPlane, camera._farPlane);
}

}  // namespace stage
