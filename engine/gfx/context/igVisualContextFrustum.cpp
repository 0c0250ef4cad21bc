// The view frustum a perspective describes, kept for culling: six planes
// looking down -z, and a sphere around them.
#include <cmath>

#include "engine/gfx/context/igVisualContext.h"
#include "engine/math/igBox.h"
#include "engine/math/igSphere.h"

namespace Gap::Gfx {

namespace {
// Pi / 180, because the trigonometric functions take radians: 90 degrees becomes about 1.5708.
constexpr float kDegreesToRadians = 0.017453292f;
}  // namespace

void igVisualContext::setPerspective(float hfov, float vfov, float aspect, float nearPlane, float farPlane) {
  Math::igBox* box = _frustumBox;
  if (!box) return;
  // All planes are checked before the first is written, so an incomplete box leaves both box and
  // sphere as they were.
  for (Math::igPlane* plane : box->_planes)
    if (!plane) return;

  float fx;
  float fy;
  // A negative hfov asks for the horizontal angle to be derived from vfov; otherwise vfov is
  // ignored. With vfov 90 and aspect 2, tan(45) is 1 and fx is 2 * atan(2), about 126.9 degrees.
  if (hfov < 0.0f) {
    fy = vfov * kDegreesToRadians;
    fx = 2.0f * std::atan(aspect * std::tan(fy / 2.0f));
  } else {
    fx = hfov * kDegreesToRadians;
    fy = 2.0f * std::atan(std::tan(fx / 2.0f) / aspect);
  }
  const float cx = std::cos(fx / 2.0f);
  const float sx = std::sin(fx / 2.0f);
  const float cy = std::cos(fy / 2.0f);
  const float sy = std::sin(fy / 2.0f);

  Math::igPlane** planes = box->_planes;
  // The side normals have unit length, since cos² + sin² = 1, and distance 0, so these four planes
  // pass through the origin.
  Math::igPlane::set(planes[0], {cx, 0.0f, sx}, 0.0f);
  Math::igPlane::set(planes[1], {-cx, 0.0f, sx}, 0.0f);
  Math::igPlane::set(planes[2], {0.0f, cy, sy}, 0.0f);
  Math::igPlane::set(planes[3], {0.0f, -cy, sy}, 0.0f);
  Math::igPlane::set(planes[4], {0.0f, 0.0f, 1.0f}, -nearPlane);
  Math::igPlane::set(planes[5], {0.0f, 0.0f, -1.0f}, farPlane);

  Math::igSphere* sphere = _frustumSphere;
  if (!sphere) return;
  // Set before the corner is sought: if the planes do not meet in a point, the early return leaves
  // -1 instead of an old radius.
  sphere->_radius = -1.0f;
  sphere->_center = {0.0f, 0.0f, (nearPlane + farPlane) / 2.0f};
  // The corner of the first side planes and the far plane.
  Math::igVec3f corner;
  // The far corners mirror each other about the z axis, on which the centre lies, so one corner
  // gives the distance of all four.
  if (Math::igPlane::intersectPlanes(planes[0], planes[2], planes[5], corner) == 0) return;
  const float dx = corner.x - sphere->_center.x;
  const float dy = corner.y - sphere->_center.y;
  const float dz = corner.z - sphere->_center.z;
  sphere->_radius = std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace Gap::Gfx
