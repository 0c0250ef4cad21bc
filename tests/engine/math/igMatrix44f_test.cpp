/*
 * Tests the matrix functions mostly against a second route to the same result: a plain triple
 * loop, a product of simpler matrices, or the identity after multiplying by an inverse. Vectors
 * are rows multiplied from the left, so a product applies its left factor first and translation
 * sits in elements 12 to 14. Tolerance 0 is used where both routes must give equal floats, a
 * larger one where rounding may differ.
 */
#include "engine/math/igMatrix44f.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/igMathConstants.h"
#include "engine/math/igQuaternionf.h"

namespace {

using namespace Gap::Math;

constexpr float kPi = std::numbers::pi_v<float>;

// Has no zero, no symmetry and a last column other than 0, 0, 0, 1, so a swapped index or a
// skipped border element shows in the result.
igMatrix44f sample() { return {{1.5f, -2, 0.25f, 3, 4, 5.5f, -6, 0.5f, 7, 8, 9.25f, -1, -0.75f, 2, 3, 4.5f}}; }

// At tolerance 0 the elements must compare equal; 0 and -0 still match, and a NaN fails.
void expectNear(const igMatrix44f& a, const igMatrix44f& b, float tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

void expectVecNear(const igVec3f& v, const igVec3f& expected, float tolerance) {
  EXPECT_NEAR(v.x, expected.x, tolerance);
  EXPECT_NEAR(v.y, expected.y, tolerance);
  EXPECT_NEAR(v.z, expected.z, tolerance);
}

// Adds the four terms from k = 0 upwards. Float addition depends on its order, so the comparisons
// at tolerance 0 rely on this order as well as on the formula.
igMatrix44f naiveProduct(const igMatrix44f& a, const igMatrix44f& b) {
  igMatrix44f p;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(r, k) * b(k, c);
      p(r, c) = sum;
    }
  return p;
}

TEST(igMatrix44fTest, ProductSumsInOrderAndMayAlias) {
  const igMatrix44f a = sample();
  igMatrix44f b;
  igMatrix44f::transpose(b, a);
  igMatrix44f dst;
  igMatrix44f::multiply(dst, a, b);
  expectNear(dst, naiveProduct(a, b), 0.0f);
  igMatrix44f m = a;
  // Destination and both factors are one object: writing elements before all of them are computed
  // would spoil the later sums.
  igMatrix44f::multiply(m, m, m);
  expectNear(m, naiveProduct(a, a), 0.0f);
  m = b;
  // The second argument becomes the left factor: m holds b and ends as a * b.
  igMatrix44f::preMultiply(m, a);
  expectNear(m, naiveProduct(a, b), 0.0f);
}

TEST(igMatrix44fTest, TransposeInPlaceEqualsCopy) {
  igMatrix44f copy, inPlace = sample();
  igMatrix44f::transpose(copy, sample());
  igMatrix44f::transpose(inPlace);
  expectNear(inPlace, copy, 0.0f);
  // Without this check, two transposes that both did nothing would agree with each other.
  EXPECT_EQ(copy(1, 0), sample()(0, 1));
}

TEST(igMatrix44fTest, TranslationAndScaleHelpersMatchTheirProducts) {
  const igVec3f v{2, -3, 0.5f};
  igMatrix44f t, s, m;
  igMatrix44f::makeTranslation(t, v);
  igMatrix44f::makeScale(s, v);
  EXPECT_EQ(t(3, 1), -3.0f);
  EXPECT_EQ(s(2, 2), 0.5f);
  EXPECT_EQ(s(3, 3), 1.0f);

  m = sample();
  igMatrix44f::postTranslate(m, v);
  // Each row adds its last element times v, so element 0 becomes 1.5 + 3 * 2 = 7.5. The tolerance
  // leaves room for another order of addition than in the full product.
  expectNear(m, naiveProduct(sample(), t), 1e-5f);
  m = sample();
  // Scaling from the left multiplies rows, from the right columns: element 1, which is -2, becomes
  // -2 * 2 = -4 here and -2 * -3 = 6 with postScale.
  igMatrix44f::preScale(m, v);
  expectNear(m, naiveProduct(s, sample()), 0.0f);
  m = sample();
  igMatrix44f::postScale(m, v);
  expectNear(m, naiveProduct(sample(), s), 0.0f);

  m = sample();
  // Replaces the diagonal instead of multiplying it: element 0 goes from 1.5 to 2, not to 3.
  igMatrix44f::setScale(m, v);
  EXPECT_EQ(m.m[0], 2.0f);
  EXPECT_EQ(m.m[1], sample().m[1]);
  igMatrix44f::setTranslation(m, v);
  igVec3f back;
  igMatrix44f::getTranslation(m, back);
  expectVecNear(back, v, 0.0f);
  EXPECT_EQ(m.m[15], sample().m[15]);
}

TEST(igMatrix44fTest, RotationsTurnAxesAsExpected) {
  igMatrix44f m;
  igVec3f v;
  // A quarter turn about z takes x to y (row vectors, right-handed).
  igMatrix44f::makeRotation(m, kIGZAxis, kPi / 2);
  igVec3f::transformVector(v, kIGXAxis, m);
  // Tolerance 0 needs a cosine of exactly 0 at this angle; the true cosine of the float nearest to
  // pi / 2 is about -4.4e-8.
  expectVecNear(v, {0, 1, 0}, 0.0f);
  EXPECT_EQ(m.m[15], 1.0f);
  EXPECT_EQ(m.m[12], 0.0f);
  // Euler: about x first, then y, then z.
  igMatrix44f::makeEulerRotation(m, 0.4f, -0.7f, 1.2f);
  igMatrix44f rx, ry, rz, expected;
  igMatrix44f::makeRotation(rx, kIGXAxis, 0.4f);
  igMatrix44f::makeRotation(ry, kIGYAxis, -0.7f);
  igMatrix44f::makeRotation(rz, kIGZAxis, 1.2f);
  igMatrix44f::multiply(expected, rx, ry);
  // The destination is also the left factor here, which multiply allows. With row vectors, rx * ry
  // * rz turns about x first.
  igMatrix44f::multiply(expected, expected, rz);
  expectNear(m, expected, 1e-6f);
  // set... forms leave the border alone.
  m = sample();
  igMatrix44f::setEulerRotation(m, 0, 0, 0);
  EXPECT_EQ(m.m[0], 1.0f);
  EXPECT_EQ(m.m[1], 0.0f);
  EXPECT_EQ(m.m[3], sample().m[3]);
  EXPECT_EQ(m.m[12], sample().m[12]);
}

TEST(igMatrix44fTest, QuaternionRotationNormalisesFirst) {
  // Sine and cosine of pi / 4, the half angle of a quarter turn.
  const float h = std::sqrt(0.5f);
  igMatrix44f a, b, c;
  // (0, 0, sin (a / 2), cos (a / 2)) turns rows by -a about z; here of length 2.
  igMatrix44f::makeQuaternionRotation(a, {0, 0, 2 * h, 2 * h});
  igMatrix44f::makeRotation(b, kIGZAxis, -kPi / 2);
  expectNear(a, b, 1e-6f);
  igQuaternionf::getMatrix({0, 0, h, h}, c);
  expectNear(c, b, 1e-6f);
}

TEST(igMatrix44fTest, EulerAnglesRoundTrip) {
  // Each y stays inside -pi / 2 to pi / 2, the range of an arc sine. A y beyond it would come back
  // as a different triple for the same rotation.
  const float angles[][3] = {{0.1f, 0.2f, 0.3f}, {-1.2f, 0.7f, 2.5f}, {3.0f, -1.4f, -0.2f}};
  for (const auto& a : angles) {
    igMatrix44f m;
    igMatrix44f::makeEulerRotation(m, a[0], a[1], a[2]);
    float x, y, z;
    igMatrix44f::getEulerAngles(m, x, y, z);
    EXPECT_NEAR(x, a[0], 2e-6f);
    EXPECT_NEAR(y, a[1], 2e-6f);
    EXPECT_NEAR(z, a[2], 2e-6f);
    // Scale and a homogeneous element 15 are taken out.
    igMatrix44f::preScale(m, {2, 3, 0.5f});
    // The factor also reaches element 15. The rows of the upper 3x3 now have lengths 2 * 4 = 8, 3
    // * 4 = 12 and 0.5 * 4 = 2, and none of this may change the angles.
    for (int i = 0; i < 16; ++i) m.m[i] *= 4.0f;
    igMatrix44f::getEulerAngles(m, x, y, z);
    EXPECT_NEAR(x, a[0], 2e-6f);
    EXPECT_NEAR(y, a[1], 2e-6f);
    EXPECT_NEAR(z, a[2], 2e-6f);
  }
}

TEST(igMatrix44fTest, GimbalLockPutsTheTurnIntoX) {
  // At y = pi / 2 only x - z is determined; z answers 0.
  igMatrix44f m;
  igMatrix44f::makeEulerRotation(m, 0.9f, std::asin(1.0f), 0.3f);
  float x, y, z;
  igMatrix44f::getEulerAngles(m, x, y, z);
  EXPECT_EQ(y, std::asin(1.0f));
  EXPECT_EQ(z, 0.0f);
  // At y = pi / 2 these two elements reduce to sin (x - z) and cos (x - z), so the arc tangent
  // gives 0.9 - 0.3 = 0.6.
  EXPECT_FLOAT_EQ(x, std::atan2(m(1, 0), m(1, 1)));
  EXPECT_NEAR(x, 0.6f, 1e-6f);
}

TEST(igMatrix44fTest, GimbalRuleOfTheQuaternionAndItsMatrix) {
  // This quaternion's matrix is exact: rows (0, 0, -1), (-1, 0, 0), (0, 1, 0).
  const igQuaternionf q{0.5f, -0.5f, -0.5f, 0.5f};
  igMatrix44f m;
  igMatrix44f::makeQuaternionRotation(m, q);
  // Element (0, 2) is -sin y, so -1 means y = pi / 2. The test stops here if rounding has moved
  // the matrix off the gimbal case.
  ASSERT_EQ(m(0, 2), -1.0f);
  float angles[2][3];
  igQuaternionf::getEulerAngles(q, angles[0][0], angles[0][1], angles[0][2]);
  igMatrix44f::getEulerAngles(m, angles[1][0], angles[1][1], angles[1][2]);
  for (const auto& a : angles) {
    // Elements (1, 0) = -1 and (1, 1) = 0 of the matrix, which make x a negative quarter turn on
    // both routes.
    EXPECT_EQ(a[0], std::atan2(-1.0f, 0.0f));
    EXPECT_EQ(a[1], std::asin(1.0f));
    EXPECT_EQ(a[2], 0.0f);
  }
}

TEST(igMatrix44fTest, RotationFromTo) {
  struct Case {
    igVec3f from, to;
  };
  const float h = std::sqrt(0.5f);
  // The angles are 90, 45 and 120 degrees, then two opposite pairs and one equal pair, whose cross
  // products are zero and give no axis.
  const Case cases[] = {{{1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {h, 0, h}},  {{h, h, 0}, {0, -h, h}},
                        {{0, 1, 0}, {0, -1, 0}}, {{1, 0, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, 0, 1}}};
  for (const Case& c : cases) {
    igMatrix44f m;
    igMatrix44f::makeRotationFromTo(m, c.from, c.to);
    igVec3f v;
    igVec3f::transformVector(v, c.from, m);
    expectVecNear(v, c.to, 1e-6f);
    // A reflection could also carry from to to, but its determinant would be -1.
    EXPECT_NEAR(igMatrix44f::determinant(m), 1.0f, 1e-5f);
  }
  // Opposite vectors: half a turn about an axis perpendicular to the target,
  // from to x X, or to x Y when the target lies along X.
  igMatrix44f m, expected;
  igMatrix44f::makeRotationFromTo(m, {0, -1, 0}, {0, 1, 0});
  // to x X = (0, 1, 0) x (1, 0, 0) = (0, 0, -1).
  igMatrix44f::makeRotation(expected, {0, 0, -1}, kPi);
  expectNear(m, expected, 0.0f);
  igMatrix44f::makeRotationFromTo(m, {-1, 0, 0}, {1, 0, 0});
  // The target lies along X, so to x X would be zero; to x Y = (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
  igMatrix44f::makeRotation(expected, {0, 0, 1}, kPi);
  expectNear(m, expected, 0.0f);
}

TEST(igMatrix44fTest, Projections) {
  igMatrix44f m;
  igMatrix44f::makeOrtho(m, -2, 6, -1, 3, 1, 5);
  // With a width of 8, a height of 4 and a depth of 4, the scales are 2 / 8, 2 / 4 and -2 / 4, and
  // the offsets -4 / 8, -2 / 4 and -6 / 4. All are exact in binary, which permits tolerance 0.
  const igMatrix44f ortho{{0.25f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, -0.5f, 0, -0.5f, -0.5f, -1.5f, 1}};
  expectNear(m, ortho, 0.0f);

  igMatrix44f::makeFrustum(m, -1, 3, -2, 2, 1, 3);
  // Element 8 is the off-centre term (3 - 1) / 4 = 0.5; elements 10 and 14 are -(3 + 1) / 2 = -2
  // and -2 * 3 * 1 / 2 = -3. The -1 in element 11 makes w the negated z.
  const igMatrix44f frustum{{0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0.5f, 0, -2, -1, 0, 0, -3, 0}};
  expectNear(m, frustum, 0.0f);

  // fovX given: fovY derived, the given one ignored.
  igMatrix44f a, b;
  igMatrix44f::makePerspective(a, kPi / 2, 123.0f, 2.0f, 1, 10);
  igMatrix44f::makePerspective(b, kPi / 2, 0.5f, 2.0f, 1, 10);
  expectNear(a, b, 0.0f);
  EXPECT_NEAR(a(0, 0), 1.0f, 1e-6f);
  // The aspect ratio times the horizontal scale: 2 * 1 / tan (pi / 4) = 2.
  EXPECT_NEAR(a(1, 1), 2.0f, 1e-5f);
  // fovX negative: derived from fovY and aspect.
  igMatrix44f::makePerspective(b, -1, 2 * std::atan(0.5f), 2.0f, 1, 10);
  expectNear(b, a, 1e-5f);
}

TEST(igMatrix44fTest, LookAtMapsTheEyeToTheOriginLookingDownZ) {
  const igVec3f eye{1, 2, 3}, target{1, 2, -7};
  igMatrix44f m, d;
  // The up vector of length 5 here and the direction of length 4 below must both be normalised for
  // the two matrices to be equal.
  igMatrix44f::makeLookAt(m, eye, target, {0, 5, 0});
  igMatrix44f::makeLookAtDirection(d, eye, {0, 0, -4}, {0, 1, 0});
  expectNear(m, d, 0.0f);
  igVec3f v;
  igVec3f::transformPoint(v, eye, m);
  expectVecNear(v, {0, 0, 0}, 0.0f);
  igVec3f::transformPoint(v, target, m);
  // The eye is 10 away from the target, and the view keeps distances while looking along negative
  // z.
  expectVecNear(v, {0, 0, -10}, 0.0f);
  // Columns hold the camera axes.
  igMatrix44f::makeLookAt(m, {0, 0, 0}, {5, 0, 0}, {0, 1, 0});
  EXPECT_EQ(m(0, 2), -1.0f);  // z column = eye - target, normalised
  // (0, 1, 0) x (-1, 0, 0) = (0, 0, 1), which lands in row 2 of column 0.
  EXPECT_EQ(m(2, 0), 1.0f);   // x = up x z
  EXPECT_EQ(m(1, 1), 1.0f);
  // A zero up vector is left alone rather than divided by zero.
  igMatrix44f::makeLookAt(m, {0, 0, 0}, {0, 0, -1}, {0, 0, 0});
  for (float value : m.m) EXPECT_FALSE(std::isnan(value));
}

TEST(igMatrix44fTest, InversesGiveTheIdentity) {
  igMatrix44f rigid, affine, general = sample(), inverse, product;
  igMatrix44f::makeEulerRotation(rigid, 0.3f, 1.0f, -2.0f);
  igMatrix44f::setTranslation(rigid, {4, -5, 6});
  affine = rigid;
  igMatrix44f::preScale(affine, {2, 0.5f, 3});

  struct Case {
    const igMatrix44f* m;
    int (*invert)(igMatrix44f&, const igMatrix44f&);
  };
  // General has a full last column, affine a scaled rotation with translation, and rigid the same
  // without scale; invertRigid gets only the unscaled one.
  const Case cases[] = {{&general, igMatrix44f::invert},
                        {&affine, igMatrix44f::invert},
                        {&affine, igMatrix44f::invertAffine},
                        {&rigid, igMatrix44f::invertRigid}};
  for (const Case& c : cases) {
    ASSERT_EQ(c.invert(inverse, *c.m), 0);
    igMatrix44f::multiply(product, *c.m, inverse);
    expectNear(product, kIGIdentityMatrix, 2e-5f);
  }
  igMatrix44f adj;
  // The source comes first and the destination second, the reverse of transpose and invert.
  igMatrix44f::adjoint(general, adj);
  igMatrix44f::multiply(product, general, adj);
  const float det = igMatrix44f::determinant(general);
  // A matrix times its adjoint is the determinant times the identity, so no division is involved.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(product(r, c), r == c ? det : 0.0f, 1e-3f);
}

TEST(igMatrix44fTest, SingularMatricesLeaveTheDestination) {
  igMatrix44f tiny = kIGIdentityMatrix;
  // Not zero, but below the smallest normal float, and its reciprocal of 1e39 exceeds the float
  // range. The inverse must therefore count the matrix as singular.
  tiny.m[0] = 1e-39f;
  EXPECT_EQ(igMatrix44f::determinant(tiny), 1e-39f);
  igMatrix44f dst = sample();
  EXPECT_EQ(igMatrix44f::invert(dst, tiny), 1);
  expectNear(dst, sample(), 0.0f);
  // The affine form falls back to the full inverse and passes its answer on
  // when its determinant cancels out, also when every product is zero.
  igMatrix44f cancelling = kIGIdentityMatrix;
  // The determinant is 1 * 1 - 1 * 1 = 0: nonzero products that cancel, unlike the zero matrix
  // below.
  cancelling.m[1] = cancelling.m[4] = 1.0f;  // rows 0 and 1 equal
  EXPECT_EQ(igMatrix44f::invertAffine(dst, cancelling), 1);
  igMatrix44f zero = kIGIdentityMatrix;
  zero.m[0] = zero.m[5] = zero.m[10] = 0.0f;
  EXPECT_EQ(igMatrix44f::invertAffine(dst, zero), 1);
  expectNear(dst, sample(), 0.0f);
}

}  // namespace
