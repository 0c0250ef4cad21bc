/*
 * Runs the skinning kernels, which move each source vertex by the palette matrices its indices
 * name, weigh the results and write them at a byte stride, and the quantiser that packs floats
 * into bytes or shorts. The fixture fills a three-matrix palette and the output, then installs the
 * kernels before a test blends anything. Expected values are compared exactly, so the sums in the
 * tests follow the order of the kernels' additions.
 */
#include "engine/math/igVectorBlending.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/math/igMathConstants.h"

namespace {

using namespace Gap::Math;

// Destination vertices four floats apart, the fourth a guard that no kernel touches.
struct Out {
  float v[4];
};
// The stride is in bytes: 16 for each vertex, of which the kernels write the first 12.
constexpr int kStride = sizeof(Out);
constexpr float kGuard = 99.0f;

class igVectorBlendingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    igMatrix44f::makeTranslation(palette[0], {1, 2, 3});
    igMatrix44f::makeScale(palette[1], {2, 2, 2});
    igMatrix44f::makeRotation(palette[2], kIGZAxis, 0.5f);
    // Starting from -1 tells a vertex written as zero from one that was never written.
    for (Out& o : out) o = {{-1, -1, -1, kGuard}};
    igVectorBlending::installKernels();
  }

  // Exact comparison of the three coordinates, plus a check that the write did not spill into the
  // fourth float.
  static void expectVertex(const Out& o, const igVec3f& e) {
    EXPECT_EQ(o.v[0], e.x);
    EXPECT_EQ(o.v[1], e.y);
    EXPECT_EQ(o.v[2], e.z);
    EXPECT_EQ(o.v[3], kGuard);
  }

  igMatrix44f palette[3];
  Out out[3];
};

