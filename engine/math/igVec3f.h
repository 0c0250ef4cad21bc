// A plain value of three floats: a point, a direction, a normal or an axis.
#pragma once

#include "engine/math/igMathEnums.h"

namespace Gap::Math {

struct igMatrix44f;

struct igVec3f {
  float x;
  float y;
  float z;

  igVec3f() = default;
  constexpr igVec3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  void set(float x_, float y_, float z_) {
    x = x_;
    y = y_;
    z = z_;
  }
  // Answers this value, now equal to src.
  igVec3f& copy(const igVec3f& src) {
    *this = src;
    return *this;
  }

  // Destination first; the destination may be one of the sources.
  static void cross(igVec3f& dst, const igVec3f& a, const igVec3f& b);
  static void lerp(igVec3f& dst, const igVec3f& a, const igVec3f& b, float t);
  // The cubic Bezier point of four control points at t (repeated lerps).
  static void bezier(igVec3f& dst, const igVec3f& p0, const igVec3f& p1, const igVec3f& p2, const igVec3f& p3, float t);
  // The octant of v; zero counts as positive.
  static IG_MATH_SPATIAL_REGION getSpatialRegion(const igVec3f& v);
  // src as a direction through the upper 3 x 3 of m (translation ignored).
  static void transformVector(igVec3f& dst, const igVec3f& src, const igMatrix44f& m);
  // (src, 1) x m with the homogeneous divide; a |w'| below 5e-7 divides by
  // +5e-7 whatever its sign.
  static void transformPoint(igVec3f& dst, const igVec3f& src, const igMatrix44f& m);
};

static_assert(sizeof(igVec3f) == 12, "three floats, no padding");

// Three floats in a 16-byte aligned slot of four.
struct alignas(16) igVec3fAligned {
  float x;
  float y;
  float z;
};

static_assert(sizeof(igVec3fAligned) == 16, "one aligned slot of four floats");

}  // namespace Gap::Math
