// A 4 x 4 float matrix, row-major. Vectors are rows multiplied on the left
// (v' = v x M); element (r, c) is m[4r + c]; rows 0 to 2 are the images of
// the axes and elements 12 to 14 the translation; A x B applies A first.
// Angles are radians. Operations take the destination first (except the
// transforms, which take the matrix first) and accept any alignment.
#pragma once

#include "engine/math/igVec3f.h"

namespace Gap::Math {

struct igQuaternionf;

struct igMatrix44f {
  float m[16];

  float& operator()(int r, int c) { return m[4 * r + c]; }
  float operator()(int r, int c) const { return m[4 * r + c]; }

  static void makeIdentity(igMatrix44f& dst);
  static void copy(igMatrix44f& dst, const igMatrix44f& src);
  // dst must differ from src.
  static void transpose(igMatrix44f& dst, const igMatrix44f& src);
  static void transpose(igMatrix44f& m);
  // dst = a x b, each element summed in k order; dst may be a or b.
  static void multiply(igMatrix44f& dst, const igMatrix44f& a, const igMatrix44f& b);
  // m = a x m.
  static void preMultiply(igMatrix44f& m, const igMatrix44f& a);

  static void makeTranslation(igMatrix44f& dst, const igVec3f& v);
  static void setTranslation(igMatrix44f& m, const igVec3f& v);
  static void getTranslation(const igMatrix44f& m, igVec3f& v);
  // m = m x T(v).
  static void postTranslate(igMatrix44f& m, const igVec3f& v);
  static void makeScale(igMatrix44f& dst, const igVec3f& v);
  // Writes the diagonal elements 0, 5 and 10 only.
  static void setScale(igMatrix44f& m, const igVec3f& v);
  // m = S(v) x m.
  static void preScale(igMatrix44f& m, const igVec3f& v);
  // m = m x S(v); the translation row is scaled too.
  static void postScale(igMatrix44f& m, const igVec3f& v);

  // The set... forms write the upper 3 x 3 only; the make... forms also
  // clear elements 3, 7, 11 and set row 3 to (0, 0, 0, 1).
  // The axis is used as given, not normalised.
  static void setRotation(igMatrix44f& m, const igVec3f& axis, float angle);
  static void makeRotation(igMatrix44f& dst, const igVec3f& axis, float angle);
  // Rx (x) x Ry (y) x Rz (z): about x first, then y, then z.
  static void setEulerRotation(igMatrix44f& m, float x, float y, float z);
  static void makeEulerRotation(igMatrix44f& m, float x, float y, float z);
  // q is normalised first (a zero quaternion is a caller error).
  static void setQuaternionRotation(igMatrix44f& m, const igQuaternionf& q);
  static void makeQuaternionRotation(igMatrix44f& m, const igQuaternionf& q);
  // The rotation turning unit vector from into unit vector to.
  static void makeRotationFromTo(igMatrix44f& dst, const igVec3f& from, const igVec3f& to);
  // The angles that makeEulerRotation takes, from any matrix holding a
  // rotation (scale and shear are taken out first). At y = +-pi / 2 (gimbal
  // lock) z is 0 and x carries the whole turn about the remaining axis.
  static void getEulerAngles(const igMatrix44f& m, float& x, float& y, float& z);

  static void makeOrtho(igMatrix44f& dst, float l, float r, float b, float t, float n, float f);
  static void makeFrustum(igMatrix44f& dst, float l, float r, float b, float t, float n, float f);
  // A negative fovX is derived from fovY and aspect; otherwise fovY is
  // derived from fovX and aspect and the given one ignored.
  static void makePerspective(igMatrix44f& dst, float fovX, float fovY, float aspect, float n, float f);
  // View matrices; vectors shorter than the smallest normal float are left
  // unnormalised.
  static void makeLookAt(igMatrix44f& dst, const igVec3f& eye, const igVec3f& target, const igVec3f& up);
  static void makeLookAtDirection(igMatrix44f& dst, const igVec3f& eye, const igVec3f& direction, const igVec3f& up);

  static float determinant(const igMatrix44f& m);
  // The transposed cofactor matrix.
  static void adjoint(const igMatrix44f& m, igMatrix44f& out);
  // Answers 0, or 1 when |det| is below the smallest normal float; dst is
  // then left as it was.
  static int invert(igMatrix44f& dst, const igMatrix44f& src);
  // For matrices whose column 3 is (0, 0, 0, 1). Answers 0, or what invert
  // answers when the upper 3 x 3 is too close to singular to invert here.
  static int invertAffine(igMatrix44f& dst, const igMatrix44f& src);
  // For rotation plus translation; answers 0.
  static int invertRigid(igMatrix44f& dst, const igMatrix44f& src);

  // As igVec3f::transformPoint / transformVector, matrix first.
  static void transformPoint(const igMatrix44f& m, const igVec3f& src, igVec3f& dst);
  static void transformPointArray(const igMatrix44f& m, const igVec3f* src, igVec3f* dst, int count);
  static void transformVectorArray(const igMatrix44f& m, const igVec3f* src, igVec3f* dst, int count);
};

static_assert(sizeof(igMatrix44f) == 64, "sixteen floats");

}  // namespace Gap::Math
