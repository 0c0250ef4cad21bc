// Determinants and inverses.
#include <cmath>

#include "engine/math/igMathInternal.h"
#include "engine/math/igMatrix44f.h"

namespace Gap::Math {

namespace {

// Given the inverse of src's upper 3 x 3 in `inverse`: row 3 = -(src's
// translation x that inverse), column 3 = (0, 0, 0, 1).
void completeAffineInverse(igMatrix44f& inverse, const igMatrix44f& src) {
  // From v' = v x R + t follows v = v' x R^-1 - t x R^-1, so the upper 3 x 3 of the inverse must
  // be filled in before this runs. The inverse must also be a different matrix from src, whose row
  // 3 is read again after the first element of the new row 3 is written; the callers pass a local.
  for (int c = 0; c < 3; ++c)
    inverse(3, c) = -(src(3, 0) * inverse(0, c) + src(3, 1) * inverse(1, c) + src(3, 2) * inverse(2, c));
  inverse(0, 3) = inverse(1, 3) = inverse(2, 3) = 0.0f;
  inverse(3, 3) = 1.0f;
}

}  // namespace

// Every 3 x 3 cofactor is expanded over 2 x 2 determinants, so the twelve computed here serve all
// sixteen elements. The a values come from rows 0 and 1, the b values from rows 2 and 3. The
// matrix times the result is the determinant times the identity.
void igMatrix44f::adjoint(const igMatrix44f& src, igMatrix44f& out) {
  const float* m = src.m;
  // 2 x 2 determinants of rows 0-1 and of rows 2-3.
  const float a0 = m[0] * m[5] - m[1] * m[4], a1 = m[0] * m[6] - m[2] * m[4];
  const float a2 = m[0] * m[7] - m[3] * m[4], a3 = m[1] * m[6] - m[2] * m[5];
  const float a4 = m[1] * m[7] - m[3] * m[5], a5 = m[2] * m[7] - m[3] * m[6];
  const float b0 = m[8] * m[13] - m[9] * m[12], b1 = m[8] * m[14] - m[10] * m[12];
  const float b2 = m[8] * m[15] - m[11] * m[12], b3 = m[9] * m[14] - m[10] * m[13];
  const float b4 = m[9] * m[15] - m[11] * m[13], b5 = m[10] * m[15] - m[11] * m[14];
  const igMatrix44f result{{
      m[5] * b5 - m[6] * b4 + m[7] * b3,
      -m[1] * b5 + m[2] * b4 - m[3] * b3,
      m[13] * a5 - m[14] * a4 + m[15] * a3,
      -m[9] * a5 + m[10] * a4 - m[11] * a3,
      -m[4] * b5 + m[6] * b2 - m[7] * b1,
      m[0] * b5 - m[2] * b2 + m[3] * b1,
      -m[12] * a5 + m[14] * a2 - m[15] * a1,
      m[8] * a5 - m[10] * a2 + m[11] * a1,
      m[4] * b4 - m[5] * b2 + m[7] * b0,
      -m[0] * b4 + m[1] * b2 - m[3] * b0,
      m[12] * a4 - m[13] * a2 + m[15] * a0,
      -m[8] * a4 + m[9] * a2 - m[11] * a0,
      -m[4] * b3 + m[5] * b1 - m[6] * b0,
      m[0] * b3 - m[1] * b1 + m[2] * b0,
      -m[12] * a3 + m[13] * a1 - m[14] * a0,
      m[8] * a3 - m[9] * a1 + m[10] * a0,
  }};
  // Written only once all elements are computed, so out may be src.
  out = result;
}

float igMatrix44f::determinant(const igMatrix44f& m) {
  // Expansion along row 0 with the cofactors of the adjoint's column 0.
  igMatrix44f adj;
  adjoint(m, adj);
  // For the diagonal (2, 3, 4, 1), b5 is 4 and adj.m[0] is 3 x 4 = 12, which gives 2 x 12 = 24.
  return m.m[0] * adj.m[0] + m.m[1] * adj.m[4] + m.m[2] * adj.m[8] + m.m[3] * adj.m[12];
}

int igMatrix44f::invert(igMatrix44f& dst, const igMatrix44f& src) {
  igMatrix44f adj;
  adjoint(src, adj);
  // The same expansion as in determinant, repeated here because calling that would build the
  // adjoint a second time.
  const float det = src.m[0] * adj.m[0] + src.m[1] * adj.m[4] + src.m[2] * adj.m[8] + src.m[3] * adj.m[12];
  // The limit is absolute and so depends on scale: an upper 3 x 3 scaled uniformly by 1e-13 has a
  // determinant near 1e-39 and is reported as singular.
  if (std::fabs(det) < internal::kSmallestNormal) return 1;
  const float inverse = 1.0f / det;
  for (float& value : adj.m) value *= inverse;
  dst = adj;
  return 0;
}

int igMatrix44f::invertAffine(igMatrix44f& dst, const igMatrix44f& src) {
  const igMatrix44f& m = src;
  // The six products of the 3 x 3 determinant, summed by sign, tell how far
  // the determinant is from cancelling out.
  const float products[6] = {m(0, 0) * m(1, 1) * m(2, 2),  m(0, 1) * m(1, 2) * m(2, 0),  m(0, 2) * m(1, 0) * m(2, 1),
                             -m(0, 2) * m(1, 1) * m(2, 0), -m(0, 1) * m(1, 0) * m(2, 2), -m(0, 0) * m(1, 2) * m(2, 1)};
  float positive = 0.0f, negative = 0.0f;
  for (float p : products) (p >= 0.0f ? positive : negative) += p;
  // The ratio tested next is 1 when nothing cancels and 0 when everything does, and a uniform
  // scale does not change it. Upper rows (1, 2, 0), (2, 4, 0), (0, 0, 1) give positive 4 and
  // negative -4, so 0 / 8 sends the matrix to the general invert, which makes the final decision.
  const float det = positive + negative;
  // All products zero gives 0 / 0: singular as well.
  if (!(std::fabs(det / (positive - negative)) >= 5e-7f)) return invert(dst, src);
  const float inverse = 1.0f / det;
  igMatrix44f result;
  // Element (r, c) is the cofactor of m(c, r) over the determinant; the swapped indices are the
  // transposition of the adjoint.
  result(0, 0) = (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) * inverse;
  result(1, 0) = -(m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) * inverse;
  result(2, 0) = (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0)) * inverse;
  result(0, 1) = -(m(0, 1) * m(2, 2) - m(0, 2) * m(2, 1)) * inverse;
  result(1, 1) = (m(0, 0) * m(2, 2) - m(0, 2) * m(2, 0)) * inverse;
  result(2, 1) = -(m(0, 0) * m(2, 1) - m(0, 1) * m(2, 0)) * inverse;
  result(0, 2) = (m(0, 1) * m(1, 2) - m(0, 2) * m(1, 1)) * inverse;
  result(1, 2) = -(m(0, 0) * m(1, 2) - m(0, 2) * m(1, 0)) * inverse;
  result(2, 2) = (m(0, 0) * m(1, 1) - m(0, 1) * m(1, 0)) * inverse;
  completeAffineInverse(result, m);
  dst = result;
  return 0;
}

int igMatrix44f::invertRigid(igMatrix44f& dst, const igMatrix44f& src) {
  igMatrix44f result;
  // The inverse of a pure rotation is its transpose, so nothing is divided or tested. A scale
  // would come out wrong: a diagonal of 2 stays 2 instead of becoming 0.5.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) result(r, c) = src(c, r);
  completeAffineInverse(result, src);
  dst = result;
  return 0;
}

}  // namespace Gap::Math
