// The pair operations whose first operand is an igAABox.
#include <cmath>

#include "engine/math/igVolumePairRules.h"
#include "engine/math/igVolumeRules.h"

namespace Gap::Math {

using internal::isEmpty;

namespace {

// Inclusive overlap on every axis; empty boxes never overlap by it.
int intersectAABoxes(const igAABox& a, const igAABox& b) {
  // Boxes that only share a face, edge or corner count as overlapping, since the comparisons
  // include equality.
  return a._min.x <= b._max.x && b._min.x <= a._max.x && a._min.y <= b._max.y && b._min.y <= a._max.y &&
                 a._min.z <= b._max.z && b._min.z <= a._max.z
             ? 1
             : 0;
}

int containsAABoxes(igAABox* a, igAABox* b) {
  // Answers 0 for no overlap, 1 for partial overlap and 2 when b lies wholly within a. On each
  // axis, 0 to 10 against 2 to 5 gives 2, while 0 to 10 against 8 to 12 gives 1. Equal boxes give
  // 2.
  if (isEmpty(*a) || isEmpty(*b) || igVolume::intersect(a, b) == 0) return 0;
  const bool inside = a->_min.x <= b->_min.x && a->_min.y <= b->_min.y && a->_min.z <= b->_min.z &&
                      a->_max.x >= b->_max.x && a->_max.y >= b->_max.y && a->_max.z >= b->_max.z;
  return inside ? 2 : 1;
}

void extendAABoxByAABox(igAABox& a, const igAABox& b) {
  // If b has the default empty bounds, they lose every comparison and a stays as it was.
  a._min.set(std::fmin(a._min.x, b._min.x), std::fmin(a._min.y, b._min.y), std::fmin(a._min.z, b._min.z));
  a._max.set(std::fmax(a._max.x, b._max.x), std::fmax(a._max.y, b._max.y), std::fmax(a._max.z, b._max.z));
}

// 1 when the sphere reaches past any face plane of the box, else 2.
int containsAABoxSphere(const igAABox& box, const igSphere& sphere) {
  if (internal::intersectBoxSphere(box, sphere) == 0) return 0;
  const igVec3f& c = sphere._center;
  // Squared distances from the centre to the six face planes, compared with the squared radius so
  // that no root is needed. In a box from 0 to 10 on every axis with the centre at (5, 5, 5),
  // radius 5 gives 2 because 25 is not above 25, and radius 6 gives 1.
  const float reach[6] = {internal::squared(c.x - box._min.x), internal::squared(c.y - box._min.y),
                          internal::squared(c.z - box._min.z), internal::squared(c.x - box._max.x),
                          internal::squared(c.y - box._max.y), internal::squared(c.z - box._max.z)};
  const float r2 = internal::squared(sphere._radius);
  for (float d : reach)
    if (r2 > d) return 1;
  return 2;
}

void extendAABoxBySphere(igAABox& box, const igSphere& sphere) {
  const float r = sphere._radius;
  // A negative radius marks an empty sphere. Without this return, the swapped signs could still
  // push a bound outwards. A radius of 0 adds just the centre.
  if (r < 0.0f) return;
  const igVec3f& c = sphere._center;
  box._min.set(std::fmin(box._min.x, c.x - r), std::fmin(box._min.y, c.y - r), std::fmin(box._min.z, c.z - r));
  box._max.set(std::fmax(box._max.x, c.x + r), std::fmax(box._max.y, c.y + r), std::fmax(box._max.z, c.z + r));
}

// Reduces the igBox to its eight corners and grows by each in turn, so the result is the
// axis-aligned bound of those corners and may be larger than the igBox itself.
void extendAABoxByBox(igAABox& box, const igBox& planes) {
  igVec3f corners[8] = {};
  igBox::getCorners(&planes, corners);
  for (const igVec3f& corner : corners) internal::extendByPoint(box, corner);
}

}  // namespace

namespace internal {

int intersectBoxSphere(const igAABox& box, const igSphere& sphere) {
  // The radius is squared below, which would lose its sign, so a negative one has to be rejected
  // here.
  if (isEmpty(box) || sphere._radius < 0.0f) return 0;
  const float c[3] = {sphere._center.x, sphere._center.y, sphere._center.z};
  const float lo[3] = {box._min.x, box._min.y, box._min.z};
  const float hi[3] = {box._max.x, box._max.y, box._max.z};
  float distance = 0.0f;
  // Sums the squared distance from the centre to the nearest point of the box; an axis on which
  // the centre lies between the bounds adds nothing. For a box from 0 to 10 and a centre at (13,
  // 14, 5), the sum is 9 + 16 = 25, so radius 5 just touches.
  for (int axis = 0; axis < 3; ++axis) {
    if (c[axis] < lo[axis])
      distance += internal::squared(lo[axis] - c[axis]);
    else if (c[axis] > hi[axis])
      distance += internal::squared(c[axis] - hi[axis]);
  }
  return distance <= internal::squared(sphere._radius) ? 1 : 0;
}

int intersectBoxPlane(const igAABox& box, const igPlane& plane) {
  if (isEmpty(box)) return 0;
  igVec3f corner;
  // A single corner decides the test. Inverting the octant swaps minimum and maximum on every
  // axis: octant 5 becomes region 2, the corner (max x, min y, max z). The mask is needed because
  // a bare inversion gives a negative region, for which getCorner writes nothing.
  igAABox::getCorner(&box, ~plane._octant & 7, corner);
  return isInside(plane, corner) ? 1 : 0;
}

}  // namespace internal

void igAABox::installPairFunctions() {
  Core::igMetaObject* self = _Meta;

  Core::igMetaObject* box = igAABox::getClassMeta();
  // Each function casts its operands to the two classes it is installed under, so the class
  // arguments and the casts must be changed together.
  setIntersectionFunction(
      self, box, [](igVolume* a, igVolume* b) { return intersectAABoxes(internal::asAABox(a), internal::asAABox(b)); });
  setContainsFunction(self, box, [](igVolume* a, igVolume* b) {
    return containsAABoxes(&internal::asAABox(a), static_cast<igAABox*>(b));
  });
  setExtendByFunction(self, box,
                      [](igVolume* a, igVolume* b) { extendAABoxByAABox(internal::asAABox(a), internal::asAABox(b)); });

  Core::igMetaObject* plane = igPlane::getClassMeta();
  setIntersectionFunction(self, plane, [](igVolume* a, igVolume* b) {
    return internal::intersectBoxPlane(internal::asAABox(a), *static_cast<igPlane*>(b));
  });
  // Gives the same 0 or 1 as the intersection and never 2. No extend function is installed for
  // planes here.
  setContainsFunction(self, plane, [](igVolume* a, igVolume* b) {
    return isEmpty(internal::asAABox(a)) ? 0
                                         : internal::intersectBoxPlane(internal::asAABox(a), *static_cast<igPlane*>(b));
  });

  Core::igMetaObject* sphere = igSphere::getClassMeta();
  setIntersectionFunction(self, sphere, [](igVolume* a, igVolume* b) {
    return internal::intersectBoxSphere(internal::asAABox(a), *static_cast<igSphere*>(b));
  });
  setContainsFunction(self, sphere, [](igVolume* a, igVolume* b) {
    return containsAABoxSphere(internal::asAABox(a), *static_cast<igSphere*>(b));
  });
  setExtendByFunction(self, sphere, [](igVolume* a, igVolume* b) {
    extendAABoxBySphere(internal::asAABox(a), *static_cast<igSphere*>(b));
  });

  Core::igMetaObject* planes = igBox::getClassMeta();
  // The helper takes the igBox first, so the operands are swapped, and any non-zero containment
  // answer is reduced to 1.
  setIntersectionFunction(self, planes, [](igVolume* a, igVolume* b) {
    return internal::containsBoxAABox(*static_cast<igBox*>(b), internal::asAABox(a)) != 0 ? 1 : 0;
  });
  setContainsFunction(self, planes, [](igVolume* a, igVolume* b) {
    return internal::containsBoxAABox(*static_cast<igBox*>(b), internal::asAABox(a));
  });
  setExtendByFunction(
      self, planes, [](igVolume* a, igVolume* b) { extendAABoxByBox(internal::asAABox(a), *static_cast<igBox*>(b)); });
}

}  // namespace Gap::Math
