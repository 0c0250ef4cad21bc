// The matrix-palette blending kernels of skinned geometry and the
// fixed-point converter that packs vertex data for the graphics engine.
//
// Sources are packed igVec3f arrays; a destination holds three floats per
// vertex, `stride` bytes apart; for k influences per vertex the weights and
// byte indices of vertex v are entries v x k to v x k + k - 1; palette
// matrices transform row vectors (no homogeneous divide).
#pragma once

#include <cstdint>

#include "engine/core/object/igRegistration.h"
#include "engine/math/igMatrix44f.h"
#include "engine/math/igVec3f.h"

namespace Gap::Math {

using igVectorBlendFunction = void (*)(const igVec3f* src, int count, const float* weights, const uint8_t* indices,
                                       int k, const igMatrix44f* palette, void* dst, int stride);

// Installed once, when the kernels are registered; null before.
extern igVectorBlendFunction igVectorBlendKernel;
extern igVectorBlendFunction igVectorBlendSingleKernel;

// Reflected, without fields: registering the class installs its kernels.
class igVectorBlending : public Core::igObject {
  IG_DECLARE_META(igVectorBlending)

 public:
  // The weights below which an influence is skipped (a weight equal to it too).
  static constexpr float kMinimumWeight = 1e-4f;

  // dst_v = sum over the influences whose weight exceeds kMinimumWeight of
  // weight x ((src_v, 1) x palette[index]); (0, 0, 0) when none does.
  static void blend(const igVec3f* src, int count, const float* weights, const uint8_t* indices, int k,
                    const igMatrix44f* palette, void* dst, int stride);
  // dst_v = (src_v, 1) x palette[first of its k indices]; weights unused.
  static void blendSingle(const igVec3f* src, int count, const float* weights, const uint8_t* indices, int k,
                          const igMatrix44f* palette, void* dst, int stride);
  // Blends the positions with the first palette, then each of the arrays A,
  // B, C that is not null with the second palette, through the installed
  // kernels (the single-matrix one when k is 1).
  static void blendArrays(int count, const float* weights, const uint8_t* indices, int k, const igMatrix44f* palette,
                          const igMatrix44f* secondPalette, const igVec3f* srcPositions, const igVec3f* srcA,
                          const igVec3f* srcB, const igVec3f* srcC, void* dstPositions, void* dstA, void* dstB,
                          void* dstC, int stride);

  // out[i] = (2^f - 1) x scales[i mod c] x values[i], truncated toward zero;
  // stored as bytes (low 8 bits) when f + integerBits < 9, else as 16-bit
  // values (low 16 bits).
  static void quantize(const float* values, void* out, int count, int f, int integerBits, int c, const float* scales);

  // Points the blend kernel pointers at blend and blendSingle.
  static void installKernels();
};

}  // namespace Gap::Math
