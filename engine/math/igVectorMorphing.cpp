/*
 * Adds weighted target arrays onto a base array of vertices, in a one-vertex and a four-vertex
 * version. morph and the tail of morphVector share morphVertex, while the block loop repeats its
 * arithmetic on twelve floats. installKernels publishes both versions through the global pointers
 * when the class registers.
 */
#include "engine/math/igVectorMorphing.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathInternal.h"
#include "engine/math/igMathSetup.h"

namespace Gap::Math {

IG_DEFINE_META(igVectorMorphing, Core::igObject, .initializer = &igVectorMorphing::installKernels,
               .libraryGuard = &igRegisterMathModule)

igVectorMorphFunction igVectorMorphKernel = nullptr;
igVectorMorphFunction igVectorMorphVectorKernel = nullptr;

namespace {

// Vertex v of the scalar morph.
void morphVertex(const igVec3f* base, const igVec3f* const* targets, const float* weights, int n, int v, float* out) {
  // A copy, so base stays untouched and n = 0 writes the base vertex out unchanged. Targets act as
  // offsets: base 1 with targets 3 and 5 at weights 0.5 and 0.25 gives 1 + 1.5 + 1.25 = 3.75.
  igVec3f sum = base[v];
  for (int j = 0; j < n; ++j) {
    const igVec3f& t = targets[j][v];
    sum.x += weights[j] * t.x;
    sum.y += weights[j] * t.y;
    sum.z += weights[j] * t.z;
  }
  out[0] = sum.x;
  out[1] = sum.y;
  out[2] = sum.z;
}

}  // namespace

void igVectorMorphing::morph(const igVec3f* base, const igVec3f* const* targets, const float* weights, int count, int n,
                             void* dst, int stride) {
  for (int v = 0; v < count; ++v) morphVertex(base, targets, weights, n, v, internal::strided(dst, v, stride));
}

void igVectorMorphing::morphVector(const igVec3f* base, const igVec3f* const* targets, const float* weights, int count,
                                   int n, void* dst, int stride) {
  // Four vertices are twelve floats, three aligned quads; each element takes
  // the same operations in the same order as in morph, so the results agree.
  const int blocks = count / 4;
  for (int b = 0; b < blocks; ++b) {
    alignas(16) float sum[12];
    // Reading four vertices as one run of floats relies on igVec3f being exactly three packed
    // floats.
    const float* from = reinterpret_cast<const float*>(base + 4 * b);
    for (int e = 0; e < 12; ++e) sum[e] = from[e];
    for (int j = 0; j < n; ++j) {
      const float* target = reinterpret_cast<const float*>(targets[j] + 4 * b);
      const float w = weights[j];
      for (int e = 0; e < 12; ++e) sum[e] += w * target[e];
    }
    // Written vertex by vertex because stride may leave gaps between them; i = 2 takes sum[6] to
    // sum[8].
    for (int i = 0; i < 4; ++i) {
      float* out = internal::strided(dst, 4 * b + i, stride);
      out[0] = sum[3 * i];
      out[1] = sum[3 * i + 1];
      out[2] = sum[3 * i + 2];
    }
  }
  // The leftover vertices: count = 10 gives two blocks, so 8 and 9 are done here.
  for (int v = 4 * blocks; v < count; ++v) morphVertex(base, targets, weights, n, v, internal::strided(dst, v, stride));
}

void igVectorMorphing::installKernels() {
  igVectorMorphKernel = &morph;
  igVectorMorphVectorKernel = &morphVector;
}

}  // namespace Gap::Math
