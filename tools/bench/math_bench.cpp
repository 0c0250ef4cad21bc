// Speed of the math library's hot paths against plain baselines measured in
// the same run: igMatrix44f::multiply against a scalar triple loop, and
// igMatrix44f::transformPointArray over 100,000 points against a memcpy of
// the same bytes (the floor any array pass pays).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/math/igMatrix44f.h"

namespace {

using Gap::Math::igMatrix44f;
using Gap::Math::igVec3f;

constexpr int kPoints = 100000;

// Fills the elements with differing values around the seed: element 6 is seed + 0.25 - 0.75, so 0
// for a seed of 0.5. The last column is then set to 0, 0, 0, 1, which makes the matrix affine.
igMatrix44f sampleMatrix(float seed) {
  igMatrix44f m;
  for (int i = 0; i < 16; ++i) m.m[i] = seed + 0.25f * static_cast<float>(i % 5) - 0.125f * static_cast<float>(i);
  m.m[3] = m.m[7] = m.m[11] = 0.0f;
  m.m[15] = 1.0f;
  return m;
}

// Sums into a local matrix, so dst may be the same object as a or b. Element 6, row 1 and column
// 2, is a4 * b2 + a5 * b6 + a6 * b10 + a7 * b14.
void tripleLoop(igMatrix44f& dst, const igMatrix44f& a, const igMatrix44f& b) {
  igMatrix44f product;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[4 * r + k] * b.m[4 * k + c];
      product.m[4 * r + c] = sum;
    }
  dst = product;
}

// The function is a template argument, so both multiplications run in the same loop with no call
// through a runtime pointer.
template <void (*Multiply)(igMatrix44f&, const igMatrix44f&, const igMatrix44f&)>
void BM_Multiply(benchmark::State& state) {
  igMatrix44f a = sampleMatrix(0.5f), b = sampleMatrix(-0.25f), dst;
  for (auto _ : state) {
    // Makes the compiler assume the inputs may have changed; otherwise it could compute the
    // product once and move it out of the loop.
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    Multiply(dst, a, b);
    benchmark::DoNotOptimize(dst);
  }
  state.SetItemsProcessed(state.iterations());
}

std::vector<igVec3f>& points() {
  static std::vector<igVec3f> made = [] {
    std::vector<igVec3f> v(kPoints);
    // Point 250, for example, is (0.25, -0.4, 2.975).
    for (int i = 0; i < kPoints; ++i) v[i] = {0.001f * i, -0.5f + 0.002f * (i % 100), 3.0f - 0.0001f * i};
    return v;
  }();
  return made;
}

void BM_TransformPointArray(benchmark::State& state) {
  const std::vector<igVec3f>& src = points();
  std::vector<igVec3f> dst(kPoints);
  const igMatrix44f m = sampleMatrix(1.0f);
  for (auto _ : state) {
    igMatrix44f::transformPointArray(m, src.data(), dst.data(), kPoints);
    benchmark::DoNotOptimize(dst.data());
    // Together with the line above, this forces the written points out to memory in every
    // iteration.
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_MemcpyPoints(benchmark::State& state) {
  const std::vector<igVec3f>& src = points();
  std::vector<igVec3f> dst(kPoints);
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), kPoints * sizeof(igVec3f));
    benchmark::DoNotOptimize(dst.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// Name replaces the generated name, which would otherwise spell out the template argument.
BENCHMARK(BM_Multiply<&igMatrix44f::multiply>)->Name("BM_Multiply");
BENCHMARK(BM_Multiply<&tripleLoop>)->Name("BM_MultiplyTripleLoop");
BENCHMARK(BM_TransformPointArray);
BENCHMARK(BM_MemcpyPoints);

}  // namespace

BENCHMARK_MAIN();
