// Speed of the software rasteriser, on one core:
//  (a) fill rate of a full-screen textured, alpha-blended quad (through-mode sprite and a
//      perspective triangle pair), against memset and memcpy of the same frame-buffer bytes;
//  (b) executing and rasterising the list of a typical scene (about 7,000 textured, lit
//      triangles), as a fraction of the console's 33.3 ms frame.
// The ratios (counters x_memset, x_memcpy, of_frame) use this thread's processor time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/ge/raster/executor.h"
#include "platform/ge/raster/list_builder.h"

namespace {

using platform::ge::Executor;
using platform::ge::ListBuilder;
using platform::ge::ListOutcome;
using platform::ge::MemoryView;

constexpr uint32_t kMainBase = 0x08800000u;
constexpr uint32_t kMainSize = 16u << 20;
constexpr uint32_t kEdramBase = 0x04000000u;
constexpr uint32_t kEdramSize = 2u << 20;
constexpr uint32_t kDataBase = kMainBase + (4u << 20);
constexpr int kWidth = 480, kHeight = 272, kStride = 512;
constexpr double kConsoleFrameSeconds = 1.0 / 30.0;

// Console memory, a list and its data.
class Bench {
  std::vector<uint8_t> main_;  // first: the list writes into them
  std::vector<uint8_t> edram_;

 public:
  Bench() : main_(kMainSize), edram_(kEdramSize), list(view(), kMainBase, 4u << 20) { executor.setMemory(view()); }
  MemoryView view() {
    MemoryView memory;
    memory.add(kEdramBase, kEdramSize, edram_.data());
    memory.add(kMainBase, kMainSize, main_.data());
    return memory;
  }
  uint32_t data(const void* bytes, uint32_t size) {
    dataTop_ = (dataTop_ + 15) & ~15u;
    uint32_t address = dataTop_;
    std::memcpy(&main_[address - kMainBase], bytes, size);
    dataTop_ += size;
    return address;
  }
  template <typename T>
  uint32_t data(const std::vector<T>& items) {
    return data(items.data(), static_cast<uint32_t>(items.size() * sizeof(T)));
  }
  // Runs the finished list; false when it did not end well.
  bool run() {
    executor.begin(list.start());
    return executor.run(0, {}).outcome == ListOutcome::kEnded;
  }
  uint8_t* frame() { return edram_.data(); }

  Executor executor;
  ListBuilder list;

 private:
  uint32_t dataTop_ = kDataBase;
};

// Command words, in order.
struct Word {
  uint32_t command, argument;
};
void emitWords(ListBuilder& l, std::initializer_list<Word> words) {
  for (const Word& w : words) l.emit(w.command, w.argument);
}

// A 64 x 64 8888 texture with varying alpha, bound with the given filter.
void bindTexture(Bench& b, uint32_t filter) {
  std::vector<uint32_t> texels(64 * 64);
  for (int i = 0; i < 64 * 64; ++i) texels[i] = static_cast<uint32_t>(i * 2654435761u) | 0x80000000u;
  uint32_t address = b.data(texels);
  ListBuilder& l = b.list;
  emitWords(l, {{0x1E, 1}, {0xC3, 3}, {0xC2, 0}});
  l.emitTextureLevel(0, address, 6, 6, 64);
  emitWords(l, {{0xC6, filter}, {0xC7, 0}, {0xC9, 0x100}});  // modulate with texture alpha
}

void blendOn(ListBuilder& l) {
  l.emit(0x21, 1);
  l.emit(0xDF, 0x32);  // source alpha, one minus source alpha
}

// This thread's processor time in seconds (the machine may be busy with other work).
double threadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1.0e-9;
}

// Times `work` over enough repetitions; processor seconds per call.
template <typename F>
double secondsPer(F work) {
  int repetitions = 0;
  double start = threadSeconds(), elapsed = 0;
  do {
    work();
    ++repetitions;
    elapsed = threadSeconds() - start;
  } while (elapsed < 0.2);
  return elapsed / repetitions;
}

// memset and memcpy of the frame's bytes: 272 rows of 480 32-bit pixels, 512 apart.
void memsetFrame(uint8_t* frame, int value) {
  for (int y = 0; y < kHeight; ++y) std::memset(frame + y * kStride * 4, value, kWidth * 4);
}
void memcpyFrame(uint8_t* to, const uint8_t* from) {
  for (int y = 0; y < kHeight; ++y) std::memcpy(to + y * kStride * 4, from + y * kStride * 4, kWidth * 4);
}

