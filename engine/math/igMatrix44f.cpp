// Matrix products, transposes, translations, scales and point transforms.
#include "engine/math/igMatrix44f.h"

#include <cstring>

#include "engine/math/igMathConstants.h"
#include "engine/math/igMathInternal.h"

namespace Gap::Math {

void igMatrix44f::makeIdentity(igMatrix44f& dst) { dst = kIGIdentityMatrix; }

// memmove allows dst and src to be the same matrix or to overlap.
void igMatrix44f::copy(igMatrix44f& dst, const igMatrix44f& src) { std::memmove(dst.m, src.m, sizeof dst.m); }

void igMatrix44f::transpose(igMatrix44f& dst, const igMatrix44f& src) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) dst(r, c) = src(c, r);
}

void igMatrix44f::transpose(igMatrix44f& m) {
  // The two-argument form writes dst while still reading src. Without this copy, element (0, 1)
  // would be overwritten before element (1, 0) is filled from it.
  const igMatrix44f original = m;
  transpose(m, original);
}

void igMatrix44f::multiply(igMatrix44f& dst, const igMatrix44f& a, const igMatrix44f& b) {
  // Each element is summed in k order, so that a wider path, should one
  // come, gives the same bits; all sources are read before dst is written.
  igMatrix44f product;
  for (int r = 0; r < 4; ++r) {
    const float a0 = a(r, 0), a1 = a(r, 1), a2 = a(r, 2), a3 = a(r, 3);
    for (int c = 0; c < 4; ++c) product(r, c) = a0 * b(0, c) + a1 * b(1, c) + a2 * b(2, c) + a3 * b(3, c);
  }
  dst = product;
}

// m can be both factor and destination because multiply builds its product in a local first.
void igMatrix44f::preMultiply(igMatrix44f& m, const igMatrix44f& a) { multiply(m, a, m); }

void igMatrix44f::makeTranslation(igMatrix44f& dst, const igVec3f& v) {
  dst = kIGIdentityMatrix;
  setTranslation(dst, v);
}

void igMatrix44f::setTranslation(igMatrix44f& m, const igVec3f& v) { internal::setRow(m, 3, v); }

void igMatrix44f::getTranslation(const igMatrix44f& m, igVec3f& v) { v = internal::row(m, 3); }

void igMatrix44f::postTranslate(igMatrix44f& m, const igVec3f& v) {
  for (int r = 0; r < 4; ++r) {
    // M x T(v) adds column 3 times v to columns 0 to 2. For an affine matrix w is 0 in rows 0 to 2
    // and 1 in row 3, so only the translation moves: v = (5, 0, 0) adds 5 to element 12.
    const float w = m(r, 3);
    m(r, 0) += w * v.x;
    m(r, 1) += w * v.y;
    m(r, 2) += w * v.z;
  }
}

void igMatrix44f::makeScale(igMatrix44f& dst, const igVec3f& v) {
  dst = kIGIdentityMatrix;
  setScale(dst, v);
}

void igMatrix44f::setScale(igMatrix44f& m, const igVec3f& v) {
  m.m[0] = v.x;
  m.m[5] = v.y;
  m.m[10] = v.z;
}

void igMatrix44f::preScale(igMatrix44f& m, const igVec3f& v) {
  const float s[3] = {v.x, v.y, v.z};
  // S(v) x M scales whole rows, column 3 included, and leaves row 3 alone: v = (2, 1, 1) doubles
  // the image of the x axis but not the translation.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) m(r, c) *= s[r];
}

void igMatrix44f::postScale(igMatrix44f& m, const igVec3f& v) {
  // Scaling columns reaches row 3, so a translation of (1, 2, 3) with v = (2, 2, 2) becomes (2, 4,
  // 6).
  for (int r = 0; r < 4; ++r) {
    m(r, 0) *= v.x;
    m(r, 1) *= v.y;
    m(r, 2) *= v.z;
  }
}

void igMatrix44f::transformPoint(const igMatrix44f& m, const igVec3f& src, igVec3f& dst) {
  dst = internal::transformPoint(m, src);
}

void igMatrix44f::transformPointArray(const igMatrix44f& m, const igVec3f* src, igVec3f* dst, int count) {
  // Each result depends on the source element of the same index alone, so dst may be the src array
  // itself. A count of zero or less does nothing.
  for (int i = 0; i < count; ++i) dst[i] = internal::transformPoint(m, src[i]);
}

void igMatrix44f::transformVectorArray(const igMatrix44f& m, const igVec3f* src, igVec3f* dst, int count) {
  for (int i = 0; i < count; ++i) dst[i] = internal::transformVector(m, src[i]);
}

}  // namespace Gap::Math
