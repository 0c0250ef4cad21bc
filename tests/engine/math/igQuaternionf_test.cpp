/*
 * Tests the quaternion functions: conversion to and from matrices, the product, both
 * interpolations and the Euler angles, where w is the scalar part. Several checks go through
 * igMatrix44f, so the two classes must agree on order and direction of rotation. The slerp tests
 * depend on the global quaternionSlerpThreshold being 0.08, and the one test that changes it puts
 * it back.
 */
#include "engine/math/igQuaternionf.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/igMathSettings.h"
#include "engine/math/igMatrix44f.h"

namespace {

using namespace Gap::Math;

void expectQuat(const igQuaternionf& q, const igQuaternionf& e, float tolerance) {
  EXPECT_NEAR(q.x, e.x, tolerance);
  EXPECT_NEAR(q.y, e.y, tolerance);
  EXPECT_NEAR(q.z, e.z, tolerance);
  EXPECT_NEAR(q.w, e.w, tolerance);
}

// Scales to length 1; the four values must not all be 0, or the division gives no finite result.
igQuaternionf unit(float x, float y, float z, float w) {
  const float inverse = 1.0f / std::sqrt(x * x + y * y + z * z + w * w);
  return {x * inverse, y * inverse, z * inverse, w * inverse};
}

TEST(igQuaternionfTest, MatrixRoundTripThroughEveryBranch) {
  // Positive trace, then each diagonal element the largest.
  const igQuaternionf cases[] = {unit(0.1f, 0.2f, 0.3f, 0.9f), unit(0.9f, 0.2f, -0.3f, 0.1f),
                                 unit(0.2f, -0.9f, 0.3f, 0.1f), unit(-0.3f, 0.2f, 0.9f, -0.1f)};
  for (const igQuaternionf& q : cases) {
    igMatrix44f m;
    igQuaternionf::getMatrix(q, m);
    EXPECT_EQ(m.m[3], 0.0f);
    EXPECT_EQ(m.m[12], 0.0f);
    EXPECT_EQ(m.m[15], 1.0f);
    igQuaternionf back;
    igQuaternionf::setFromMatrix(back, m);
    // q and -q give the same matrix, so the way back may return either. Matching the sign of w
    // settles it, as no case has w = 0.
    const float sign = back.w * q.w < 0.0f ? -1.0f : 1.0f;
    expectQuat({sign * back.x, sign * back.y, sign * back.z, sign * back.w}, q, 1e-6f);
  }
}

TEST(igQuaternionfTest, GetRotationWritesTheUpper3x3Only) {
  igMatrix44f m;
  // A marker value that shows which elements getRotation leaves alone.
  for (float& value : m.m) value = 7.0f;
  igQuaternionf::getRotation(unit(1, 2, 3, 4), m);
  EXPECT_EQ(m.m[3], 7.0f);
  EXPECT_EQ(m.m[12], 7.0f);
  EXPECT_EQ(m.m[15], 7.0f);
  EXPECT_NE(m.m[0], 7.0f);
}

TEST(igQuaternionfTest, ProductIsHamiltons) {
  const igQuaternionf p{0.5f, -1.25f, 2.0f, 0.75f}, q{-0.5f, 1.5f, 0.25f, 2.0f};
  const igQuaternionf expected{
      p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y, p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x,
      p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w, p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z};
  igQuaternionf dst = p;
  // The destination is also the left factor, so no component may be overwritten while it is still
  // needed.
  igQuaternionf::multiply(dst, dst, q);
  expectQuat(dst, expected, 1e-5f);
  // The product's matrix is the product of the two matrices in the same order.
  igMatrix44f mp, mq, mpq, product;
  const igQuaternionf a = unit(0.1f, 0.2f, 0.3f, 0.9f), b = unit(-0.4f, 0.1f, 0.5f, 0.7f);
  igQuaternionf ab;
  igQuaternionf::multiply(ab, a, b);
  igQuaternionf::getMatrix(a, mp);
  igQuaternionf::getMatrix(b, mq);
  igQuaternionf::getMatrix(ab, mpq);
  // getMatrix turns row vectors by the negative angle, which is why the two orders agree instead
  // of being reversed.
  igMatrix44f::multiply(product, mp, mq);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(mpq.m[i], product.m[i], 1e-6f) << i;
}

TEST(igQuaternionfTest, SlerpWeightsApproximateTheArc) {
  // Orthogonal orientations (d = 0): both weights 0.70576 at t = 0.5.
  const igQuaternionf q0{1, 0, 0, 0}, q1{0, 1, 0, 0};
  igQuaternionf dst;
  igQuaternionf::slerp(dst, q0, q1, 0.5f);
  // The true arc gives sin (pi / 4) = 0.70711, so the approximation is about 0.00135 short.
  EXPECT_NEAR(dst.x, 0.70576f, 5e-6f);
  EXPECT_NEAR(dst.y, 0.70576f, 5e-6f);
  // The ends are met only to about 1e-3 (the weights at d = 0 are 0.99863 and -0.00137).
  igQuaternionf::slerp(dst, q0, q1, 0.0f);
  EXPECT_NEAR(dst.x, 0.99863404f, 1e-7f);
  EXPECT_NEAR(dst.y, -0.0013659477f, 1e-7f);
  igQuaternionf::slerp(dst, q0, q1, 1.0f);
  EXPECT_NEAR(dst.y, 1.0f, 1.5e-3f);
  // An opposite q1 is negated: the shorter arc.
  igQuaternionf::slerp(dst, q0, {0, -1, 0, 0}, 0.5f);
  // The dot product is 0, not negative, so q1 keeps its sign and y comes out negative.
  EXPECT_NEAR(dst.y, -0.70576f, 5e-6f);
  // Here the dot product is -1; the negated q1 equals q0, so any t must give q0.
  igQuaternionf::slerp(dst, q0, {-1, 0, 0, 0}, 0.3f);
  expectQuat(dst, q0, 1e-6f);
  // Against the true arc at a mid angle.
  const float theta = 1.0f;
  // The dot product is cos 1, about 0.54, far enough from 1 for the polynomial weights.
  igQuaternionf::slerp(dst, {0, 0, 0, 1}, {0, 0, std::sin(theta), std::cos(theta)}, 0.25f);
  EXPECT_NEAR(dst.z, std::sin(0.25f * theta), 2e-3f);
  EXPECT_NEAR(dst.w, std::cos(0.25f * theta), 2e-3f);
}

TEST(igQuaternionfTest, SlerpBlendsLinearlyWithinTheThreshold) {
  struct Case {
    float d;
    bool linear;
  };
  // 1 - d against 0.08.
  const Case cases[] = {{0.93f, true}, {0.9f, false}, {-0.95f, true}};
  for (const Case& c : cases) {
    const float s = std::sqrt(1.0f - c.d * c.d);
    // Makes q1 a unit quaternion whose dot product with q0 is d.
    const igQuaternionf q0{0, 0, 0, 1}, q1{s, 0, 0, c.d};
    const float t = 0.3f;
    igQuaternionf dst;
    igQuaternionf::slerp(dst, q0, q1, t);
    const float sign = c.d < 0.0f ? -1.0f : 1.0f;
    // The linear blend is not normalised: for d = 0.93, w is 0.7 + 0.3 * 0.93 = 0.979 and the
    // length stays a little below 1.
    const igQuaternionf blend{t * sign * s, 0, 0, (1.0f - t) + t * sign * c.d};
    if (c.linear)
      expectQuat(dst, blend, 1e-7f);
    else
      EXPECT_GT(std::fabs(dst.w - blend.w), 1e-4f) << c.d;
  }
  // With the threshold at 0 any two distinct orientations take the polynomial weights.
  const float saved = quaternionSlerpThreshold;
  quaternionSlerpThreshold = 0.0f;
  igQuaternionf dst;
  igQuaternionf::slerp(dst, {0, 0, 0, 1}, {0.1f, 0, 0, std::sqrt(0.99f)}, 0.0f);
  // At t = 0 a linear blend would return q0 with w exactly 1; the polynomial weights miss the ends
  // slightly.
  EXPECT_NE(dst.w, 1.0f);
  quaternionSlerpThreshold = saved;
}

TEST(igQuaternionfTest, NlerpNormalisesAlongTheShorterArc) {
  igQuaternionf dst;
  igQuaternionf::nlerp(dst, {1, 0, 0, 0}, {0, -1, 0, 0}, 0.5f);
  // The blend (0.5, -0.5, 0, 0) has length sqrt (0.5), and dividing by it gives these values.
  expectQuat(dst, {std::sqrt(0.5f), -std::sqrt(0.5f), 0, 0}, 1e-6f);
  igQuaternionf::nlerp(dst, {1, 0, 0, 0}, {-1, 0, 0, 0}, 0.7f);
  expectQuat(dst, {1, 0, 0, 0}, 1e-6f);
  // Inputs of length 2 blend to (0, 0.5, 0, 1.5), and the result must still have length 1.
  igQuaternionf::nlerp(dst, {0, 0, 0, 2}, {0, 2, 0, 0}, 0.25f);
  expectQuat(dst, unit(0, 0.25f, 0, 0.75f), 1e-6f);
}

TEST(igQuaternionfTest, EulerAnglesMatchTheMatrixForm) {
  igMatrix44f m;
  igMatrix44f::makeEulerRotation(m, 0.1f, 0.2f, 0.3f);
  igQuaternionf q;
  igQuaternionf::setFromMatrix(q, m);
  float x, y, z;
  igQuaternionf::getEulerAngles(q, x, y, z);
  EXPECT_NEAR(x, 0.1f, 2e-6f);
  EXPECT_NEAR(y, 0.2f, 2e-6f);
  EXPECT_NEAR(z, 0.3f, 2e-6f);
}

}  // namespace
