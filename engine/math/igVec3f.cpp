/*
 * Supplies the vector products, interpolation, octant and matrix transforms of the three-float
 * value; the transforms hand over to the shared internal helpers.
 */
#include "engine/math/igVec3f.h"

#include "engine/math/igMathInternal.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Math {

void igVec3f::cross(igVec3f& dst, const igVec3f& a, const igVec3f& b) {
  const igVec3f result{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  dst = result;
}

void igVec3f::lerp(igVec3f& dst, const igVec3f& a, const igVec3f& b, float t) {
  dst = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

void igVec3f::bezier(igVec3f& dst, const igVec3f& p0, const igVec3f& p1, const igVec3f& p2, const igVec3f& p3,
                     float t) {
  igVec3f a, b, c;
  lerp(a, p0, p1, t);
  lerp(b, p1, p2, t);
  lerp(c, p2, p3, t);
  // a must be replaced before b, because it still needs b from the first round; b then takes the
  // value for the last lerp.
  lerp(a, a, b, t);
  lerp(b, b, c, t);
  lerp(dst, a, b, t);
}

IG_MATH_SPATIAL_REGION igVec3f::getSpatialRegion(const igVec3f& v) {
  // One bit for each negative component: (-1, 0, -2) gives 4 + 1 = 5.
  return static_cast<IG_MATH_SPATIAL_REGION>((v.x < 0.0f ? 4 : 0) + (v.y < 0.0f ? 2 : 0) + (v.z < 0.0f ? 1 : 0));
}

void igVec3f::transformVector(igVec3f& dst, const igVec3f& src, const igMatrix44f& m) {
  dst = internal::transformVector(m, src);
}

void igVec3f::transformPoint(igVec3f& dst, const igVec3f& src, const igMatrix44f& m) {
  dst = internal::transformPoint(m, src);
}

}  // namespace Gap::Math
