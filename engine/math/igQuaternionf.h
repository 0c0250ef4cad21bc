// A float quaternion (x, y, z, w): vector part first, scalar w last.
#pragma once

namespace Gap::Math {

struct igMatrix44f;

struct igQuaternionf {
  float x;
  float y;
  float z;
  float w;

  static void setFromMatrix(igQuaternionf& q, const igMatrix44f& m);
  // The rotation of q (not normalised) as a full 4 x 4 with no translation.
  static void getMatrix(const igQuaternionf& q, igMatrix44f& m);
  // The same rotation into the upper 3 x 3 only.
  static void getRotation(const igQuaternionf& q, igMatrix44f& m);
  // The Euler angles of igMatrix44f::makeEulerRotation, with its gimbal rule.
  static void getEulerAngles(const igQuaternionf& q, float& x, float& y, float& z);
  // The Hamilton product p q; dst may be p or q.
  static void multiply(igQuaternionf& dst, const igQuaternionf& p, const igQuaternionf& q);
  // Approximated spherical interpolation along the shorter arc, not
  // renormalised; a linear blend when 1 - |q0 . q1| is within
  // quaternionSlerpThreshold.
  static void slerp(igQuaternionf& dst, const igQuaternionf& q0, const igQuaternionf& q1, float t);
  // Linear interpolation along the shorter arc, normalised.
  static void nlerp(igQuaternionf& dst, const igQuaternionf& q0, const igQuaternionf& q1, float t);
};

static_assert(sizeof(igQuaternionf) == 16, "four floats");

}  // namespace Gap::Math
