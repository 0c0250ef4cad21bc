// Projection and view matrices.
#include <cmath>

#include "engine/math/igMathInternal.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Math {

using internal::dot;

// Maps the box to -1..1 on each axis, with the eye looking along -z: x = l gives -1 and x = r
// gives 1, z = -n gives -1 and z = -f gives 1. Paired bounds must differ, as their differences are
// divisors.
void igMatrix44f::makeOrtho(igMatrix44f& dst, float l, float r, float b, float t, float n, float f) {
  dst = {};
  dst(0, 0) = 2.0f / (r - l);
  dst(1, 1) = 2.0f / (t - b);
  dst(2, 2) = -2.0f / (f - n);
  dst(3, 0) = -(r + l) / (r - l);
  dst(3, 1) = -(t + b) / (t - b);
  dst(3, 2) = -(f + n) / (f - n);
  dst(3, 3) = 1.0f;
}

void igMatrix44f::makeFrustum(igMatrix44f& dst, float l, float r, float b, float t, float n, float f) {
  dst = {};
  dst(0, 0) = 2.0f * n / (r - l);
  dst(1, 1) = 2.0f * n / (t - b);
  dst(2, 0) = (r + l) / (r - l);
  dst(2, 1) = (t + b) / (t - b);
  dst(2, 2) = -(f + n) / (f - n);
  // Makes w' = -z, so the later division by w shrinks distant points. At z = -n, z' is -n and w'
  // is n, giving -1; at z = -f the quotient is 1.
  dst(2, 3) = -1.0f;
  dst(3, 2) = -2.0f * f * n / (f - n);
}

void igMatrix44f::makePerspective(igMatrix44f& dst, float fovX, float fovY, float aspect, float n, float f) {
  // The aspect relates the tangents of the half angles, not the angles: fovY = pi / 2 with aspect
  // 2 gives fovX = 2 atan(2), about 2.21, hence r = 2n and t = n.
  if (fovX < 0.0f)
    fovX = 2.0f * std::atan(std::tan(fovY / 2.0f) * aspect);
  else
    fovY = 2.0f * std::atan(std::tan(fovX / 2.0f) / aspect);
  const float r = n * std::tan(fovX / 2.0f);
  const float t = n * std::tan(fovY / 2.0f);
  makeFrustum(dst, -r, r, -t, t, n, f);
}

namespace {

// Normalised unless too short to divide by.
igVec3f normalizedIfLong(const igVec3f& v) {
  // The limit applies to the squared length, so vectors shorter than about 1.1e-19, zero included,
  // come back unchanged.
  const float length2 = dot(v, v);
  return length2 > internal::kSmallestNormal ? internal::scaled(v, 1.0f / std::sqrt(length2)) : v;
}

// The view of an eye looking along -z.
void makeView(igMatrix44f& dst, const igVec3f& eye, const igVec3f& zAxis, const igVec3f& up) {
  const igVec3f z = normalizedIfLong(zAxis);
  igVec3f x, y;
  // up must not be parallel to the z axis: a zero cross product makes both x and y zero. y needs
  // no normalising, being the product of two perpendicular unit vectors.
  igVec3f::cross(x, normalizedIfLong(up), z);
  x = normalizedIfLong(x);
  igVec3f::cross(y, z, x);
  const igVec3f axes[3] = {x, y, z};
  // The axes go into columns, which inverts the eye's rotation, and row 3 moves the eye to the
  // origin. An eye at (0, 0, 5) looking at the origin with up along y gets row 3 = (0, 0, -5).
  for (int c = 0; c < 3; ++c) {
    dst(0, c) = axes[c].x;
    dst(1, c) = axes[c].y;
    dst(2, c) = axes[c].z;
    dst(3, c) = -dot(axes[c], eye);
  }
  dst(0, 3) = dst(1, 3) = dst(2, 3) = 0.0f;
  dst(3, 3) = 1.0f;
}

}  // namespace

void igMatrix44f::makeLookAt(igMatrix44f& dst, const igVec3f& eye, const igVec3f& target, const igVec3f& up) {
  makeView(dst, eye, {eye.x - target.x, eye.y - target.y, eye.z - target.z}, up);
}

void igMatrix44f::makeLookAtDirection(igMatrix44f& dst, const igVec3f& eye, const igVec3f& direction,
                                      const igVec3f& up) {
  makeView(dst, eye, {-direction.x, -direction.y, -direction.z}, up);
}

}  // namespace Gap::Math
