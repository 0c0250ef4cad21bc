/*
 * Declares the ray's reflected fields, finds its far end, moves it through a matrix and tests it
 * against a triangle. The distances assume a unit `_dir`: both the far end and the triangle hit
 * are `_pos` plus a multiple of it, limited by `_len`. transform restores that unit length, since
 * a matrix may scale the ray.
 */
#include "engine/math/igRay.h"

#include <cmath>

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathInternal.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igMathSetup.h"
#include "engine/math/igVolumeRules.h"

namespace Gap::Math {

using internal::difference;
using internal::dot;

namespace {

void upDirection(Core::igMetaField* field) {
  static_cast<igVec3fMetaField*>(field)->setDefault(igVec3f(0.0f, 1.0f, 0.0f));
}

}  // namespace

IG_FIELDS(igRay) = {
    IG_FIELD(igVec3fMetaField, _pos),
    IG_FIELD(igVec3fMetaField, _dir).finish(&upDirection),
    IG_FIELD(Core::igFloatMetaField, _len),
};
IG_DEFINE_META(igRay, Core::igObject, .fields = &igRay::_fields, .libraryGuard = &igRegisterMathModule)

namespace internal {

igVec3f rayEnd(const igRay& ray) {
  return {ray._pos.x + ray._len * ray._dir.x, ray._pos.y + ray._len * ray._dir.y, ray._pos.z + ray._len * ray._dir.z};
}

}  // namespace internal

void igRay::transform(igRay* ray, const igMatrix44f& m) {
  // The far end has to be taken before `_pos` is overwritten. Under a scale by 3, a ray from the
  // origin along y with `_len` 2 ends at (0, 6, 0), so `_len` becomes 6.
  igVec3f end = internal::rayEnd(*ray);
  igVec3f::transformPoint(ray->_pos, ray->_pos, m);
  igVec3f::transformPoint(end, end, m);
  const igVec3f d = difference(end, ray->_pos);
  ray->_len = std::sqrt(dot(d, d));
  ray->_dir = {d.x / ray->_len, d.y / ray->_len, d.z / ray->_len};
}

float igRay::intersectTriangle(const igRay* ray, const igVec3f& v0, const igVec3f& v1, const igVec3f& v2, igVec3f& hit,
                               igVec3f& normal, int facing) {
  igVec3f n;
  igVec3f::cross(n, difference(v1, v0), difference(v2, v0));
  if (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f) return -1.0f;
  normal = internal::unitOf(n);

  const float g = dot(normal, ray->_dir);
  if (std::fabs(g) <= internal::kParallelLimit) return -2.0f;
  // A NaN passes the comparison above and still has a sign bit, so the one-sided tests must refuse
  // it before they look at the sign.
  if (facing != kBothSides && std::isnan(g)) return -2.0f;
  if (facing == kFront && !std::signbit(g)) return -2.0f;
  if (facing == kBack && std::signbit(g)) return -2.0f;

  // Solves the plane equation for t: from (0, 0, 5) along (0, 0, -1) to a triangle in z = 0 with
  // normal (0, 0, 1), g = -1 and t = 5.
  const float t = -dot(normal, difference(ray->_pos, v0)) / g;
  if (std::signbit(t) || t > ray->_len) return -3.0f;
  hit.set(ray->_pos.x + t * ray->_dir.x, ray->_pos.y + t * ray->_dir.y, ray->_pos.z + t * ray->_dir.z);

  const igVec3f a = difference(v0, hit);
  const igVec3f b = difference(v1, hit);
  const igVec3f c = difference(v2, hit);
  igVec3f bc, ab, ca;
  igVec3f::cross(bc, b, c);
  igVec3f::cross(ab, a, b);
  igVec3f::cross(ca, c, a);
  // Each sign tells on which side of one edge the hit lies; three equal signs mean inside. On an
  // edge the product is zero and the sign of that zero decides.
  const bool s0 = std::signbit(dot(bc, normal));
  const bool s1 = std::signbit(dot(ab, normal));
  const bool s2 = std::signbit(dot(ca, normal));
  return (s0 && s1 && s2) || (!s0 && !s1 && !s2) ? t : -4.0f;
}

}  // namespace Gap::Math