// The quad's list: state once, then the quad drawn `quads` times.
void buildQuadList(Bench& b, bool perspective, uint32_t filter) {
  ListBuilder& l = b.list;
  l.emitScreen(3, 0, 0x100000);
  bindTexture(b, filter);
  blendOn(l);
  if (perspective) {
    const float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0, 0, -0.2f, 0};
    l.emitMatrix(0x3A, identity);
    l.emitMatrix(0x3C, identity);
    l.emitProjection(projection);
    struct V {
      float u, v;
      float x, y, z;
    };
    // A screen-filling quad tilted in depth, so that w varies across it.
    std::vector<V> quad = {
        {0, 0, -1.3f, 1.3f, -1.2f}, {8, 0, 1.3f, 1.3f, -1.2f}, {0, 8, -1.0f, -1.0f, -0.9f}, {8, 8, 1.0f, -1.0f, -0.9f}};
    uint32_t address = b.data(quad);
    l.emit(0x12, 3u << 7 | 3u);
    l.emitAddress(0x01, address);
    l.emit(0x04, 4u << 16 | 4);
  } else {
    struct V {
      uint16_t u, v;
      uint32_t color;
      int16_t x, y, z, pad;
    };
    std::vector<V> sprite = {{0, 0, 0xFFFFFFFF, 0, 0, 0, 0}, {512, 512, 0xFFFFFFFF, kWidth, kHeight, 0, 0}};
    uint32_t address = b.data(sprite);
    l.emit(0x12, 1u << 23 | 2u << 7 | 7u << 2 | 2u);
    l.emitAddress(0x01, address);
    l.emit(0x04, 6u << 16 | 2);
  }
  l.emitEnd();
}

// Runs the built list once, then times runs of it; false (the benchmark skipped) when the list
// does not fit or does not end well.
bool timeRuns(benchmark::State& state, Bench& b) {
  if (!b.list.ok() || !b.run()) {
    state.SkipWithError("the list failed");
    return false;
  }
  for (auto _ : state) {
    b.run();
    benchmark::ClobberMemory();
  }
  return true;
}

void fillQuad(benchmark::State& state, bool perspective, uint32_t filter) {
  Bench b;
  buildQuadList(b, perspective, filter);
  if (!timeRuns(state, b)) return;
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
  // The same bytes by memset and memcpy, timed here so that one run gives the ratios.
  double quad = secondsPer([&] { b.run(); });
  std::vector<uint8_t> other(static_cast<size_t>(kStride) * kHeight * 4);
  double set = secondsPer([&] {
    memsetFrame(b.frame(), 0x5A);
    benchmark::ClobberMemory();
  });
  double copy = secondsPer([&] {
    memcpyFrame(b.frame(), other.data());
    benchmark::ClobberMemory();
  });
  state.counters["x_memset"] = quad / set;
  state.counters["x_memcpy"] = quad / copy;
}

void BM_FillSpriteNearest(benchmark::State& state) { fillQuad(state, false, 0x000); }
void BM_FillSpriteLinear(benchmark::State& state) { fillQuad(state, false, 0x101); }
void BM_FillPerspectiveQuadLinear(benchmark::State& state) { fillQuad(state, true, 0x101); }
BENCHMARK(BM_FillSpriteNearest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillSpriteLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillPerspectiveQuadLinear)->Unit(benchmark::kMillisecond);

