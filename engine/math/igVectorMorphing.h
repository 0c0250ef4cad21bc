// The morph-target kernels: a base array plus weighted target arrays.
#pragma once

#include "engine/core/object/igRegistration.h"
#include "engine/math/igVec3f.h"

namespace Gap::Math {

using igVectorMorphFunction = void (*)(const igVec3f* base, const igVec3f* const* targets, const float* weights,
                                       int count, int n, void* dst, int stride);

// Installed once, when the kernels are registered; null before.
extern igVectorMorphFunction igVectorMorphKernel;
extern igVectorMorphFunction igVectorMorphVectorKernel;

// Reflected, without fields: registering the class installs its kernels.
class igVectorMorphing : public Core::igObject {
  IG_DECLARE_META(igVectorMorphing)

 public:
  // dst_v = base_v + weights[0] x targets[0][v] + ... + weights[n - 1] x
  // targets[n - 1][v], summed in that order; dst_v is `stride` bytes apart.
  // Targets and weights are used as given (callers drop null targets and
  // negligible weights).
  static void morph(const igVec3f* base, const igVec3f* const* targets, const float* weights, int count, int n,
                    void* dst, int stride);
  // The same sums, bit for bit, four vertices at a time; base and targets
  // must be 16-byte aligned.
  static void morphVector(const igVec3f* base, const igVec3f* const* targets, const float* weights, int count, int n,
                          void* dst, int stride);

  // Points the morph kernel pointers at morph and morphVector.
  static void installKernels();
};

}  // namespace Gap::Math
