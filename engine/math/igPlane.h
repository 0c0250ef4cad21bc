// A half-space: the points p with _norm . p - _offset <= 0 are inside; the
// plane itself is _norm . p = _offset. `_octant` caches the octant of the
// normal (igVec3f::getSpatialRegion).
#pragma once

#include "engine/math/igMathEnums.h"
#include "engine/math/igVolume.h"

namespace Gap::Math {

class igPlane : public igVolume {
  IG_DECLARE_META(igPlane)

 public:
  // _norm = normal / |normal| (a zero normal is the caller's error),
  // _offset = offset, _octant of the new normal.
  static void set(igPlane* plane, const igVec3f& normal, float offset);
  // The plane through m: a point of it transformed as a point, the normal
  // through the cofactors of m's upper 3 x 3 and normalised; `_octant`
  // recomputed.
  static void transform(igPlane* plane, const igMatrix44f& m);
  // The common point of three planes in `out`: 1, or 0 with `out` untouched
  // when the normals are dependent.
  static int intersectPlanes(const igPlane* a, const igPlane* b, const igPlane* c, igVec3f& out);

  static void installFunctions();
  static void installPairFunctions();

  // Reflected fields.
  igVec3f _norm;
  float _offset;
  // An IG_MATH_SPATIAL_REGION value, held as an int: a file may hold any
  // number here.
  int _octant;
};

}  // namespace Gap::Math
