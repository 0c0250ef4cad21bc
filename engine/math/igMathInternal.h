// Small helpers shared by the math library's own sources (not its interface).
#pragma once

#include <cmath>

#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Math::internal {

// The divisor of a homogeneous point whose w' is this close to zero.
inline constexpr float kNearZeroW = 5e-7f;
// The smallest normal float: singular determinants, lengths too short to normalise.
inline constexpr float kSmallestNormal = 1.1754944e-38f;

inline float dot(const igVec3f& a, const igVec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline igVec3f scaled(const igVec3f& v, float s) { return {v.x * s, v.y * s, v.z * s}; }

// v / |v|, unguarded: a zero vector is the caller's error.
inline igVec3f normalized(const igVec3f& v) { return scaled(v, 1.0f / std::sqrt(dot(v, v))); }

inline igVec3f row(const igMatrix44f& m, int r) { return {m(r, 0), m(r, 1), m(r, 2)}; }

inline void setRow(igMatrix44f& m, int r, const igVec3f& v) {
  m(r, 0) = v.x;
  m(r, 1) = v.y;
  m(r, 2) = v.z;
}

// Elements 3, 7, 11 = 0 and row 3 = (0, 0, 0, 1): what the make... forms add
// to a set... form.
inline void clearAffineBorder(igMatrix44f& m) {
  m.m[3] = m.m[7] = m.m[11] = 0.0f;
  m.m[12] = m.m[13] = m.m[14] = 0.0f;
  m.m[15] = 1.0f;
}

// (src, 1) x m with the homogeneous divide.
inline igVec3f transformPoint(const igMatrix44f& m, const igVec3f& s) {
  const float x = s.x * m.m[0] + s.y * m.m[4] + s.z * m.m[8] + m.m[12];
  const float y = s.x * m.m[1] + s.y * m.m[5] + s.z * m.m[9] + m.m[13];
  const float z = s.x * m.m[2] + s.y * m.m[6] + s.z * m.m[10] + m.m[14];
  const float w = s.x * m.m[3] + s.y * m.m[7] + s.z * m.m[11] + m.m[15];
  if (w == 1.0f) return {x, y, z};
  const float inverse = std::fabs(w) < kNearZeroW ? 1.0f / kNearZeroW : 1.0f / w;
  return {x * inverse, y * inverse, z * inverse};
}

inline igVec3f transformVector(const igMatrix44f& m, const igVec3f& s) {
  return {s.x * m.m[0] + s.y * m.m[4] + s.z * m.m[8], s.x * m.m[1] + s.y * m.m[5] + s.z * m.m[9],
          s.x * m.m[2] + s.y * m.m[6] + s.z * m.m[10]};
}

// Vertex v of a destination array whose vertices are `stride` bytes apart.
inline float* strided(void* dst, int v, int stride) {
  return reinterpret_cast<float*>(static_cast<char*>(dst) + v * stride);
}

// The Euler angles (of igMatrix44f::makeEulerRotation) of the rows of an
// orthonormal, right-handed rotation, with the gimbal-lock rule.
void eulerAnglesOfRows(const igVec3f rows[3], float& x, float& y, float& z);

}  // namespace Gap::Math::internal
