// A bounded segment from `_pos` to `_pos` + `_len` x `_dir` (`_dir` meant to
// be of unit length). Not a volume: it is the argument of the volumes' ray
// operations.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Math {

class igRay : public Core::igObject {
  IG_DECLARE_META(igRay)

 public:
  // Both ends transformed as points; `_dir` becomes the normalised
  // difference and `_len` its length (a zero-length result is the caller's
  // error).
  static void transform(igRay* ray, const igMatrix44f& m);

  // Which side of a triangle a ray may meet.
  enum Facing { kFront = 0, kBack = 1, kBothSides = 2 };
  // The distance along the ray to the triangle (v0, v1, v2), with the hit
  // point and the unit normal (v1 - v0) x (v2 - v0); or -1 (zero-area
  // triangle), -2 (parallel within 5e-7, the wrong side for `facing`, or a
  // NaN), -3 (behind the start, -0 included, or beyond `_len`), -4 (outside
  // the triangle). `normal` is written from step -2 on, `hit` from -4 on.
  static float intersectTriangle(const igRay* ray, const igVec3f& v0, const igVec3f& v1, const igVec3f& v2,
                                 igVec3f& hit, igVec3f& normal, int facing);

  // Reflected fields.
  igVec3f _pos;
  igVec3f _dir;
  float _len;
};

}  // namespace Gap::Math
