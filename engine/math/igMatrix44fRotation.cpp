// Rotations: axis-angle, Euler angles (both ways), quaternions and the
// rotation between two directions.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/igMathConstants.h"
#include "engine/math/igMathInternal.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igQuaternionf.h"
#include "engine/math/igTrig.h"

namespace Gap::Math {

using internal::dot;
using internal::normalized;
using internal::row;
using internal::scaled;
using internal::setRow;

// Rodrigues' formula laid out for row vectors: a quarter turn about z makes row 0 (0, 1, 0), so x
// turns into y. The rows are orthonormal only if the axis has unit length.
void igMatrix44f::setRotation(igMatrix44f& m, const igVec3f& axis, float angle) {
  const float s = igSin(angle), c = igCos(angle), u = 1.0f - c;
  const float x = axis.x, y = axis.y, z = axis.z;
  setRow(m, 0, {c + u * x * x, u * x * y + s * z, u * x * z - s * y});
  setRow(m, 1, {u * y * x - s * z, c + u * y * y, u * y * z + s * x});
  setRow(m, 2, {u * z * x + s * y, u * z * y - s * x, c + u * z * z});
}

void igMatrix44f::makeRotation(igMatrix44f& dst, const igVec3f& axis, float angle) {
  setRotation(dst, axis, angle);
  internal::clearAffineBorder(dst);
}

void igMatrix44f::setEulerRotation(igMatrix44f& m, float a, float b, float c) {
  // An angle of exactly 0 needs no sine or cosine.
  const float sa = a == 0.0f ? 0.0f : igSin(a), ca = a == 0.0f ? 1.0f : igCos(a);
  const float sb = b == 0.0f ? 0.0f : igSin(b), cb = b == 0.0f ? 1.0f : igCos(b);
  const float sc = c == 0.0f ? 0.0f : igSin(c), cc = c == 0.0f ? 1.0f : igCos(c);
  // The product Rx x Ry x Rz multiplied out. eulerAnglesOfRows relies on this layout: -sb stands
  // alone in row 0, and sa * cb and ca * cb share the factor cb.
  setRow(m, 0, {cb * cc, cb * sc, -sb});
  setRow(m, 1, {sa * sb * cc - ca * sc, sa * sb * sc + ca * cc, sa * cb});
  setRow(m, 2, {ca * sb * cc + sa * sc, ca * sb * sc - sa * cc, ca * cb});
}

void igMatrix44f::makeEulerRotation(igMatrix44f& m, float x, float y, float z) {
  setEulerRotation(m, x, y, z);
  internal::clearAffineBorder(m);
}

void igMatrix44f::setQuaternionRotation(igMatrix44f& m, const igQuaternionf& q) {
  // getRotation receives a unit copy and q itself stays as it was: (0, 0, 0, 2) is passed on as
  // (0, 0, 0, 1).
  const float inverse = 1.0f / std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  const igQuaternionf unit{q.x * inverse, q.y * inverse, q.z * inverse, q.w * inverse};
  igQuaternionf::getRotation(unit, m);
}

void igMatrix44f::makeQuaternionRotation(igMatrix44f& m, const igQuaternionf& q) {
  setQuaternionRotation(m, q);
  internal::clearAffineBorder(m);
}

void igMatrix44f::makeRotationFromTo(igMatrix44f& dst, const igVec3f& from, const igVec3f& to) {
  // The cosine of the angle, but only because both vectors have unit length; the two tests below
  // depend on that. Near 1 or -1 the cross product is too short to give a dependable axis. Turns
  // below about 0.0014 radians therefore become the identity.
  const float d = dot(from, to);
  if (std::fabs(d - 1.0f) <= 1e-6f) {
    makeIdentity(dst);
    return;
  }
  if (std::fabs(d + 1.0f) <= 1e-6f) {
    // Opposite: half a turn about any axis perpendicular to the target.
    igVec3f axis;
    igVec3f::cross(axis, to, kIGXAxis);
    // The first product vanishes when the target lies along x; the y axis cannot be parallel to it
    // as well.
    if (std::fabs(dot(axis, axis)) <= 1e-6f) igVec3f::cross(axis, to, kIGYAxis);
    makeRotation(dst, normalized(axis), std::numbers::pi_v<float>);
    return;
  }
  // In the frame F (from, n x from, n) the turn is a plain rotation about z.
  igVec3f n, side;
  igVec3f::cross(n, from, to);
  // n must have unit length before side is formed, or side would not be a unit vector and the
  // transpose of the frame would not be its inverse.
  n = normalized(n);
  igVec3f::cross(side, n, from);
  igMatrix44f frame = kIGIdentityMatrix;
  setRow(frame, 0, from);
  setRow(frame, 1, side);
  setRow(frame, 2, n);
  igMatrix44f frameT;
  transpose(frameT, frame);
  igVec3f v;
  // Gives the target in frame coordinates: v.x is the cosine of the turn, v.y its sine, and v.z is
  // 0 up to rounding.
  igVec3f::transformVector(v, to, frameT);
  igMatrix44f turn = kIGIdentityMatrix;
  setRow(turn, 0, {v.x, v.y, v.z});
  setRow(turn, 1, {-v.y, v.x, v.z});
  // Read left to right: into the frame, turn, back out. From x to y, the frame is the identity and
  // v is (0, 1, 0), so row 0 of the turn sends x to y.
  multiply(dst, frameT, turn);
  multiply(dst, dst, frame);
}

namespace internal {

// The Euler angles of an orthonormal, right-handed rotation: steps shared by
// the matrix and the quaternion form. At y = +-pi / 2 igCos (y) is exactly 0.
void eulerAnglesOfRows(const igVec3f rows[3], float& x, float& y, float& z) {
  // Rounding can push the element slightly past 1 in size, where asin would give NaN.
  y = std::asin(std::clamp(-rows[0].z, -1.0f, 1.0f));
  if (igCos(y) != 0.0f) {
    // Both arguments carry the factor cos(y), which is positive for an asin result, so it drops
    // out of the quotient without changing the quadrant. The same holds for z.
    x = std::atan2(rows[1].z, rows[2].z);
    z = std::atan2(rows[0].y, rows[0].x);
  } else {
    x = std::atan2(rows[1].x, rows[1].y);
    z = 0.0f;
  }
}

}  // namespace internal

void igMatrix44f::getEulerAngles(const igMatrix44f& m, float& x, float& y, float& z) {
  igVec3f rows[3] = {row(m, 0), row(m, 1), row(m, 2)};
  if (m.m[15] != 1.0f) {
    // Element 15 divides the whole homogeneous matrix, so it must not be 0; a negative one flips
    // the rows.
    const float inverse = 1.0f / m.m[15];
    for (igVec3f& r : rows) r = scaled(r, inverse);
  }
  // Gram-Schmidt, in this order because each projection needs the earlier rows already at unit
  // length. Rows (2, 0, 0), (1, 3, 0), (0, 0, 4) become the three unit axes: row 1 loses its (1,
  // 0, 0) part, which is the shear.
  rows[0] = normalized(rows[0]);
  const igVec3f along01 = scaled(rows[0], dot(rows[1], rows[0]));
  rows[1] = normalized({rows[1].x - along01.x, rows[1].y - along01.y, rows[1].z - along01.z});
  const igVec3f along02 = scaled(rows[0], dot(rows[2], rows[0]));
  const igVec3f along12 = scaled(rows[1], dot(rows[2], rows[1]));
  rows[2] = normalized(
      {rows[2].x - along02.x - along12.x, rows[2].y - along02.y - along12.y, rows[2].z - along02.z - along12.z});
  igVec3f normal;
  igVec3f::cross(normal, rows[1], rows[2]);
  // A negative triple product means a mirrored frame, which no angles can describe. Negating all
  // three rows makes it right-handed, so a scale of (-1, 1, 1) reads as half a turn about x.
  if (dot(rows[0], normal) < 0.0f)
    for (igVec3f& r : rows) r = scaled(r, -1.0f);
  internal::eulerAnglesOfRows(rows, x, y, z);
}

}  // namespace Gap::Math
