/*
 * Implements the operations of an axis-aligned box that need no second volume: corners, point and
 * ray tests, growth, transformation, emptiness and centre. When the class is set up, setUpAABox
 * installs them in the class's function cells, together with the pair operations. Cell functions
 * receive a plain igVolume and convert it to a box before calling the helpers. Reversed bounds
 * stand for an empty box, which growth handles without a check, while the ray tests and the
 * transform test for it explicitly.
 */
#include "engine/math/igAABox.h"

#include <cmath>

#include "engine/core/object/igFieldTable.h"
#include "engine/math/igMathInternal.h"
#include "engine/math/igMathMetaFields.h"
#include "engine/math/igMathSetup.h"
#include "engine/math/igVolumeRules.h"

namespace Gap::Math {

using internal::kLargestFloat;

namespace {

// The vectors have no initialiser in the class, so these field defaults are what make a new box
// start out empty.
void emptyMinimum(Core::igMetaField* field) {
  static_cast<igVec3fMetaField*>(field)->setDefault(igVec3f(kLargestFloat, kLargestFloat, kLargestFloat));
}
void emptyMaximum(Core::igMetaField* field) {
  static_cast<igVec3fMetaField*>(field)->setDefault(igVec3f(-kLargestFloat, -kLargestFloat, -kLargestFloat));
}

void setUpAABox() {
  igAABox::installFunctions();
  igAABox::installPairFunctions();
}

}  // namespace

IG_FIELDS(igAABox) = {
    IG_FIELD(igVec3fMetaField, _min).finish(&emptyMinimum),
    IG_FIELD(igVec3fMetaField, _max).finish(&emptyMaximum),
};
IG_DEFINE_META(igAABox, igVolume, .fields = &igAABox::_fields, .initializer = &setUpAABox,
               .libraryGuard = &igRegisterMathModule)

void igAABox::getCorner(const igAABox* box, int region, igVec3f& out) {
  // A set bit selects the minimum. Region 5 has the x and z bits set and gives (min x, max y, min
  // z).
  if (region < 0 || region > 7) return;
  out.x = region & 4 ? box->_min.x : box->_max.x;
  out.y = region & 2 ? box->_min.y : box->_max.y;
  out.z = region & 1 ? box->_min.z : box->_max.z;
}

void igAABox::getCorners(const igAABox* box, igVec3f out[8]) {
  // The bit sense is the reverse of getCorner's: corner 5 is (max x, min y, max z), which
  // getCorner returns for region 2.
  for (int k = 0; k < 8; ++k) {
    out[k].x = k & 4 ? box->_max.x : box->_min.x;
    out[k].y = k & 2 ? box->_max.y : box->_min.y;
    out[k].z = k & 1 ? box->_max.z : box->_min.z;
  }
}

namespace internal {

int containsPoint(const igAABox& box, const igVec3f& p) {
  // Points on a face count as inside. The answer is 2 or 0, never 1, since a point cannot be
  // partly contained. Reversed bounds fail the test, so an empty box holds no point.
  const bool inside = box._min.x <= p.x && p.x <= box._max.x && box._min.y <= p.y && p.y <= box._max.y &&
                      box._min.z <= p.z && p.z <= box._max.z;
  return inside ? 2 : 0;
}

void extendByPoint(igAABox& box, const igVec3f& p) {
  // With the default empty bounds, the first point becomes both minimum and maximum. fmin and fmax
  // return the other operand when one is NaN, so a NaN coordinate leaves a valid bound as it was.
  box._min.x = std::fmin(box._min.x, p.x);
  box._min.y = std::fmin(box._min.y, p.y);
  box._min.z = std::fmin(box._min.z, p.z);
  box._max.x = std::fmax(box._max.x, p.x);
  box._max.y = std::fmax(box._max.y, p.y);
  box._max.z = std::fmax(box._max.z, p.z);
}

}  // namespace internal

namespace {

// The slab test. The start inside the box answers 1 whatever the length;
// an empty box answers 0 (its reversed bounds would otherwise pass as slabs).
int aaboxTouchesRay(const igAABox& box, const igRay& ray) {
  if (internal::containsPoint(box, ray._pos) == 2) return 1;
  if (internal::isEmpty(box)) return 0;
  const float pos[3] = {ray._pos.x, ray._pos.y, ray._pos.z};
  const float dir[3] = {ray._dir.x, ray._dir.y, ray._dir.z};
  const float lo[3] = {box._min.x, box._min.y, box._min.z};
  const float hi[3] = {box._max.x, box._max.y, box._max.z};
  float tNear = -kLargestFloat;
  float tFar = kLargestFloat;
  for (int axis = 0; axis < 3; ++axis) {
    const float v = dir[axis];
    // A direction component this small cannot be divided by usefully. The ray runs along the slab,
    // so it misses if it starts outside and otherwise puts no limit on the interval.
    if (std::fabs(v) < internal::kParallelLimit) {
      if (pos[axis] < lo[axis] || pos[axis] > hi[axis]) return 0;
      continue;
    }
    float t1 = (lo[axis] - pos[axis]) / v;
    float t2 = (hi[axis] - pos[axis]) / v;
    // A negative direction meets the high face first. From 5 with direction -1 and a slab from 2
    // to 4, the values are 3 and 1, swapped to enter at 1 and leave at 3.
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) tNear = t1;
    if (t2 < tFar) tFar = t2;
    // Either the slabs share no common stretch or the box lies wholly behind the start.
    if (tNear > tFar || tFar < 0.0f) return 0;
  }
  // tNear counts multiples of _dir and is compared directly with _len, so both must use the same
  // unit. Starting at x = 0 with direction +1, a box whose near face is at x = 2 needs a length of
  // at least 2.
  return ray._len >= std::fabs(tNear) ? 1 : 0;
}

int aaboxHoldsRay(const igAABox& box, const igRay& ray) {
  if (internal::isEmpty(box)) return 0;
  const int a = internal::containsPoint(box, ray._pos);
  const int b = internal::containsPoint(box, internal::rayEnd(ray));
  // A box is convex, so when both ends are inside the whole segment is. With both ends outside,
  // the segment may still cross the box, which the slab test finds.
  if (a && b) return 2;
  if (a || b || aaboxTouchesRay(box, ray) == 1) return 1;
  return 0;
}

// The box of the transformed corners, without enumerating them.
void transformBox(igAABox& box, const igMatrix44f& m) {
  // The loop below sorts each pair of products, which would turn reversed bounds into an enormous
  // valid box.
  if (internal::isEmpty(box)) return;
  const float lo[3] = {box._min.x, box._min.y, box._min.z};
  const float hi[3] = {box._max.x, box._max.y, box._max.z};
  // Row 3 of the matrix holds the translation, which shifts both bounds alike.
  float newMin[3] = {m(3, 0), m(3, 1), m(3, 2)};
  float newMax[3] = {m(3, 0), m(3, 1), m(3, 2)};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const float a = m(j, i);
      const float e = a * lo[j];
      const float f = a * hi[j];
      // Each input axis adds its smaller product to the minimum and its larger one to the maximum.
      // With x from 1 to 2, a factor of -3 and a translation of 10, the products are -3 and -6,
      // giving 4 to 7.
      newMin[i] += e < f ? e : f;
      newMax[i] += e < f ? f : e;
    }
  }
  box._min.set(newMin[0], newMin[1], newMin[2]);
  box._max.set(newMax[0], newMax[1], newMax[2]);
}

}  // namespace

