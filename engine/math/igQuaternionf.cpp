/*
 * Converts between quaternions and rotation matrices, multiplies quaternions and interpolates
 * between two of them. getMatrix completes what getRotation writes, and getEulerAngles goes
 * through a matrix instead of working on the components. slerp and nlerp share the same weighted
 * sum and negate the second end when the dot product is negative, because q and -q are the same
 * rotation. The conversions to a matrix and the interpolations expect unit quaternions and do not
 * check for them.
 */
#include "engine/math/igQuaternionf.h"

#include <cmath>

#include "engine/math/igMathInternal.h"
#include "engine/math/igMathSettings.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Math {

namespace {

float dot(const igQuaternionf& a, const igQuaternionf& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

igQuaternionf blend(float wa, const igQuaternionf& a, float wb, const igQuaternionf& b) {
  return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// Coefficients c (i, j) of t^i d^j of the two slerp weights: polynomials
// that approximate sin ((1 - t) theta) / sin (theta) and sin (t theta) /
// sin (theta) for cos (theta) = d in [0, 1].
constexpr float kWeightA[4][4] = {{0.99863404f, 0.0039327261f, -0.0040326319f, 0.0014658537f},
                                  {0.046505541f, -1.6776977f, 0.9328559f, -0.30166376f},
                                  {-1.4825481f, 2.2625163f, -1.1350006f, 0.35503235f},
                                  {0.43604252f, -0.58481854f, 0.20214467f, -0.053368621f}};
constexpr float kWeightB[4][4] = {{-0.0013659477f, 0.0039327317f, -0.0040326342f, 0.0014658504f},
                                  {1.610463f, -1.0928789f, 0.73071069f, -0.24829479f},
                                  {-0.17442055f, 0.5080601f, -0.52856511f, 0.19492556f},
                                  {-0.43604249f, 0.58481884f, -0.20214564f, 0.053369258f}};

// Horner's rule twice: the inner brackets evaluate row i in d, the loop combines the rows in t. At
// t = 0 and d = 1 the two tables give about 1 and 0; at t = 0 and d = 0 they give 0.9986 and
// -0.0014, so slerp meets its ends only approximately.
float weight(const float c[4][4], float t, float d) {
  float sum = 0.0f;
  for (int i = 3; i >= 0; --i) sum = sum * t + (((c[i][3] * d + c[i][2]) * d + c[i][1]) * d + c[i][0]);
  return sum;
}

}  // namespace

// Expects a pure rotation without scale. For a unit quaternion the trace is 4w² - 1, so s is 2|w|
// in the first branch, and at least 1 there, which keeps the division well away from zero. The
// identity has trace 3, so s = 2, f = 0.25 and q = (0, 0, 0, 1).
void igQuaternionf::setFromMatrix(igQuaternionf& q, const igMatrix44f& m) {
  const float trace = m(0, 0) + m(1, 1) + m(2, 2);
  if (trace >= 0.0f) {
    const float s = std::sqrt(trace + 1.0f);
    const float f = 0.5f / s;
    q = {f * (m(2, 1) - m(1, 2)), f * (m(0, 2) - m(2, 0)), f * (m(1, 0) - m(0, 1)), s / 2.0f};
    return;
  }
  // With a negative trace w² is below 1/4, so one of x², y², z² is above it. The largest diagonal
  // element finds that component, which becomes the divisor; a tie keeps the lower index.
  int i = 0;
  if (m(1, 1) > m(0, 0)) i = 1;
  if (m(2, 2) > m(i, i)) i = 2;
  // These branches take the element m33 where the first takes 1.
  if (i == 0) {
    // The chosen component comes out positive, so w may be negative here. A half turn about x,
    // with diagonal (1, -1, -1) and m33 = 1, gives s = 2 and q = (1, 0, 0, 0).
    const float s = std::sqrt(m(3, 3) + m(0, 0) - (m(1, 1) + m(2, 2)));
    const float f = 0.5f / s;
    q = {s / 2.0f, f * (m(0, 1) + m(1, 0)), f * (m(2, 0) + m(0, 2)), f * (m(2, 1) - m(1, 2))};
  } else if (i == 1) {
    const float s = std::sqrt(m(3, 3) + m(1, 1) - (m(2, 2) + m(0, 0)));
    const float f = 0.5f / s;
    q = {f * (m(0, 1) + m(1, 0)), s / 2.0f, f * (m(1, 2) + m(2, 1)), f * (m(0, 2) - m(2, 0))};
  } else {
    const float s = std::sqrt(m(3, 3) + m(2, 2) - (m(0, 0) + m(1, 1)));
    const float f = 0.5f / s;
    q = {f * (m(2, 0) + m(0, 2)), f * (m(1, 2) + m(2, 1)), s / 2.0f, f * (m(1, 0) - m(0, 1))};
  }
}

void igQuaternionf::getRotation(const igQuaternionf& q, igMatrix44f& m) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  internal::setRow(m, 0, {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - z * w), 2.0f * (x * z + y * w)});
  internal::setRow(m, 1, {2.0f * (x * y + z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - x * w)});
  internal::setRow(m, 2, {2.0f * (x * z - y * w), 2.0f * (y * z + x * w), 1.0f - 2.0f * (x * x + y * y)});
}

