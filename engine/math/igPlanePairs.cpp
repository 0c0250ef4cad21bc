// The pair operations whose first operand is an igPlane.
#include <cmath>

#include "engine/math/igMathInternal.h"
#include "engine/math/igVolumePairRules.h"
#include "engine/math/igVolumeRules.h"

namespace Gap::Math {

using internal::dot;
using internal::isInside;

namespace {

// 2 when the box's corner farthest along the normal is inside, else 1 when
// the one farthest against it is.
int containsPlaneBox(const igPlane& plane, const igAABox& box) {
  // A stored `_octant` can hold a number outside 0 to 7, so it is checked before it picks a
  // corner.
  if (internal::isEmpty(box) || plane._octant < 0 || plane._octant > 7) return 0;
  igVec3f corner;
  igAABox::getCorner(&box, plane._octant, corner);
  if (isInside(plane, corner)) return 2;
  // The complement flips the three sign bits and so picks the diagonally opposite corner: octant 5
  // (x and z negative) becomes 2.
  igAABox::getCorner(&box, ~plane._octant & 7, corner);
  return isInside(plane, corner) ? 1 : 0;
}

// Two half-spaces always meet unless they face apart and leave a gap.
int planesMeet(const igPlane& a, const igPlane& b) {
  // Unit normals that face apart cancel, so a near-zero sum marks them. The offsets then tell a
  // gap from an overlap: x <= 1 and -x <= -3 add up to -2, so no point is in both.
  const igVec3f sum = {a._norm.x + b._norm.x, a._norm.y + b._norm.y, a._norm.z + b._norm.z};
  return dot(sum, sum) < internal::kParallelLimit && a._offset + b._offset < 0.0f ? 0 : 1;
}

int containsPlanes(const igPlane& a, const igPlane& b) {
  // For unit normals this is the cosine between them: near 1 they face the same way, near -1 they
  // face apart.
  const float e = dot(a._norm, b._norm);
  if (std::fabs(e - 1.0f) < internal::kParallelLimit) return a._offset < b._offset ? 2 : 0;
  if (std::fabs(e + 1.0f) < internal::kParallelLimit) return isInside(a, internal::scaled(b._norm, b._offset)) ? 2 : 0;
  // The planes cross here, so each half-space holds a part of the other.
  return 1;
}

// Compares the signed distance of the centre from the plane with the radius. A ball that just
// touches from outside counts.
int intersectPlaneSphere(const igPlane& plane, const igSphere& sphere) {
  return sphere._radius >= 0.0f && dot(plane._norm, sphere._center) - plane._offset <= sphere._radius ? 1 : 0;
}

}  // namespace

namespace internal {

// With r = 2, a signed distance s of -2 gives 2 (wholly inside), 1 gives 1 (cut by the plane) and
// 3 gives 0.
int containsPlaneSphere(const igPlane& plane, const igSphere& sphere) {
  const float r = sphere._radius;
  if (r < 0.0f) return 0;
  const float s = dot(plane._norm, sphere._center) - plane._offset;
  if (s <= -r) return 2;
  return s <= r ? 1 : 0;
}

void extendPlaneByAABox(igPlane* plane, const igAABox& box) {
  if (isEmpty(box)) return;
  igVec3f corners[8];
  igAABox::getCorners(&box, corners);
  for (const igVec3f& corner : corners) igVolume::extendByPoint(plane, corner);
}

void extendPlaneBySphere(igPlane& plane, const igSphere& sphere) {
  const float r = sphere._radius;
  if (r < 0.0f) return;
  const igVec3f& c = sphere._center;
  // The point of the ball farthest along the normal stands for the whole ball. This needs a unit
  // `_norm`: normal (0, 1, 0), centre (0, 2, 0) and r = 3 give (0, 5, 0).
  extendByPoint(plane, {c.x + r * plane._norm.x, c.y + r * plane._norm.y, c.z + r * plane._norm.z});
}

}  // namespace internal

void igPlane::installPairFunctions() {
  Core::igMetaObject* self = _Meta;

  Core::igMetaObject* box = igAABox::getClassMeta();
  // The box rule takes the box first, so the operands are swapped; whether two volumes meet does
  // not depend on their order.
  setIntersectionFunction(self, box, [](igVolume* a, igVolume* b) {
    return internal::intersectBoxPlane(*static_cast<igAABox*>(b), internal::asPlane(a));
  });
  setContainsFunction(self, box, [](igVolume* a, igVolume* b) {
    return containsPlaneBox(internal::asPlane(a), *static_cast<igAABox*>(b));
  });
  setExtendByFunction(self, box, [](igVolume* a, igVolume* b) {
    internal::extendPlaneByAABox(&internal::asPlane(a), *static_cast<igAABox*>(b));
  });

  Core::igMetaObject* plane = igPlane::getClassMeta();
  setIntersectionFunction(
      self, plane, [](igVolume* a, igVolume* b) { return planesMeet(internal::asPlane(a), internal::asPlane(b)); });
  setContainsFunction(
      self, plane, [](igVolume* a, igVolume* b) { return containsPlanes(internal::asPlane(a), internal::asPlane(b)); });
  // Extending a plane by a plane leaves the first one as it was.
  setExtendByFunction(self, plane, [](igVolume*, igVolume*) {});

  Core::igMetaObject* sphere = igSphere::getClassMeta();
  setIntersectionFunction(self, sphere, [](igVolume* a, igVolume* b) {
    return intersectPlaneSphere(internal::asPlane(a), *static_cast<igSphere*>(b));
  });
  setContainsFunction(self, sphere, [](igVolume* a, igVolume* b) {
    return internal::containsPlaneSphere(internal::asPlane(a), *static_cast<igSphere*>(b));
  });
  setExtendByFunction(self, sphere, [](igVolume* a, igVolume* b) {
    internal::extendPlaneBySphere(internal::asPlane(a), *static_cast<igSphere*>(b));
  });
}

}  // namespace Gap::Math