void BM_MemsetFrame(benchmark::State& state) {
  std::vector<uint8_t> frame(static_cast<size_t>(kStride) * kHeight * 4);
  for (auto _ : state) {
    memsetFrame(frame.data(), 0x5A);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> frame(static_cast<size_t>(kStride) * kHeight * 4), other(frame.size());
  for (auto _ : state) {
    memcpyFrame(frame.data(), other.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
}
BENCHMARK(BM_MemsetFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

// --- the typical scene ---

struct SceneVertex {
  int16_t u, v;  // 15 fraction bits
  int8_t nx, ny, nz, pad;
  float x, y, z;
};
constexpr uint32_t kSceneType =
    3u << 7 | 1u << 5 | 2u | 2u << 11;  // float position, 8-bit normal, 16-bit uv, 16-bit index

// A sphere of rings x segments quads: vertices and 16-bit indices.
void sphere(int rings, int segments, std::vector<SceneVertex>& vertices, std::vector<uint16_t>& indices) {
  for (int r = 0; r <= rings; ++r) {
    for (int s = 0; s <= segments; ++s) {
      float theta = 3.14159265f * r / rings, phi = 6.2831853f * s / segments;
      float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
      vertices.push_back({static_cast<int16_t>(32767.0f * s / segments), static_cast<int16_t>(32767.0f * r / rings),
                          static_cast<int8_t>(nx * 127), static_cast<int8_t>(ny * 127), static_cast<int8_t>(nz * 127),
                          0, nx, ny, nz});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      uint16_t a = static_cast<uint16_t>(r * (segments + 1) + s), b = static_cast<uint16_t>(a + segments + 1);
      indices.insert(indices.end(), {a, static_cast<uint16_t>(a + 1), static_cast<uint16_t>(b + 1), a,
                                     static_cast<uint16_t>(b + 1), b});
    }
  }
}

// 30 lit, textured spheres of 240 triangles (7,200 triangles) over a textured floor, with
// depth test, back-face culling, two lights with specular, fog, a swizzled 8-bit palette
// texture with bilinear filtering; cleared first, as a frame of the engine would be.
int buildSceneList(Bench& b) {
  ListBuilder& l = b.list;
  l.emitScreen(3, 0, 0x100000);
  l.emit(0xD3, 0x701);
  struct ClearVertex {
    uint32_t color;
    int16_t x, y, z, pad;
  };
  std::vector<ClearVertex> clear = {{0xFF402010, 0, 0, 0, 0}, {0xFF402010, kWidth, kHeight, 0, 0}};
  l.emit(0x12, 1u << 23 | 2u << 7 | 7u << 2);
  l.emitAddress(0x01, b.data(clear));
  l.emit(0x04, 6u << 16 | 2);
  l.emit(0xD3, 0);

  // Texture: 128 x 128 palette indices, swizzled; 256 palette entries.
  std::vector<uint8_t> texels(128 * 128);
  for (int i = 0; i < 128 * 128; ++i) texels[i] = static_cast<uint8_t>((i * 7) ^ (i >> 7));
  std::vector<uint32_t> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010305);
  uint32_t clut = b.data(palette);
  l.emitPaletteAddress(clut);
  emitWords(l, {{0xC5, 0xFF03}, {0xC4, 32}});
  uint32_t texture = b.data(texels);
  emitWords(l, {{0x1E, 1}, {0xC3, 5}, {0xC2, 1}});
  l.emitTextureLevel(0, texture, 7, 7, 128);
  emitWords(l, {{0xC6, 0x101}, {0xC9, 0}});

  // Depth test (greater or equal), back faces culled; a directional light with specular and
  // a point light.
  emitWords(
      l, {{0x23, 1}, {0xDE, 7}, {0x1D, 1}, {0x9B, 0}, {0x17, 1}, {0x18, 1}, {0x19, 1}, {0x5F, 1}, {0x60, 1u << 8 | 1}});
  const float lightPositions[2][3] = {{-1, 1, 1}, {4, 3, -6}};
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 3; ++j) l.emitFloat(0x63 + 3 * i + j, lightPositions[i][j]);
    l.emitFloat(0x7B + 3 * i, 1.0f);
    l.emit(0x90 + 3 * i, 0xC0C0C0);
    l.emit(0x91 + 3 * i, 0xFFFFFF);
  }
  // Material, scene ambient and fog.
  emitWords(l, {{0x55, 0x404040}, {0x56, 0xFFFFFF}, {0x57, 0x808080}, {0x5C, 0x202020}, {0x1F, 1}, {0xCF, 0x604020}});
  l.emitFloat(0x5B, 16.0f);
  l.emitFloat(0xCD, 40.0f);
  l.emitFloat(0xCE, 1.0f / 30.0f);

  const float view[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -1.5f, -4};
  l.emitMatrix(0x3C, view);
  float f = 1.0f / std::tan(0.5236f), aspect = 480.0f / 272.0f, n = 1.0f, far = 100.0f;
  const float projection[16] = {
      f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + n) / (n - far), -1, 0, 0, 2 * far * n / (n - far), 0};
  l.emitProjection(projection);

  std::vector<SceneVertex> vertices;
  std::vector<uint16_t> indices;
  sphere(10, 12, vertices, indices);
  uint32_t vertexAddress = b.data(vertices), indexAddress = b.data(indices);
  int triangles = 0;
  for (int i = 0; i < 30; ++i) {
    float x = static_cast<float>(i % 6) * 2.6f - 6.5f, z = -6.0f - static_cast<float>(i / 6) * 3.0f;
    const float world[12] = {0.9f, 0, 0, 0, 0.9f, 0, 0, 0, 0.9f, x, 0.3f * static_cast<float>(i % 3), z};
    l.emitMatrix(0x3A, world);
    l.emit(0x12, kSceneType);
    l.emitAddress(0x01, vertexAddress);
    l.emitAddress(0x02, indexAddress);
    l.emit(0x04, 3u << 16 | static_cast<uint32_t>(indices.size()));
    triangles += static_cast<int>(indices.size() / 3);
  }
  // The floor: a strip of 20 x 2 quads.
  const float floorWorld[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0};
  l.emitMatrix(0x3A, floorWorld);
  std::vector<SceneVertex> floor;
  for (int k = 0; k <= 20; ++k) {
    for (int side = 0; side < 2; ++side) {
      floor.push_back({static_cast<int16_t>(side * 32767), static_cast<int16_t>(k * 1600), 0, 127, 0, 0,
                       side ? 12.0f : -12.0f, 0, 2.0f - static_cast<float>(k) * 2.0f});
    }
  }
  std::vector<uint16_t> floorIndices(floor.size());
  for (size_t k = 0; k < floor.size(); ++k) floorIndices[k] = static_cast<uint16_t>(k);
  l.emitAddress(0x01, b.data(floor));
  l.emitAddress(0x02, b.data(floorIndices));
  l.emit(0x9B, 1);  // the strip turns the other way
  l.emit(0x04, 4u << 16 | static_cast<uint32_t>(floor.size()));
  triangles += static_cast<int>(floor.size()) - 2;
  l.emitEnd();
  return triangles;
}

void BM_TypicalScene(benchmark::State& state) {
  Bench b;
  int triangles = buildSceneList(b);
  if (!timeRuns(state, b)) return;
  state.counters["triangles"] = triangles;
  double seconds = secondsPer([&] { b.run(); });
  state.counters["of_frame"] = seconds / kConsoleFrameSeconds;
}
BENCHMARK(BM_TypicalScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
