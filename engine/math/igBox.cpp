/*
 * Answers point, segment and extension requests for a convex solid bounded by six plane
 * references, and installs those answers as the volume functions of its class. Class registration
 * drives it: the guard brings in the math module and the plane class, and the initializer fills
 * the function tables, first for single operands and then for pairs. The installed lambdas turn
 * the generic volume back into a box and work through its planes. Containment answers are graded
 * from 0 to 2, while the intersection entry folds them to 0 or 1.
 */
#include "engine/math/igBox.h"

#include "engine/core/object/igFieldTable.h"
#include "engine/core/object/igObjectRefArrayMetaField.h"
#include "engine/math/igMathInternal.h"
#include "engine/math/igMathSetup.h"
#include "engine/math/igVolumeRules.h"

namespace Gap::Math {

using internal::kLargestFloat;

namespace {

void setUpBox() {
  igBox::installFunctions();
  igBox::installPairFunctions();
}

// One failing plane settles the answer, so a point never gets the partial result 1. A box whose
// six references are all null answers 2.
int boxHoldsPoint(const igBox& box, const igVec3f& p) {
  for (const igPlane* plane : box._planes)
    if (plane && !internal::isInside(*plane, p)) return 0;
  return 2;
}

// The segment clipped against the six planes: 2 when both ends are inside,
// 1 when a piece of it remains inside every plane, else 0.
int boxHoldsRay(const igBox& box, const igRay& ray) {
  const igVec3f end = internal::rayEnd(ray);
  // Full containment must be settled first: the loop skips each plane that has both ends inside,
  // so such a segment would fall through to the 1 at the end.
  if (boxHoldsPoint(box, ray._pos) && boxHoldsPoint(box, end)) return 2;
  float enter = 0.0f;
  float leave = 1.0f;
  for (const igPlane* plane : box._planes) {
    if (!plane) continue;
    const float s0 = internal::dot(plane->_norm, ray._pos) - plane->_offset;
    const float s1 = internal::dot(plane->_norm, end) - plane->_offset;
    const bool in0 = s0 <= 0.0f;
    const bool in1 = s1 <= 0.0f;
    if (in0 && in1) continue;
    if (!in0 && !in1) return 0;
    // The ends lie on different sides here, so the divisor is not zero. With s0 = 3 and s1 = -1, t
    // = 3 / 4 = 0.75: the segment comes inside three quarters along, and enter rises to 0.75.
    const float t = s0 / (s0 - s1);
    if (in0) {
      if (t < leave) leave = t;
    } else if (t > enter) {
      enter = t;
    }
    // Coming into one half-space after having left another leaves no common piece. Equal values
    // still count as a touch.
    if (enter > leave) return 0;
  }
  return 1;
}

}  // namespace

IG_FIELDS(igBox) = {
    IG_FIELD(Core::igObjectRefArrayMetaField, _planes).constructed(),
};
IG_DEFINE_META(igBox, igVolume, .fields = &igBox::_fields, .initializer = &setUpBox,
               .libraryGuard = &igBox::registerPlanesFirst)

void igBox::registerPlanesFirst() {
  igRegisterMathModule();
  igPlane::registerClass();
}

void igBox::getCorners(const igBox* box, igVec3f out[8]) {
  for (int k = 0; k < 8; ++k) {
    // k = 5 is binary 101 and selects planes 1, 2 and 5.
    const igPlane* a = box->_planes[k & 4 ? 1 : 0];
    const igPlane* b = box->_planes[k & 2 ? 3 : 2];
    const igPlane* c = box->_planes[k & 1 ? 5 : 4];
    if (a && b && c) igPlane::intersectPlanes(a, b, c, out[k]);
  }
}

void igBox::installFunctions() {
  Core::igMetaObject* meta = _Meta;
  setRayIntersectionFunction(
      meta, [](igVolume* v, igRay* ray) { return boxHoldsRay(internal::asBox(v), *ray) != 0 ? 1 : 0; });
  setContainsRayFunction(meta, [](igVolume* v, igRay* ray) { return boxHoldsRay(internal::asBox(v), *ray); });
  setExtendByRayFunction(meta, [](igVolume* v, igRay* ray) {
    const igVec3f end = internal::rayEnd(*ray);
    // A half-space is convex, so once it holds both ends it holds the whole segment.
    for (igPlane* plane : internal::asBox(v)._planes)
      if (plane) internal::extendByPoint(*plane, ray->_pos);
    for (igPlane* plane : internal::asBox(v)._planes)
      if (plane) internal::extendByPoint(*plane, end);
  });
  setContainsVecFunction(meta, [](igVolume* v, const igVec3f& p) { return boxHoldsPoint(internal::asBox(v), p); });
  setExtendByVecFunction(meta, [](igVolume* v, const igVec3f& p) {
    for (igPlane* plane : internal::asBox(v)._planes)
      if (plane) internal::extendByPoint(*plane, p);
  });
  setTransformFunction(meta, [](igVolume* v, const igMatrix44f& m) {
    for (igPlane* plane : internal::asBox(v)._planes)
      if (plane) igPlane::transform(plane, m);
  });
  setEmptyFunction(meta, [](igVolume* v) {
    // Opposite faces share the slot pairs 0/1, 2/3 and 4/5 because getCorners takes one plane from
    // each pair; another order would make it intersect parallel planes.
    static const igVec3f kFaces[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
      if (igPlane* plane = internal::asBox(v)._planes[i]) igPlane::set(plane, kFaces[i], -kLargestFloat);
  });
  setIsEmptyFunction(meta, [](igVolume*) { return 0; });
}

}  // namespace Gap::Math
