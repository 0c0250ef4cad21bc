// The single-volume rules that the pair operations of other volume classes
// build on (the math library's own sources only).
#pragma once

#include <cmath>

#include "engine/math/igAABox.h"
#include "engine/math/igBox.h"
#include "engine/math/igPlane.h"
#include "engine/math/igRay.h"
#include "engine/math/igSphere.h"

namespace Gap::Math::internal {

// The largest finite float: the bounds of an empty box.
inline constexpr float kLargestFloat = 3.4028235e38f;
// Near-zero ray direction components and parallel tests.
inline constexpr float kParallelLimit = 5e-7f;

// v / |v| component by component (a zero vector is the caller's error).
inline igVec3f unitOf(const igVec3f& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / length, v.y / length, v.z / length};
}
inline igVec3f difference(const igVec3f& a, const igVec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline float squared(float v) { return v * v; }

// A dispatched operand as the class its cell belongs to.
inline igAABox& asAABox(igVolume* volume) { return *static_cast<igAABox*>(volume); }
inline igPlane& asPlane(igVolume* volume) { return *static_cast<igPlane*>(volume); }
inline igSphere& asSphere(igVolume* volume) { return *static_cast<igSphere*>(volume); }
inline igBox& asBox(igVolume* volume) { return *static_cast<igBox*>(volume); }

inline bool isEmpty(const igAABox& box) {
  return box._min.x > box._max.x || box._min.y > box._max.y || box._min.z > box._max.z;
}
inline bool isEmpty(const igSphere& sphere) { return sphere._radius < 0.0f; }

// 2 when min <= p <= max on every axis, else 0.
int containsPoint(const igAABox& box, const igVec3f& p);
// Each axis widened to include p.
void extendByPoint(igAABox& box, const igVec3f& p);

// n . p - d <= 0.
bool isInside(const igPlane& plane, const igVec3f& p);
// The plane moved outward along its normal until p is inside.
void extendByPoint(igPlane& plane, const igVec3f& p);

// _pos + _len x _dir.
igVec3f rayEnd(const igRay& ray);

}  // namespace Gap::Math::internal
