/*
 * Checks morphing, which adds weighted target offsets to a base mesh and writes the sums at a byte
 * stride. The scalar and the vector kernel must add the targets in the same order, because their
 * results are compared byte for byte.
 */
#include "engine/math/igVectorMorphing.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace Gap::Math;

TEST(igVectorMorphingTest, WeightedTargetsAddToTheBase) {
  const igVec3f base[2] = {{1, 2, 3}, {-1, 0, 1}};
  const igVec3f t0[2] = {{1, 0, 0}, {0, 1, 0}};
  const igVec3f t1[2] = {{0, 0, 4}, {2, 2, 2}};
  const igVec3f* targets[2] = {t0, t1};
  const float weights[2] = {0.5f, 0.25f};
  float out[2][4] = {{0, 0, 0, 7}, {0, 0, 0, 7}};
  igVectorMorphing::morph(base, targets, weights, 2, 2, out, sizeof out[0]);
  // Vertex 0: x = 1 + 0.5*1 = 1.5 and z = 3 + 0.25*4 = 4. The 7 in each row is padding the stride
  // must step over.
  const float expected[2][4] = {{1.5f, 2, 4, 7}, {-0.5f, 1, 1.5f, 7}};
  EXPECT_EQ(0, std::memcmp(out, expected, sizeof out));
  // No targets: a copy of the base.
  igVectorMorphing::morph(base, targets, weights, 2, 0, out, sizeof out[0]);
  const float copied[2][4] = {{1, 2, 3, 7}, {-1, 0, 1, 7}};
  EXPECT_EQ(0, std::memcmp(out, copied, sizeof out));
}

TEST(igVectorMorphingTest, FourWideMorphEqualsTheScalarOneBitForBit) {
  // Values whose sums round, so that any change of order would show.
  alignas(16) igVec3f base[5], t0[5], t1[5], t2[5];
  // Five vertices leave one over after a group of four, so the remainder is compared too. The
  // large t1 and t2 values nearly cancel, which exposes a different order of addition.
  for (int v = 0; v < 5; ++v) {
    base[v] = {0.1f * v + 1e-3f, -0.7f / (v + 1), 3.3f + v};
    t0[v] = {1.0f / 3.0f, 0.2f * v, -1.7f};
    t1[v] = {1e7f, -0.3f, 0.11f * v};
    t2[v] = {-1e7f, 0.9f, 1.0f / 7.0f};
  }
  const igVec3f* targets[3] = {t0, t1, t2};
  const float weights[3] = {0.37f, 0.73f, 0.73f};
  igVec3f scalar[5], vector[5];
  igVectorMorphing::installKernels();
  igVectorMorphKernel(base, targets, weights, 5, 3, scalar, sizeof(igVec3f));
  igVectorMorphVectorKernel(base, targets, weights, 5, 3, vector, sizeof(igVec3f));
  EXPECT_EQ(0, std::memcmp(scalar, vector, sizeof scalar));
  // Pins the order itself: base first, then the targets from first to last.
  EXPECT_EQ(scalar[4].y, ((base[4].y + 0.37f * t0[4].y) + 0.73f * t1[4].y) + 0.73f * t2[4].y);
}

}  // namespace
