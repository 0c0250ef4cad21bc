// The pair operations whose first operand is an igSphere.
#include <cmath>

#include "engine/math/igMathInternal.h"
#include "engine/math/igVolumePairRules.h"
#include "engine/math/igVolumeRules.h"

namespace Gap::Math {

using internal::difference;
using internal::dot;

namespace {

// By the per-axis distances to the box's faces: 2 when even the farther
// ones add up within r², 1 when the nearer ones do.
int containsSphereBox(const igSphere& sphere, const igAABox& box) {
  const float r = sphere._radius;
  // Must come before the radius is squared, which would hide that it is negative.
  if (r < 0.0f) return 0;
  const float c[3] = {sphere._center.x, sphere._center.y, sphere._center.z};
  const float lo[3] = {box._min.x, box._min.y, box._min.z};
  const float hi[3] = {box._max.x, box._max.y, box._max.z};
  float farther = 0.0f;
  float nearer = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float toMin = internal::squared(c[axis] - lo[axis]);
    const float toMax = internal::squared(c[axis] - hi[axis]);
    // The two sums are the squared distances to the box's farthest and nearest corners. For r = 2
    // at the origin and a box from (1, 0, 0) to (3, 1, 1) they are 11 and 1, so r² = 4 answers 1.
    farther += std::fmax(toMin, toMax);
    nearer += std::fmin(toMin, toMax);
  }
  const float r2 = r * r;
  if (r2 >= farther) return 2;
  return r2 >= nearer ? 1 : 0;
}

void extendBySphereBox(igSphere* sphere, const igAABox& box) {
  if (internal::isEmpty(box)) return;
  if (internal::isEmpty(*sphere)) {
    // An empty ball becomes the one around the box's middle through its corners: a box from (0, 0,
    // 0) to (2, 4, 4) gives centre (1, 2, 2) and radius 3. The centre must be set first, as the
    // radius is measured from it.
    sphere->_center.set(0.5f * box._min.x + 0.5f * box._max.x, 0.5f * box._min.y + 0.5f * box._max.y,
                        0.5f * box._min.z + 0.5f * box._max.z);
    const igVec3f reach = difference(sphere->_center, box._max);
    sphere->_radius = std::sqrt(dot(reach, reach));
    return;
  }
  igVec3f corners[8];
  igAABox::getCorners(&box, corners);
  // Growing to a point keeps what the ball already held, so earlier corners stay inside. The
  // result can depend on the corner order and need not be the smallest ball.
  for (const igVec3f& corner : corners) igVolume::extendByPoint(sphere, corner);
}

// The test of intersectPlaneSphere with its terms moved to one side, so touching counts here too:
// for y <= 1, centre y = 4 and r = 3 the sum is 0 and the answer is 1.
int intersectSpherePlane(const igSphere& sphere, const igPlane& plane) {
  const float r = sphere._radius;
  return r >= 0.0f && r + plane._offset - dot(plane._norm, sphere._center) >= 0.0f ? 1 : 0;
}

int intersectSpheres(const igSphere& a, const igSphere& b) {
  // The sum of the radii is squared below, so a negative radius has to be refused here.
  if (a._radius < 0.0f || b._radius < 0.0f) return 0;
  const igVec3f d = difference(a._center, b._center);
  return dot(d, d) <= internal::squared(a._radius + b._radius) ? 1 : 0;
}

int containsSpheres(const igSphere& a, const igSphere& b) {
  if (a._radius < 0.0f) return 0;
  const igVec3f d = difference(a._center, b._center);
  const float d2 = dot(d, d);
  // b lies wholly in a when the distance is at most the difference of the radii. The first
  // comparison is needed because the square hides which ball is larger. Radii 5 and 2 answer 2 at
  // distance 3, 1 at distance 6 and 0 at distance 8.
  if (a._radius >= b._radius && d2 <= internal::squared(a._radius - b._radius)) return 2;
  return d2 <= internal::squared(a._radius + b._radius) ? 1 : 0;
}

// The smallest sphere holding both; an empty b changes nothing, an empty a
// becomes b.
void extendSphereBySphere(igSphere& a, const igSphere& b) {
  if (b._radius < 0.0f) return;
  if (a._radius < 0.0f) {
    a._center = b._center;
    a._radius = b._radius;
    return;
  }
  const igVec3f d = difference(a._center, b._center);
  const float d2 = dot(d, d);
  // With the centres this close there is no usable direction to divide out, so the larger radius
  // is enough.
  if (d2 <= internal::kParallelLimit) {
    a._radius = std::fmax(a._radius, b._radius);
  } else if (d2 >= internal::squared(a._radius - b._radius)) {
    // Neither ball holds the other, so the new one spans their two outermost points. Centre 0 with
    // radius 1 and centre (6, 0, 0) with radius 2 reach from -1 to 8, giving centre 3.5 and radius
    // 4.5. The centre is set before `_radius` changes because it uses the old radius.
    const float distance = std::sqrt(d2);
    const igVec3f u = {d.x / distance, d.y / distance, d.z / distance};
    a._center.set(0.5f * (a._center.x + a._radius * u.x) + 0.5f * (b._center.x - b._radius * u.x),
                  0.5f * (a._center.y + a._radius * u.y) + 0.5f * (b._center.y - b._radius * u.y),
                  0.5f * (a._center.z + a._radius * u.z) + 0.5f * (b._center.z - b._radius * u.z));
    a._radius = 0.5f * (b._radius + distance + a._radius);
  } else if (b._radius > a._radius) {
    // b holds a entirely, so a takes its place. In the remaining case a already holds b and stays
    // as it is.
    a._center = b._center;
    a._radius = b._radius;
  }
}

// The common answer of the sphere against the six planes, or 1 when they
// differ.
int containsSphereBox(igSphere* sphere, const igBox& box) {
  if (sphere->_radius < 0.0f) return 0;
  // -1 means that no plane has answered yet; it cannot clash with an answer, as those are 0 or 1.
  // Null planes are skipped, and a box without planes gives 0.
  int first = -1;
  for (igPlane* plane : box._planes) {
    if (!plane) continue;
    const int answer = internal::containsSpherePlane(sphere, plane);
    if (first < 0)
      first = answer;
    else if (answer != first)
      return 1;
  }
  return first < 0 ? 0 : first;
}

}  // namespace