TEST_F(igVectorBlendingTest, WeightsAtOrBelowTheThresholdAreSkipped) {
  const igVec3f src[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
  // One pair of weights per vertex. A weight of exactly 1e-4 is dropped, so vertex 0 loses both
  // and becomes zero; 1.0001e-4 still counts.
  const float weights[6] = {1e-4f, 1e-4f, 1.0001e-4f, 0.5f, 0.25f, 0.75f};
  const uint8_t indices[6] = {0, 1, 0, 1, 0, 1};
  igVectorBlending::blend(src, 3, weights, indices, 2, palette, out, kStride);
  expectVertex(out[0], {0, 0, 0});
  const float w = 1.0001e-4f;
  // (1,1,1) becomes (2,3,4) through palette[0] and (2,2,2) through palette[1]. The weights are not
  // rescaled to add up to one.
  expectVertex(out[1], {0.0f + w * 2.0f + 0.5f * 2.0f, 0.0f + w * 3.0f + 0.5f * 2.0f, 0.0f + w * 4.0f + 0.5f * 2.0f});
  expectVertex(out[2], {0.25f * 2.0f + 0.75f * 2.0f, 0.25f * 3.0f + 0.75f * 2.0f, 0.25f * 4.0f + 0.75f * 2.0f});
}

TEST_F(igVectorBlendingTest, BlendArraysWithOneInfluenceUsesTheFirstIndexOnly) {
  const igVec3f positions[2] = {{1, 0, 0}, {0, 1, 0}};
  const igVec3f normals[2] = {{0, 0, 1}, {1, 0, 0}};
  const float weights[2] = {0.0f, 0.0f};  // ignored with one influence
  const uint8_t indices[2] = {0, 1};
  igMatrix44f second[2];
  igMatrix44f::makeScale(second[0], {3, 3, 3});
  igMatrix44f::makeIdentity(second[1]);
  Out normalsOut[2] = {{{0, 0, 0, kGuard}}, {{0, 0, 0, kGuard}}};
  // Positions use the first palette and normals the second; null streams are skipped. Vertex 0 is
  // translated to (2,2,3) and its normal scaled to (0,0,3); vertex 1 is doubled to (0,2,0) and its
  // normal kept by the identity.
  igVectorBlending::blendArrays(2, weights, indices, 1, palette, second, positions, normals, nullptr, nullptr, out,
                                normalsOut, nullptr, nullptr, kStride);
  expectVertex(out[0], {2, 2, 3});
  expectVertex(out[1], {0, 2, 0});
  expectVertex(normalsOut[0], {0, 0, 3});
  expectVertex(normalsOut[1], {1, 0, 0});

  // With two influences the blend kernel weighs them.
  const float two[4] = {1.0f, 0.0f, 0.5f, 0.5f};
  const uint8_t twoIndices[4] = {1, 0, 0, 1};
  igVectorBlending::blendArrays(2, two, twoIndices, 2, palette, second, positions, nullptr, nullptr, nullptr, out,
                                nullptr, nullptr, nullptr, kStride);
  expectVertex(out[0], {2, 0, 0});
  // Half of the translated (1,3,3) plus half of the doubled (0,2,0) gives (0.5, 2.5, 1.5).
  expectVertex(out[1], {0.5f, 0.5f * 3.0f + 0.5f * 2.0f, 1.5f});
}

TEST_F(igVectorBlendingTest, SingleMatrixBlendTransformsWithoutDivide) {
  palette[2].m[15] = 2.0f;  // no homogeneous divide in the kernels
  const igVec3f src[1] = {{1, 2, 3}};
  const uint8_t indices[3] = {2, 0, 0};
  // There are three indices per vertex but the first alone is used, and the weights may be null.
  igVectorBlending::blendSingle(src, 1, nullptr, indices, 3, palette, out, kStride);
  igVec3f expected;
  igVec3f::transformVector(expected, src[0], palette[2]);
  expectVertex(out[0], expected);
}

TEST(igVectorQuantizeTest, BytesOrShortsByTotalBits) {
  const float scales[3] = {1.0f, 1.0f, 1.0f};
  const float values[6] = {0.5f, -0.5f, 1.0f, 0.25f, 0.999f, -1.0f};
  uint16_t shorts[6];
  // 15 fraction bits and 1 integer bit make 16, so shorts are written. Values are multiplied by
  // 2^15 - 1 and cut towards zero: 0.5 * 32767 = 16383.5 becomes 16383, and -0.5 becomes -16383.
  igVectorBlending::quantize(values, shorts, 6, 15, 1, 3, scales);
  const uint16_t expectedShorts[6] = {16383, static_cast<uint16_t>(-16383), 32767, 8191,
                                      32734, static_cast<uint16_t>(-32767)};
  EXPECT_EQ(0, std::memcmp(shorts, expectedShorts, sizeof shorts));

  uint8_t bytes[7] = {0, 0, 0, 0, 0, 0, 0xee};
  // 7 + 1 = 8 bits selects bytes with a factor of 127, so 0.25 gives 31.75 and is stored as 31.
  // The seventh byte shows that writing stops after six values.
  igVectorBlending::quantize(values, bytes, 6, 7, 1, 3, scales);
  const uint8_t expectedBytes[7] = {63, static_cast<uint8_t>(-63), 127, 31, 126, static_cast<uint8_t>(-127), 0xee};
  EXPECT_EQ(0, std::memcmp(bytes, expectedBytes, sizeof bytes));

  // f + integer bits = 9 writes 16-bit values; scales repeat every c values.
  const float twoScales[2] = {1.0f, 2.0f};
  uint16_t nine[3];
  // The factor is 255: 0.5 gives 127, -0.5 * 2 gives -255, and the third value takes the first
  // scale again.
  igVectorBlending::quantize(values, nine, 3, 8, 1, 2, twoScales);
  EXPECT_EQ(nine[0], 127);
  EXPECT_EQ(nine[1], static_cast<uint16_t>(-255));
  EXPECT_EQ(nine[2], 255);
}

}  // namespace
