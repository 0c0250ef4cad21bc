// The pair operations whose first operand is an igBox.
#include "engine/math/igVolumePairRules.h"
#include "engine/math/igVolumeRules.h"

namespace Gap::Math {

namespace {

// 2 when all eight corners of the box are inside the plane, 0 when none is.
int containsBoxPlane(const igBox& box, const igPlane& plane) {
  // Zeroed because getCorners leaves a corner untouched when its three planes give no point; such
  // a corner is then tested as the origin instead of as uninitialised memory.
  igVec3f corners[8] = {};
  igBox::getCorners(&box, corners);
  int inside = 0;
  for (const igVec3f& corner : corners) inside += internal::isInside(plane, corner) ? 1 : 0;
  // The count grades the answer: 8 gives 2, 0 gives 0, and anything between, such as 5, means the
  // plane cuts through the corners and gives 1.
  if (inside == 8) return 2;
  return inside == 0 ? 0 : 1;
}

// The common answer of the six planes against the sphere, or 1 when they
// differ.
int containsBoxSphere(const igBox& box, const igSphere& sphere) {
  // A negative radius marks a sphere that holds nothing, so no plane is asked.
  if (sphere._radius < 0.0f) return 0;
  // -1 means that no plane has answered yet. It survives the loop only when all six references are
  // null, and the result is then 0.
  int first = -1;
  for (const igPlane* plane : box._planes) {
    if (!plane) continue;
    const int answer = internal::containsPlaneSphere(*plane, sphere);
    if (first < 0)
      first = answer;
    else if (answer != first)
      return 1;
  }
  return first < 0 ? 0 : first;
}

// The planes of a are tested against the corners of b, so the operands are not interchangeable: a
// large box around a small one gives 2, the reverse does not.
int containsBoxes(const igBox& a, const igBox& b) {
  igVec3f corners[8] = {};
  igBox::getCorners(&b, corners);
  return internal::pointTest(a, corners);
}

// The corners of b are copied out before a plane of a moves, so extending a box by itself still
// works from one consistent set of corners.
void extendByBoxes(igBox& a, const igBox& b) {
  igVec3f corners[8] = {};
  igBox::getCorners(&b, corners);
  for (igPlane* plane : a._planes)
    if (plane)
      for (const igVec3f& corner : corners) internal::extendByPoint(*plane, corner);
}

}  // namespace

namespace internal {

// Counts the inside corners plane by plane. Counts of 8, 8, 8, 8, 8 and 3 give 1; a single count
// of 0 gives 0, because that plane has all eight points outside. With no planes at all both flags
// stay true and the answer is 2.
int pointTest(const igBox& box, const igVec3f points[8]) {
  bool all = true;
  bool eachPlane = true;
  for (const igPlane* plane : box._planes) {
    if (!plane) continue;
    int inside = 0;
    for (int k = 0; k < 8; ++k) inside += isInside(*plane, points[k]) ? 1 : 0;
    all = all && inside == 8;
    eachPlane = eachPlane && inside > 0;
  }
  if (all) return 2;
  return eachPlane ? 1 : 0;
}

int containsBoxAABox(const igBox& planes, const igAABox& box) {
  // Emptiness is checked before the corners are taken, since an empty box has no meaningful
  // corners to test.
  if (isEmpty(box)) return 0;
  igVec3f corners[8];
  igAABox::getCorners(&box, corners);
  return pointTest(planes, corners);
}

}  // namespace internal

// Each entry is keyed by the class pair, with the box as first operand; the static casts rely on
// the second operand being of the class registered beside it. Intersection entries reuse the
// containment test and reduce 1 and 2 to 1.
void igBox::installPairFunctions() {
  Core::igMetaObject* self = _Meta;

  Core::igMetaObject* box = igAABox::getClassMeta();
  setIntersectionFunction(self, box, [](igVolume* a, igVolume* b) {
    return internal::containsBoxAABox(internal::asBox(a), *static_cast<igAABox*>(b)) != 0 ? 1 : 0;
  });
  setContainsFunction(self, box, [](igVolume* a, igVolume* b) {
    return internal::containsBoxAABox(internal::asBox(a), *static_cast<igAABox*>(b));
  });
  setExtendByFunction(self, box, [](igVolume* a, igVolume* b) {
    for (igPlane* plane : internal::asBox(a)._planes)
      if (plane) internal::extendPlaneByAABox(plane, *static_cast<igAABox*>(b));
  });

  // Planes get only the intersection and containment entries; no extension by a plane is installed
  // here.
  Core::igMetaObject* plane = igPlane::getClassMeta();
  setIntersectionFunction(self, plane, [](igVolume* a, igVolume* b) {
    return containsBoxPlane(internal::asBox(a), *static_cast<igPlane*>(b)) != 0 ? 1 : 0;
  });
  setContainsFunction(self, plane, [](igVolume* a, igVolume* b) {
    return containsBoxPlane(internal::asBox(a), *static_cast<igPlane*>(b));
  });

  Core::igMetaObject* sphere = igSphere::getClassMeta();
  setIntersectionFunction(self, sphere, [](igVolume* a, igVolume* b) {
    return containsBoxSphere(internal::asBox(a), *static_cast<igSphere*>(b)) != 0 ? 1 : 0;
  });
  setContainsFunction(self, sphere, [](igVolume* a, igVolume* b) {
    return containsBoxSphere(internal::asBox(a), *static_cast<igSphere*>(b));
  });
  setExtendByFunction(self, sphere, [](igVolume* a, igVolume* b) {
    for (igPlane* plane : internal::asBox(a)._planes)
      if (plane) internal::extendPlaneBySphere(*plane, *static_cast<igSphere*>(b));
  });

  // Both operands are boxes here, so both go through asBox.
  Core::igMetaObject* planes = igBox::getClassMeta();
  setIntersectionFunction(self, planes, [](igVolume* a, igVolume* b) {
    return containsBoxes(internal::asBox(a), internal::asBox(b)) != 0 ? 1 : 0;
  });
  setContainsFunction(self, planes,
                      [](igVolume* a, igVolume* b) { return containsBoxes(internal::asBox(a), internal::asBox(b)); });
  setExtendByFunction(self, planes,
                      [](igVolume* a, igVolume* b) { extendByBoxes(internal::asBox(a), internal::asBox(b)); });
}

}  // namespace Gap::Math
