/*
 * Implements the ball's operations against points, rays and matrices and registers them for
 * igVolume's dispatch. The class initializer installs these first and the pair operations after
 * them. Containment answers 0 for outside, 1 for partly inside and 2 for wholly inside. The ray
 * containment and ray extension call back into igVolume, so they depend on the point and ray
 * functions being installed for the class.
 */
#include "engine/math/igSphere.h"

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

void setUpSphere() {
  igSphere::installFunctions();
  igSphere::installPairFunctions();
}

// Solves for the two distances where the ray's line crosses the surface, given a unit `_dir`. A
// centre 5 ahead with r = 2 gives b = 5, q = 4 and crossings at 3 and 7. A segment that lies
// wholly inside reaches neither crossing and answers 0.
int sphereTouchesRay(const igSphere& sphere, const igRay& ray) {
  const float r = sphere._radius;
  if (r < 0.0f) return 0;
  const igVec3f w = difference(sphere._center, ray._pos);
  const float b = dot(w, ray._dir);
  const float q = r * r + b * b - dot(w, w);
  if (q < 0.0f) return 0;
  const float s = std::sqrt(q);
  const float near = b - s;
  const float far = b + s;
  return (near >= 0.0f && near <= ray._len) || (far >= 0.0f && far <= ray._len) ? 1 : 0;
}

int sphereHoldsPoint(const igSphere& sphere, const igVec3f& p) {
  // Squaring would lose the sign, and an empty ball of radius -1 would then hold points.
  if (sphere._radius < 0.0f) return 0;
  const igVec3f d = difference(sphere._center, p);
  return dot(d, d) <= sphere._radius * sphere._radius ? 2 : 0;
}

// The ends through the contains-point dispatch, the crossing through the
// ray-intersect dispatch.
int sphereHoldsRay(igSphere* sphere, igRay* ray) {
  if (sphere->_radius < 0.0f) return 0;
  const int a = igVolume::containsPoint(sphere, ray->_pos);
  const int b = igVolume::containsPoint(sphere, internal::rayEnd(*ray));
  // A ball is convex, so it holds the whole segment when it holds both ends. With both ends
  // outside, the segment can still pass through.
  if (a && b) return 2;
  if (a || b || igVolume::intersectRay(sphere, ray) == 1) return 1;
  return 0;
}

// The smallest sphere holding the old one and p, when p lies outside.
void growToPoint(igSphere& sphere, const igVec3f& p) {
  if (sphere._radius < 0.0f) {
    sphere._center = p;
    sphere._radius = 0.0f;
    return;
  }
  const igVec3f away = difference(sphere._center, p);
  const float squared = dot(away, away);
  if (squared <= sphere._radius * sphere._radius) return;
  const float distance = std::sqrt(squared);
  // c + away x g is the surface point opposite p, and the new ball spans from there to p. Centre
  // 0, radius 1 and p = (3, 0, 0) give the opposite point (-1, 0, 0), centre (1, 0, 0) and radius
  // 2. The early return above ensures that distance is not zero.
  const float g = sphere._radius / distance;
  const igVec3f& c = sphere._center;
  sphere._center.set(0.5f * (c.x + away.x * g) + 0.5f * p.x, 0.5f * (c.y + away.y * g) + 0.5f * p.y,
                     0.5f * (c.z + away.z * g) + 0.5f * p.z);
  sphere._radius = 0.5f * (distance + sphere._radius);
}

// The radius grows by the longest of the matrix's three axes.
void transformSphere(igSphere& sphere, const igMatrix44f& m) {
  // An empty ball must be left alone: a zero scale would turn -1 into -0, which no longer tests as
  // negative.
  if (sphere._radius < 0.0f) return;
  float longest = 0.0f;
  for (int r = 0; r < 3; ++r) {
    const igVec3f axis = internal::row(m, r);
    longest = std::fmax(longest, dot(axis, axis));
  }
  sphere._radius *= std::sqrt(longest);
  igVec3f::transformPoint(sphere._center, sphere._center, m);
}

}  // namespace

IG_FIELDS(igSphere) = {
    IG_FIELD(igVec3fMetaField, _center),
    IG_FIELD(Core::igFloatMetaField, _radius).value(-1.0f),
};
IG_DEFINE_META(igSphere, igVolume, .fields = &igSphere::_fields, .initializer = &setUpSphere,
               .libraryGuard = &igRegisterMathModule)

void igSphere::installFunctions() {
  Core::igMetaObject* meta = _Meta;
  setRayIntersectionFunction(meta,
                             [](igVolume* v, igRay* ray) { return sphereTouchesRay(internal::asSphere(v), *ray); });
  setContainsRayFunction(meta, [](igVolume* v, igRay* ray) { return sphereHoldsRay(&internal::asSphere(v), ray); });
  setExtendByRayFunction(meta, [](igVolume* v, igRay* ray) {
    igVolume::extendByPoint(v, ray->_pos);
    igVolume::extendByPoint(v, internal::rayEnd(*ray));
  });
  setContainsVecFunction(meta,
                         [](igVolume* v, const igVec3f& p) { return sphereHoldsPoint(internal::asSphere(v), p); });
  setExtendByVecFunction(meta, [](igVolume* v, const igVec3f& p) { growToPoint(internal::asSphere(v), p); });
  setTransformFunction(meta, [](igVolume* v, const igMatrix44f& m) { transformSphere(internal::asSphere(v), m); });
  // The centre keeps its old value, as the radius alone marks a ball as empty.
  setEmptyFunction(meta, [](igVolume* v) { internal::asSphere(v)._radius = -1.0f; });
  setIsEmptyFunction(meta, [](igVolume* v) { return internal::isEmpty(internal::asSphere(v)) ? 1 : 0; });
  setGetCenterFunction(meta, [](igVolume* v, igVec3f& center) { center = internal::asSphere(v)._center; });
}

}  // namespace Gap::Math