namespace internal {

// The answer is at most 1, since a half-space is unbounded and no ball can hold it whole. The test
// goes through the dispatch with the plane first, so it relies on the function that igPlane
// installs for spheres.
int containsSpherePlane(igSphere* sphere, igPlane* plane) {
  if (sphere->_radius < 0.0f) return 0;
  return igVolume::intersect(plane, sphere) != 0 ? 1 : 0;
}

}  // namespace internal

void igSphere::installPairFunctions() {
  Core::igMetaObject* self = _Meta;

  Core::igMetaObject* box = igAABox::getClassMeta();
  setIntersectionFunction(self, box, [](igVolume* a, igVolume* b) {
    return internal::intersectBoxSphere(*static_cast<igAABox*>(b), internal::asSphere(a));
  });
  setContainsFunction(self, box, [](igVolume* a, igVolume* b) {
    return containsSphereBox(internal::asSphere(a), *static_cast<igAABox*>(b));
  });
  setExtendByFunction(self, box, [](igVolume* a, igVolume* b) {
    extendBySphereBox(&internal::asSphere(a), *static_cast<igAABox*>(b));
  });

  // No extend function is set for this pair: no finite ball could grow to hold a half-space.
  Core::igMetaObject* plane = igPlane::getClassMeta();
  setIntersectionFunction(self, plane, [](igVolume* a, igVolume* b) {
    return intersectSpherePlane(internal::asSphere(a), *static_cast<igPlane*>(b));
  });
  setContainsFunction(self, plane, [](igVolume* a, igVolume* b) {
    return internal::containsSpherePlane(&internal::asSphere(a), static_cast<igPlane*>(b));
  });

  Core::igMetaObject* sphere = igSphere::getClassMeta();
  setIntersectionFunction(self, sphere, [](igVolume* a, igVolume* b) {
    return intersectSpheres(internal::asSphere(a), internal::asSphere(b));
  });
  setContainsFunction(self, sphere, [](igVolume* a, igVolume* b) {
    return containsSpheres(internal::asSphere(a), internal::asSphere(b));
  });
  setExtendByFunction(self, sphere, [](igVolume* a, igVolume* b) {
    extendSphereBySphere(internal::asSphere(a), internal::asSphere(b));
  });

  // igBox is the volume made of planes, unlike the igAABox above; containment is the one operation
  // set for it here.
  Core::igMetaObject* planes = igBox::getClassMeta();
  setContainsFunction(self, planes, [](igVolume* a, igVolume* b) {
    return containsSphereBox(&internal::asSphere(a), *static_cast<igBox*>(b));
  });
}

}  // namespace Gap::Math