void igQuaternionf::getMatrix(const igQuaternionf& q, igMatrix44f& m) {
  getRotation(q, m);
  internal::clearAffineBorder(m);
}

void igQuaternionf::getEulerAngles(const igQuaternionf& q, float& x, float& y, float& z) {
  igMatrix44f m;
  igMatrix44f::makeQuaternionRotation(m, q);
  const igVec3f rows[3] = {internal::row(m, 0), internal::row(m, 1), internal::row(m, 2)};
  internal::eulerAnglesOfRows(rows, x, y, z);
}

void igQuaternionf::multiply(igQuaternionf& dst, const igQuaternionf& p, const igQuaternionf& q) {
  // The Hamilton product in eight multiplications.
  const float a = (p.w - p.y) * (q.w + q.z);
  const float b = (p.w + p.y) * (q.w - q.z);
  const float c = (p.x + p.z) * (q.x + q.y);
  const float d = (p.x - p.z) * (q.x - q.y);
  // Four products are shared and one more belongs to each component. For p = (1, 0, 0, 0) and q =
  // (0, 1, 0, 0), c = 1 and d = -1, which gives (0, 0, 1, 0). The result is complete before dst is
  // written, as dst may be an operand.
  const igQuaternionf result{
      (p.w + p.x) * (q.w + q.x) - (a + b + c + d) / 2.0f, (p.w - p.x) * (q.y + q.z) + (b + c - d - a) / 2.0f,
      (p.y + p.z) * (q.w - q.x) + (a + c - d - b) / 2.0f, (p.z - p.y) * (q.y - q.z) + (a + b - c - d) / 2.0f};
  dst = result;
}

void igQuaternionf::slerp(igQuaternionf& dst, const igQuaternionf& q0, const igQuaternionf& q1, float t) {
  float d = dot(q0, q1);
  igQuaternionf target = q1;
  if (d < 0.0f) {
    target = {-q1.x, -q1.y, -q1.z, -q1.w};
    d = -d;
  }
  // Rounding can push d slightly above 1; with a threshold that is not negative such a pair takes
  // the linear branch too.
  if (1.0f - d <= quaternionSlerpThreshold)
    dst = blend(1.0f - t, q0, t, target);
  else
    dst = blend(weight(kWeightA, t, d), q0, weight(kWeightB, t, d), target);
}

void igQuaternionf::nlerp(igQuaternionf& dst, const igQuaternionf& q0, const igQuaternionf& q1, float t) {
  const igQuaternionf target = dot(q0, q1) < 0.0f ? igQuaternionf{-q1.x, -q1.y, -q1.z, -q1.w} : q1;
  const igQuaternionf sum = blend(1.0f - t, q0, t, target);
  // After the flip the dot product is not negative, so for unit ends and t in [0, 1] the length is
  // at least about 0.707 and the division is well defined.
  const float length = std::sqrt(dot(sum, sum));
  dst = {sum.x / length, sum.y / length, sum.z / length, sum.w / length};
}

}  // namespace Gap::Math
