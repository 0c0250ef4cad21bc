/*
 * Implements a plane as a volume: the half space of points p with dot(_norm, p) <= _offset.
 * Registering the class runs an initializer that installs its functions on the meta object, and
 * small lambdas there cast the generic volume and pass it to the typed helpers. Setting and
 * transforming rewrite the normal, offset and octant together, while extending moves only the
 * offset. The containment helpers answer 2 for wholly inside, 1 for partly and 0 for outside.
 */
#include "engine/math/igPlane.h"

#include <cmath>

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathInternal.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igMathSetup.h"
#include "engine/math/igVolumeRules.h"

namespace Gap::Math {

using internal::dot;

namespace {

void setUpPlane() {
  igPlane::installFunctions();
  igPlane::installPairFunctions();
}

}  // namespace

IG_FIELDS(igPlane) = {
    IG_FIELD(igVec3fMetaField, _norm),
    IG_FIELD(Core::igFloatMetaField, _offset),
    IG_FIELD(Core::igEnumMetaField, _octant).metaEnum(&getMetaEnum_IG_MATH_SPATIAL_REGION, 0),
};
IG_DEFINE_META(igPlane, igVolume, .fields = &igPlane::_fields, .initializer = &setUpPlane,
               .libraryGuard = &igRegisterMathModule)

void igPlane::set(igPlane* plane, const igVec3f& normal, float offset) {
  plane->_norm = internal::unitOf(normal);
  // The offset is a distance along the unit normal and is not rescaled with it: normal (0, 0, 2)
  // and offset 3 describe z = 3, not z = 1.5.
  plane->_offset = offset;
  plane->_octant = igVec3f::getSpatialRegion(plane->_norm);
}

void igPlane::transform(igPlane* plane, const igMatrix44f& m) {
  igVec3f point;
  // A unit normal times the offset is a point on the plane. It has to be taken before _norm is
  // replaced, and the new offset is measured from its image.
  igVec3f::transformPoint(point, internal::scaled(plane->_norm, plane->_offset), m);
  // Row r of the cofactor matrix holds the cofactors of row r of m.
  igMatrix44f cofactors;
  igMatrix44f::makeIdentity(cofactors);
  for (int r = 0; r < 3; ++r) {
    const int r1 = (r + 1) % 3;
    const int r2 = (r + 2) % 3;
    for (int c = 0; c < 3; ++c) {
      const int c1 = (c + 1) % 3;
      const int c2 = (c + 2) % 3;
      // The cyclic indices supply the cofactor signs. Cofactors keep the normal perpendicular
      // under uneven scale, where m itself would not: scale (2, 1, 1) turns direction (1, 1, 0)
      // into (1, 2, 0), still perpendicular to (2, -1, 0), the image of (1, -1, 0). No determinant
      // is divided by, as the length is normalised afterwards.
      cofactors(r, c) = m(r1, c1) * m(r2, c2) - m(r1, c2) * m(r2, c1);
    }
  }
  igVec3f normal;
  igVec3f::transformVector(normal, plane->_norm, cofactors);
  plane->_norm = internal::unitOf(normal);
  plane->_offset = dot(plane->_norm, point);
  plane->_octant = igVec3f::getSpatialRegion(plane->_norm);
}

int igPlane::intersectPlanes(const igPlane* a, const igPlane* b, const igPlane* c, igVec3f& out) {
  igVec3f bc, ca, ab;
  igVec3f::cross(bc, b->_norm, c->_norm);
  igVec3f::cross(ca, c->_norm, a->_norm);
  igVec3f::cross(ab, a->_norm, b->_norm);
  // Cramer's rule: each offset weights the cross product of the other two normals. Planes x = 1, y
  // = 2 and z = 3 give det 1 and the point (1, 2, 3).
  const float det = dot(a->_norm, bc);
  // The determinant vanishes when the normals lie in one plane, as with two parallel planes; out
  // is then left untouched.
  if (std::fabs(det) < internal::kSmallestNormal) return 0;
  out.set((a->_offset * bc.x + b->_offset * ca.x + c->_offset * ab.x) / det,
          (a->_offset * bc.y + b->_offset * ca.y + c->_offset * ab.y) / det,
          (a->_offset * bc.z + b->_offset * ca.z + c->_offset * ab.z) / det);
  return 1;
}

namespace internal {

bool isInside(const igPlane& plane, const igVec3f& p) { return dot(plane._norm, p) - plane._offset <= 0.0f; }

// The offset can only grow, and the normal stays: z <= 3 extended by a point at z = 5 becomes z <=
// 5.
void extendByPoint(igPlane& plane, const igVec3f& p) { plane._offset = std::fmax(plane._offset, dot(plane._norm, p)); }

}  // namespace internal

namespace {

int planeTouchesRay(const igPlane& plane, const igRay& ray) {
  // The signed distance of the ray's start. It changes linearly along the ray, so if neither end
  // is inside, nothing between them is.
  const float s = dot(plane._norm, ray._pos) - plane._offset;
  return s <= 0.0f || s + ray._len * dot(plane._norm, ray._dir) <= 0.0f ? 1 : 0;
}

int planeHoldsPoint(const igPlane& plane, const igVec3f& p) { return internal::isInside(plane, p) ? 2 : 0; }

int planeHoldsRay(const igPlane& plane, const igRay& ray) {
  const int a = planeHoldsPoint(plane, ray._pos);
  const int b = planeHoldsPoint(plane, internal::rayEnd(ray));
  // A half space is convex, so two inside ends put the whole ray inside.
  if (a == 2 && b == 2) return 2;
  return a || b ? 1 : 0;
}

}  // namespace

void igPlane::installFunctions() {
  Core::igMetaObject* meta = _Meta;
  setRayIntersectionFunction(meta, [](igVolume* v, igRay* ray) { return planeTouchesRay(internal::asPlane(v), *ray); });
  setContainsRayFunction(meta, [](igVolume* v, igRay* ray) { return planeHoldsRay(internal::asPlane(v), *ray); });
  setExtendByRayFunction(meta, [](igVolume* v, igRay* ray) {
    internal::extendByPoint(internal::asPlane(v), ray->_pos);
    internal::extendByPoint(internal::asPlane(v), internal::rayEnd(*ray));
  });
  setContainsVecFunction(meta, [](igVolume* v, const igVec3f& p) { return planeHoldsPoint(internal::asPlane(v), p); });
  setExtendByVecFunction(meta, [](igVolume* v, const igVec3f& p) { internal::extendByPoint(internal::asPlane(v), p); });
  setTransformFunction(meta, [](igVolume* v, const igMatrix44f& m) { igPlane::transform(&internal::asPlane(v), m); });
  // A plane has no empty state: emptying leaves it unchanged, and a later extension starts from
  // the old offset.
  setEmptyFunction(meta, [](igVolume*) {});
  setIsEmptyFunction(meta, [](igVolume*) { return 0; });
  // A half space has no middle, so the point of the plane nearest the origin stands in for it.
  setGetCenterFunction(meta, [](igVolume* v, igVec3f& center) {
    center = internal::scaled(internal::asPlane(v)._norm, internal::asPlane(v)._offset);
  });
}

}  // namespace Gap::Math
