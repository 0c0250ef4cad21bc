// Vertex arrays in one run: packing 10,000 vertices (positions, normals,
// colours, one texture set) from their separate arrays into GE vertices
// against a plain copy of the GE buffer's bytes; and writing 10,000
// positions through setPosition against writing them through the pointer of
// one lockComponent.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/psp/igGEVertexPacking.h"
#include "engine/gfx/psp/igPSPVertexArray1_1.h"
#include "tools/bench/gfxBenchCore.h"

namespace {

using namespace Gap;
using namespace Gap::Gfx;

constexpr unsigned int kVertices = 10000;
// The shift binds tighter than the bitwise or, so 1u << 16 is one more flag value joined to the
// three component flags. It stands for the single texture set, for which Components holds two
// floats per vertex.
constexpr uint32_t kFormat = igVertexFormat::kPositions | igVertexFormat::kNormals | igVertexFormat::kColors | 1u << 16;

// The separate arrays of the component form, filled with varied values.
struct Components {
  std::vector<float> positions = std::vector<float>(kVertices * 3);
  std::vector<float> normals = std::vector<float>(kVertices * 3);
  std::vector<uint32_t> colours = std::vector<uint32_t>(kVertices);
  std::vector<float> texCoords = std::vector<float>(kVertices * 2);

  // The values only need to vary and be the same on each run: normals step through 0 to 6/7 and
  // are not unit length. The colour product wraps modulo 2^32, and as the multiplier is odd no two
  // vertices share a colour.
  Components() {
    for (unsigned int i = 0; i < kVertices * 3; ++i) {
      positions[i] = static_cast<float>(i) * 0.5f;
      normals[i] = static_cast<float>(i % 7) / 7.0f;
    }
    for (unsigned int i = 0; i < kVertices; ++i) colours[i] = i * 2654435761u;
    for (unsigned int i = 0; i < kVertices * 2; ++i) texCoords[i] = static_cast<float>(i % 64) / 64.0f;
  }
  // The view borrows the vectors' storage, so this object must outlive it and the vectors must not
  // be resized while it is in use.
  igGEVertexComponents view() {
    igGEVertexComponents c;
    c.positions = positions.data();
    c.normals = normals.data();
    c.colours = colours.data();
    c.texCoords = texCoords.data();
    return c;
  }
};

// The layout, the source arrays and the output buffer are made before the loop, so the time is
// that of packVertices alone.
void BM_PackGEVertices(benchmark::State& state) {
  Components components;
  const igGEVertexLayout layout = computeLayout(kFormat, 0, false);
  std::vector<uint8_t> buffer(static_cast<size_t>(kVertices) * layout.stride);
  const igGEVertexComponents source = components.view();
  for (auto _ : state) {
    packVertices(buffer.data(), kVertices, layout, source);
    // These two make the compiler treat the buffer as read, so the stores cannot be dropped as
    // unused.
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_PackGEVertices)->Unit(benchmark::kMicrosecond);

// The same layout gives the same byte count as BM_PackGEVertices, so the two bytes-per-second
// figures compare directly.
void BM_CopyGEBuffer(benchmark::State& state) {
  const igGEVertexLayout layout = computeLayout(kFormat, 0, false);
  std::vector<uint8_t> source(static_cast<size_t>(kVertices) * layout.stride, 0x5A);
  std::vector<uint8_t> copy(source.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), source.data(), source.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(copy.size()));
}
BENCHMARK(BM_CopyGEBuffer)->Unit(benchmark::kMicrosecond);

// The caller owns the returned array and must release it. The Core is started first because the
// instance is made from a registered class; repeated calls start nothing again.
igVertexArray1_1* newArray() {
  startGfxBenchCore();
  auto* array = static_cast<igVertexArray1_1*>(Core::igMetaObject::createInstance(igVertexArray1_1::getClassMeta()));
  igVertexFormat format;
  format._value = kFormat;
  array->configureFormat(&format, kVertices, 0);
  return array;
}

void BM_SetPosition(benchmark::State& state) {
  igVertexArray1_1* array = newArray();
  Components components;
  // Reading the flat floats this way relies on igVec3f being exactly three packed floats, so that
  // positions[v] begins at float 3 * v.
  const auto* positions = reinterpret_cast<const Math::igVec3f*>(components.positions.data());
  for (auto _ : state) {
    for (unsigned int v = 0; v < kVertices; ++v) array->setPosition(v, positions[v]);
    benchmark::ClobberMemory();
  }
  array->release();
}
BENCHMARK(BM_SetPosition)->Unit(benchmark::kMicrosecond);

void BM_LockedPositions(benchmark::State& state) {
  igVertexArray1_1* array = newArray();
  Components components;
  const float* positions = components.positions.data();
  for (auto _ : state) {
    // Lock and unlock are inside the timed loop, so their cost counts, spread over all the
    // vertices of one pass.
    igVertexComponentAccess access;
    access._componentType = igVertexComponentAccess::kPosition;
    array->lockComponent(&access, 1);
    auto* out = static_cast<uint8_t*>(access._data);
    // The source is tightly packed and the destination is strided: vertex 2 takes floats 6 to 8
    // and goes to byte 2 * _stride. The 12 bytes are three floats. The count comes from the lock
    // and must not exceed kVertices, or the source would be read past its end.
    for (unsigned int v = 0; v < access._vertexCount; ++v) std::memcpy(out + v * access._stride, positions + 3 * v, 12);
    array->unlockComponent(&access, 0);
    benchmark::ClobberMemory();
  }
  array->release();
}
BENCHMARK(BM_LockedPositions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
