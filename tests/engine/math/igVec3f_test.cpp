/*
 * Checks the vector arithmetic of igVec3f and its agreement with the igMatrix44f and igVec4f
 * transforms. Results go into an output argument, so several cases pass one variable as both
 * source and destination. The transform tests build a matrix, then push the same input through the
 * vector, point and array forms, which differ in whether they add the translation and divide by
 * w'.
 */
#include "engine/math/igVec3f.h"

#include <gtest/gtest.h>

#include "engine/math/igMathConstants.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec4f.h"

namespace {

using namespace Gap::Math;

void expectVec(const igVec3f& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

TEST(igVec3fTest, CrossReadsBothSourcesBeforeWriting) {
  igVec3f a{1, 2, 3};
  const igVec3f b{4, 5, 6};
  // The output is also the first operand. (1,2,3) x (4,5,6) = (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3,
  // 6, -3); a component stored too early would spoil the next ones.
  igVec3f::cross(a, a, b);
  expectVec(a, -3, 6, -3);
  igVec3f x = kIGXAxis;
  // Here the output is the second operand; Y x X gives -Z.
  igVec3f::cross(x, kIGYAxis, x);
  expectVec(x, 0, 0, -1);
}

TEST(igVec3fTest, LerpAndBezier) {
  igVec3f v;
  igVec3f::lerp(v, {0, 0, 0}, {2, 4, -8}, 0.25f);
  expectVec(v, 0.5f, 1, -2);
  // A Bezier of collinear, evenly spaced points moves linearly.
  igVec3f::bezier(v, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 3, 0}, 0.0f);
  expectVec(v, 0, 0, 0);
  igVec3f::bezier(v, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 3, 0}, 1.0f);
  expectVec(v, 3, 3, 0);
  // At t = 0.5: (p0 + 3 p1 + 3 p2 + p3) / 8.
  igVec3f::bezier(v, {0, 0, 0}, {0, 8, 0}, {8, 8, 0}, {8, 0, 8}, 0.5f);
  // For x: (0 + 3*0 + 3*8 + 8) / 8 = 4; y is (24 + 24) / 8 = 6 and z is 8 / 8 = 1.
  expectVec(v, 4, 6, 1);
}

TEST(igVec3fTest, SpatialRegionCountsZeroAsPositive) {
  struct Case {
    igVec3f v;
    IG_MATH_SPATIAL_REGION region;
  };
  // The -0.0f case must land in the positive half: the sign is decided by comparing with zero, not
  // by reading the sign bit.
  const Case cases[] = {
      {{0, 0, 0}, IG_MATH_SPATIAL_REGION_XP_YP_ZP},   {{1, 1, -1}, IG_MATH_SPATIAL_REGION_XP_YP_ZN},
      {{1, -1, 0}, IG_MATH_SPATIAL_REGION_XP_YN_ZP},  {{-0.0f, -1, -1}, IG_MATH_SPATIAL_REGION_XP_YN_ZN},
      {{-1, 0, 0}, IG_MATH_SPATIAL_REGION_XN_YP_ZP},  {{-1, 2, -1}, IG_MATH_SPATIAL_REGION_XN_YP_ZN},
      {{-1, -2, 3}, IG_MATH_SPATIAL_REGION_XN_YN_ZP}, {{-1, -1, -1}, IG_MATH_SPATIAL_REGION_XN_YN_ZN}};
  for (const Case& c : cases) EXPECT_EQ(igVec3f::getSpatialRegion(c.v), c.region);
}

TEST(igVec3fTest, TransformsOfVectorsAndPoints) {
  igMatrix44f m;
  igMatrix44f::makeScale(m, {2, 3, 4});
  igMatrix44f::setTranslation(m, {10, 20, 30});
  igVec3f v;
  igVec3f::transformVector(v, {1, 1, 1}, m);
  expectVec(v, 2, 3, 4);
  igVec3f::transformPoint(v, {1, 1, 1}, m);
  // Scale applies before translation: 1*2 + 10 = 12. The vector form above leaves the translation
  // out.
  expectVec(v, 12, 23, 34);
  igVec4f v4;
  igVec4f::transformVector(v4, {1, 1, 1, 7}, m);
  EXPECT_EQ(v4.z, 4.0f);
  // The four-component form passes w through and, even with w = 7, adds no translation.
  EXPECT_EQ(v4.w, 7.0f);
  // A homogeneous w' divides.
  m.m[15] = 2.0f;
  igVec3f::transformPoint(v, {1, 1, 1}, m);
  // w' is now 2, so (12, 23, 34) is halved.
  expectVec(v, 6, 11.5f, 17);
}

TEST(igVec3fTest, NearZeroHomogeneousWDividesByPositiveGuard) {
  for (float w : {1e-8f, -1e-8f, 0.0f}) {
    igMatrix44f m = kIGIdentityMatrix;
    igMatrix44f::setTranslation(m, {1, -2, 3});
    m.m[15] = w;
    igVec3f a, b;
    igVec3f::transformPoint(a, kIGZeroVector, m);
    igMatrix44f::transformPoint(m, kIGZeroVector, b);
    // A w' this close to zero is replaced by +5e-7, even when it is slightly negative, so the
    // results keep the signs of the translation: about (2e6, -4e6, 6e6).
    const float scale = 1.0f / 5e-7f;
    EXPECT_EQ(a.x, 1 * scale) << w;
    EXPECT_EQ(a.y, -2 * scale) << w;
    EXPECT_EQ(a.z, 3 * scale) << w;
    EXPECT_EQ(b.x, a.x);
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(b.z, a.z);
  }
}

TEST(igVec3fTest, ArrayTransformsMatchSingleOnes) {
  igMatrix44f m;
  igMatrix44f::makeEulerRotation(m, 0.3f, -0.2f, 1.1f);
  igMatrix44f::setTranslation(m, {1, 2, 3});
  // Makes w' depend on y, so the points need different divisors: y = 2, 0.5 and 0 give 1.5, 1.125
  // and 1.
  m.m[7] = 0.25f;
  const igVec3f src[3] = {{1, 2, 3}, {-4, 0.5f, 2}, {0, 0, 0}};
  igVec3f points[3], vectors[3];
  igMatrix44f::transformPointArray(m, src, points, 3);
  igMatrix44f::transformVectorArray(m, src, vectors, 3);
  for (int i = 0; i < 3; ++i) {
    igVec3f p, v;
    igVec3f::transformPoint(p, src[i], m);
    igVec3f::transformVector(v, src[i], m);
    EXPECT_EQ(points[i].x, p.x);
    EXPECT_EQ(points[i].z, p.z);
    EXPECT_EQ(vectors[i].y, v.y);
  }
}

}  // namespace
