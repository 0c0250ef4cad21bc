/*
 * Skins vertex arrays with a matrix palette and converts floats to fixed-point integers.
 * blendArrays picks one of two kernels through the global function pointers, which installKernels
 * fills when the class registers, so registration has to come first. The kernels keep no state of
 * their own; quantize stands apart and uses neither pointer.
 */
#include "engine/math/igVectorBlending.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathInternal.h"
#include "engine/math/igMathSetup.h"

namespace Gap::Math {

IG_DEFINE_META(igVectorBlending, Core::igObject, .initializer = &igVectorBlending::installKernels,
               .libraryGuard = &igRegisterMathModule)

igVectorBlendFunction igVectorBlendKernel = nullptr;
igVectorBlendFunction igVectorBlendSingleKernel = nullptr;

void igVectorBlending::blend(const igVec3f* src, int count, const float* weights, const uint8_t* indices, int k,
                             const igMatrix44f* palette, void* dst, int stride) {
  for (int v = 0; v < count; ++v) {
    const igVec3f& s = src[v];
    float x = 0.0f, y = 0.0f, z = 0.0f;
    for (int j = 0; j < k; ++j) {
      const float w = weights[v * k + j];
      // A negated greater-than, so a NaN weight is skipped as well. The remaining weights are not
      // rescaled: weights 0.75 and 0.25 on pure x translations of 4 and 8 move the origin to 3 + 2
      // = 5.
      if (!(w > kMinimumWeight)) continue;
      const float* m = palette[indices[v * k + j]].m;
      x += w * (s.x * m[0] + s.y * m[4] + s.z * m[8] + m[12]);
      y += w * (s.x * m[1] + s.y * m[5] + s.z * m[9] + m[13]);
      z += w * (s.x * m[2] + s.y * m[6] + s.z * m[10] + m[14]);
    }
    float* out = internal::strided(dst, v, stride);
    out[0] = x;
    out[1] = y;
    out[2] = z;
  }
}

void igVectorBlending::blendSingle(const igVec3f* src, int count, const float*, const uint8_t* indices, int k,
                                   const igMatrix44f* palette, void* dst, int stride) {
  for (int v = 0; v < count; ++v) {
    const igVec3f& s = src[v];
    const float* m = palette[indices[v * k]].m;
    float* out = internal::strided(dst, v, stride);
    // Each component is stored before the next one reads s, a reference into src, so dst must not
    // overlap src; blend sums into locals first.
    out[0] = s.x * m[0] + s.y * m[4] + s.z * m[8] + m[12];
    out[1] = s.x * m[1] + s.y * m[5] + s.z * m[9] + m[13];
    out[2] = s.x * m[2] + s.y * m[6] + s.z * m[10] + m[14];
  }
}

void igVectorBlending::blendArrays(int count, const float* weights, const uint8_t* indices, int k,
                                   const igMatrix44f* palette, const igMatrix44f* secondPalette,
                                   const igVec3f* srcPositions, const igVec3f* srcA, const igVec3f* srcB,
                                   const igVec3f* srcC, void* dstPositions, void* dstA, void* dstB, void* dstC,
                                   int stride) {
  const igVectorBlendFunction kernel = k == 1 ? igVectorBlendSingleKernel : igVectorBlendKernel;
  kernel(srcPositions, count, weights, indices, k, palette, dstPositions, stride);
  const igVec3f* sources[3] = {srcA, srcB, srcC};
  void* destinations[3] = {dstA, dstB, dstC};
  // Both kernels add m[12] to m[14], so direction vectors stay free of translation only if
  // secondPalette holds zeros there.
  for (int i = 0; i < 3; ++i)
    if (sources[i]) kernel(sources[i], count, weights, indices, k, secondPalette, destinations[i], stride);
}

void igVectorBlending::quantize(const float* values, void* out, int count, int f, int integerBits, int c,
                                const float* scales) {
  const float unit = static_cast<float>((1 << f) - 1);
  const bool bytes = f + integerBits < 9;
  for (int i = 0; i < count; ++i) {
    // c must not be zero, and the product must fit an int32_t. With f = 7 and integerBits = 1,
    // unit is 127 and bytes are chosen: -0.5 at scale 1 gives -63.5, truncated to -63 and stored
    // as 193.
    const int32_t fixed = static_cast<int32_t>(unit * scales[i % c] * values[i]);
    if (bytes)
      static_cast<uint8_t*>(out)[i] = static_cast<uint8_t>(fixed);
    else
      static_cast<uint16_t*>(out)[i] = static_cast<uint16_t>(fixed);
  }
}

void igVectorBlending::installKernels() {
  igVectorBlendKernel = &blend;
  igVectorBlendSingleKernel = &blendSingle;
}

}  // namespace Gap::Math