void igAABox::installFunctions() {
  Core::igMetaObject* meta = _Meta;
  setRayIntersectionFunction(meta, [](igVolume* v, igRay* ray) { return aaboxTouchesRay(internal::asAABox(v), *ray); });
  setContainsRayFunction(meta, [](igVolume* v, igRay* ray) { return aaboxHoldsRay(internal::asAABox(v), *ray); });
  // Adding the two ends is enough, because a box that holds both holds the segment between them.
  setExtendByRayFunction(meta, [](igVolume* v, igRay* ray) {
    internal::extendByPoint(internal::asAABox(v), ray->_pos);
    internal::extendByPoint(internal::asAABox(v), internal::rayEnd(*ray));
  });
  setContainsVecFunction(
      meta, [](igVolume* v, const igVec3f& p) { return internal::containsPoint(internal::asAABox(v), p); });
  setExtendByVecFunction(meta, [](igVolume* v, const igVec3f& p) { internal::extendByPoint(internal::asAABox(v), p); });
  setTransformFunction(meta, [](igVolume* v, const igMatrix44f& m) { transformBox(internal::asAABox(v), m); });
  setEmptyFunction(meta, [](igVolume* v) {
    internal::asAABox(v)._min.set(kLargestFloat, kLargestFloat, kLargestFloat);
    internal::asAABox(v)._max.set(-kLargestFloat, -kLargestFloat, -kLargestFloat);
  });
  setIsEmptyFunction(meta, [](igVolume* v) { return internal::isEmpty(internal::asAABox(v)) ? 1 : 0; });
  setGetCenterFunction(meta, [](igVolume* v, igVec3f& center) {
    const igAABox& box = internal::asAABox(v);
    // Halving before adding keeps large bounds from overflowing. The default empty box gives (0,
    // 0, 0).
    center.set(0.5f * box._min.x + 0.5f * box._max.x, 0.5f * box._min.y + 0.5f * box._max.y,
               0.5f * box._min.z + 0.5f * box._max.z);
  });
}

}  // namespace Gap::Math
