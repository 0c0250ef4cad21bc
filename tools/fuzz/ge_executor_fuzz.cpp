// libFuzzer harness of the graphics engine's executor: each input is a display list, placed
// at the start of main memory and run to its end with every command the rasteriser knows.
//
// Memory, reset and limits: tools/fuzz/geExecutorHarness.h.
//
// With GE_FUZZ_WRITE_SEEDS=<folder> the program instead writes hand-built lists (screen set-up,
// through-mode and 3D drawing of every kind, textures, lights, transfers, calls) and exits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ge/raster/list_builder.h"
#include "tools/fuzz/geExecutorHarness.h"
#include "tools/fuzz/seedFile.h"

namespace {

using platform::ge::ListBuilder;
using platform::ge::MemoryView;

using geharness::kMainBase;
using geharness::kMaxInput;

// --- seeds ---

// A list being written into a buffer of its own at the start of main memory.
class SeedList {
 public:
  SeedList() : bytes_(kMaxInput), list_(view(), kMainBase, kMaxInput) {}
  ListBuilder* operator->() { return &list_; }
  // The list with FINISH and END.
  std::string bytes() {
    list_.emitEnd();
    return std::string(reinterpret_cast<const char*>(bytes_.data()), list_.here() - kMainBase);
  }

 private:
  MemoryView view() {
    MemoryView memory;
    memory.add(kMainBase, kMaxInput, bytes_.data());
    return memory;
  }
  std::vector<uint8_t> bytes_;
  ListBuilder list_;
};

// The engine's screen set-up, drawing kept to a corner (so that mutated lists run fast).
void screen(SeedList& w, int format) {
  w->emitScreen(format, 0, 0x100000);
  w->emit(0xD5, 47u << 10 | 63u);
}

void identity(SeedList& w, uint32_t select) {
  const float affine[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
  const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (select == 0x3E) {
    w->emitProjection(projection);
  } else {
    w->emitMatrix(select, affine);
  }
}

std::string throughSeed(int format) {
  SeedList w;
  screen(w, format);
  struct V {
    uint16_t u, v;
    uint32_t color;
    int16_t x, y;
    uint16_t z, pad;
  };
  const V sprites[4] = {{0, 0, 0xFF202020, 0, 0, 0, 0},
                        {0, 0, 0xFF202020, 480, 272, 0, 0},
                        {0, 0, 0x80FF0000, 20, 30, 100, 0},
                        {16, 16, 0x80FF0000, 200, 150, 100, 0}};
  uint32_t at = w->emitData(sprites, sizeof(sprites));
  w->emit(0xD3, 0x701);
  w->emit(0x12, 1u << 23 | 2u << 7 | 7u << 2 | 2u);
  w->emitAddress(0x01, at);
  w->emit(0x04, 6u << 16 | 2);
  w->emit(0xD3, 0);
  // A 16 x 16 texture of 4-bit palette indices in the list itself, swizzled, blended.
  uint8_t texels[128];
  for (int i = 0; i < 128; ++i) texels[i] = static_cast<uint8_t>(i * 37);
  uint32_t texture = w->emitData(texels, sizeof(texels));
  uint16_t palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = static_cast<uint16_t>(0x8000 | i * 0x0842);
  uint32_t clut = w->emitData(palette, sizeof(palette));
  w->emitPaletteAddress(clut);
  w->emit(0xC5, 0xFF01);
  w->emit(0xC4, 1);
  w->emit(0x1E, 1);
  w->emit(0xC3, 4);
  w->emit(0xC2, 1);
  w->emitTextureLevel(0, texture, 4, 4, 16);
  w->emit(0xC6, 0x101);
  w->emit(0xC9, 0x100);
  w->emit(0x21, 1);
  w->emit(0xDF, 0x32);
  w->emit(0x22, 1);
  w->emit(0xDB, 0xFF1006);
  w->emit(0x20, 1);
  w->emit(0xE2, 0x1D0C);
  w->emitAddress(0x01, at + 32);
  w->emit(0x04, 6u << 16 | 2);
  w->emitAddress(0x01, at + 32);
  w->emit(0x04, 4u << 16 | 2);
  return w.bytes();
}

std::string sceneSeed(bool lit, int primitive) {
  SeedList w;
  screen(w, 3);
  identity(w, 0x3A);
  identity(w, 0x3C);
  identity(w, 0x3E);
  w->emit(0x23, 1);
  w->emit(0xDE, 7);
  w->emit(0x1D, 1);
  w->emit(0x1C, 1);
  if (lit) {
    w->emit(0x17, 1);
    for (int i = 0; i < 4; ++i) {
      w->emit(0x18 + i, 1);
      w->emit(0x5F + i, static_cast<uint32_t>(i % 3) << 8 | (i & 1));
      w->emitFloat(0x63 + 3 * i, 1.0f);
      w->emitFloat(0x7B + 3 * i, 1.0f);
      w->emit(0x90 + 3 * i, 0x808080);
      w->emit(0x91 + 3 * i, 0xFFFFFF);
    }
    w->emitFloat(0x5B, 8.0f);
    w->emit(0x1F, 1);
    w->emitFloat(0xCD, 2.0f);
    w->emitFloat(0xCE, 0.5f);
    w->emit(0x24, 1);
    w->emit(0xDC, 0xFF0001);
    w->emit(0xDD, 0x020304);
  }
  struct V {
    float u, v;
    uint32_t color;
    float nx, ny, nz;
    float x, y, z;
  };
  std::vector<V> vertices;
  for (int i = 0; i < 12; ++i) {
    float a = static_cast<float>(i) * 0.52f;
    vertices.push_back({std::cos(a), std::sin(a), 0xFF000000u | static_cast<uint32_t>(i * 0x151515), 0, 0, 1,
                        0.8f * std::cos(a), 0.8f * std::sin(a), i % 2 ? -0.5f : 0.5f});
  }
  uint32_t at = w->emitData(vertices.data(), vertices.size() * sizeof(V));
  uint16_t indices[12] = {0, 1, 2, 2, 3, 4, 4, 5, 6, 11, 10, 9};
  uint32_t index = w->emitData(indices, sizeof(indices));
  w->emit(0x12, 3u << 7 | 3u << 5 | 7u << 2 | 3u);
  w->emitAddress(0x01, at);
  w->emit(0x04, static_cast<uint32_t>(primitive) << 16 | 12);
  w->emit(0x12, 3u << 7 | 3u << 5 | 7u << 2 | 3u | 2u << 11);
  w->emitAddress(0x01, at);
  w->emitAddress(0x02, index);
  w->emit(0x04, static_cast<uint32_t>(primitive) << 16 | 12);
  // A box test over the vertices and a branch over a call of a sub-list.
  uint32_t sub[2] = {0x0E000001u, 0x0B000000u};
  uint32_t subAt = w->emitData(sub, sizeof(sub));
  w->emit(0x12, 3u << 7);
  w->emitAddress(0x01, at + 24);
  w->emit(0x07, 8);
  uint32_t after = w->here() + 16;  // past the base, branch, base and call words
  w->emit(0x10, (after >> 8) & 0x0F0000);
  w->emit(0x09, after & 0xFFFFFF);
  w->emitAddress(0x0A, subAt);
  return w.bytes();
}

std::string transferSeed() {
  SeedList w;
  screen(w, 1);
  w->emit(0xB2, 0);
  w->emit(0xB3, 0x040000 | 512);
  w->emit(0xB4, 0x8000);
  w->emit(0xB5, 0x040000 | 512);
  w->emit(0xEB, 3u << 10 | 4u);
  w->emit(0xEC, 5u << 10 | 6u);
  w->emit(0xEE, 20u << 10 | 30u);
  w->emit(0xEA, 1);
  w->emit(0xEA, 0);
  // Skinning: 2 float weights, bone matrices, 8-bit positions, a strip.
  w->emit(0x2A, 0);
  for (int b = 0; b < 2; ++b) {
    for (int i = 0; i < 12; ++i) w->emitFloat(0x2B, i < 9 && i % 4 == 0 ? 1.0f : (i == 9 ? 0.1f * b : 0.0f));
  }
  struct V {
    float w0, w1;
    int8_t x, y, z, pad;
  };
  const V strip[4] = {
      {1, 0, -50, -50, 0, 0}, {0.5f, 0.5f, 50, -50, 0, 0}, {0, 1, -50, 50, 0, 0}, {0.5f, 0.5f, 50, 50, 0, 0}};
  uint32_t at = w->emitData(strip, sizeof(strip));
  w->emit(0x12, 3u << 9 | 1u << 14 | 1u << 7);
  w->emitAddress(0x01, at);
  w->emit(0x04, 4u << 16 | 4);
  w->emit(0x05, 0x0404);
  w->emit(0x14, 0);
  w->emit(0x13, 0);
  return w.bytes();
}

int writeSeeds(const char* folder) {
  fuzzseed::Seeds seeds;
  for (int format = 0; format < 4; ++format)
    seeds.push_back({"through_" + std::to_string(format) + ".gel", throughSeed(format)});
  for (int primitive = 0; primitive <= 6; ++primitive) {
    seeds.push_back({"scene_" + std::to_string(primitive) + ".gel", sceneSeed(primitive % 2 == 1, primitive)});
  }
  seeds.push_back({"transfer.gel", transferSeed()});
  return fuzzseed::writeFiles("ge_executor_fuzz", folder, seeds);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("GE_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static geharness::Bench bench;
  return bench.run(data, size) ? 0 : -1;
}
