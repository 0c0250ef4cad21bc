// Test bench of the rasteriser: console memory lent from host buffers (main memory from
// 0x08800000, graphics memory from 0x04000000), a list writer and the executor.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ge/raster/executor.h"
#include "platform/ge/raster/frame_image.h"
#include "platform/ge/raster/list_builder.h"
#include "platform/ge/raster/pixel_format.h"
#include "tests/golden_image.h"

namespace platform::ge::testing {

constexpr uint32_t kMainBase = 0x08800000u;
constexpr uint32_t kEdram = 0x04000000u;

class GeBench {
 public:
  static constexpr uint32_t kMainSize = 4u << 20;  // up to 0x08C00000
  static constexpr uint32_t kEdramSize = 2u << 20;

  GeBench() : main_(kMainSize), edram_(kEdramSize), list_(view(), kMainBase, 1u << 20) { executor.setMemory(view()); }

  MemoryView view() {
    MemoryView memory;
    memory.add(kEdram, kEdramSize, edram_.data());
    memory.add(kMainBase, kMainSize, main_.data());
    return memory;
  }

  // Host bytes of a console address inside the lent memory.
  uint8_t* host(uint32_t address) {
    address &= 0x0FFFFFFFu;
    if (address >= kEdram && address < kEdram + kEdramSize) return edram_.data() + (address - kEdram);
    return main_.data() + (address - kMainBase);
  }
  template <typename T>
  T read(uint32_t address) {
    T value;
    std::memcpy(&value, host(address), sizeof(T));
    return value;
  }
  template <typename T>
  void write(uint32_t address, T value) {
    std::memcpy(host(address), &value, sizeof(T));
  }

  // Data (vertices, textures) goes from 0x08900000 up, lists from 0x08800000.
  uint32_t data(const void* bytes, uint32_t size, uint32_t alignment = 16) {
    dataTop_ = (dataTop_ + alignment - 1) & ~(alignment - 1);
    uint32_t address = dataTop_;
    std::memcpy(host(address), bytes, size);
    dataTop_ += size;
    return address;
  }
  template <typename T>
  uint32_t data(const std::vector<T>& items) {
    return data(items.data(), static_cast<uint32_t>(items.size() * sizeof(T)));
  }

  // The list being written.
  ListBuilder& list() { return list_; }
  uint32_t here() const { return list_.here(); }
  void emit(uint32_t word) { list_.emit(word); }
  void emit(uint32_t command, uint32_t argument) { list_.emit(command, argument); }
  void emitFloat(uint32_t command, float value) { list_.emitFloat(command, value); }
  void emitAddress(uint32_t command, uint32_t address) { list_.emitAddress(command, address); }
  // Emits a word and answers its address.
  uint32_t emitHere(uint32_t command, uint32_t argument = 0) {
    uint32_t at = here();
    emit(command, argument);
    return at;
  }
  // Points the jump, branch or call word at `word` to `target` (its low 24 bits).
  void pointAt(uint32_t word, uint32_t target) {
    write<uint32_t>(word, (read<uint32_t>(word) & 0xFF000000u) | (target & 0xFFFFFFu));
  }

  // Ends the list with FINISH and END, runs it from its start, and starts a new one.
  ListResult runList(const ListHooks& hooks = {}) {
    list_.emitEnd();
    EXPECT_TRUE(list_.ok()) << "the list does not fit";
    executor.begin(list_.start());
    ListResult result = executor.run(0, hooks);
    list_.restart();
    return result;
  }

  // --- drawing set-up ---
  static constexpr uint32_t kColorBuffer = 0x000000;  // offsets into graphics memory
  static constexpr uint32_t kDepthBuffer = 0x100000;
  static constexpr int kWidth = 480, kHeight = 272, kStride = 512;

  // The engine's screen: 480 x 272 buffers of 512 pixels, viewport and offset into the
  // 4096 space, full scissor, depth range; all tests off.
  void setupScreen(int format = 3) {
    format_ = format;
    list_.emitScreen(format, kColorBuffer, kDepthBuffer);
  }

  // Through-mode vertex: 16-bit texture coordinates, 8888 colour, 16-bit position.
  struct ThroughVertex {
    uint16_t u, v;
    uint32_t color;
    int16_t x, y;
    uint16_t z, pad;
  };
  static constexpr uint32_t kThroughType = 1u << 23 | 2u << 7 | 7u << 2 | 2u;

  // Draws vertices of `type` (through vertices by default) as primitive `primitive`.
  template <typename V>
  void draw(int primitive, const std::vector<V>& vertices, uint32_t type) {
    emit(0x12, type);
    emitAddress(0x01, data(vertices));
    emit(0x04, static_cast<uint32_t>(primitive) << 16 | static_cast<uint32_t>(vertices.size()));
  }
  void sprite(int x0, int y0, int x1, int y1, uint32_t color, uint16_t z = 0) {
    draw<ThroughVertex>(6,
                        {{0, 0, color, int16_t(x0), int16_t(y0), z, 0}, {0, 0, color, int16_t(x1), int16_t(y1), z, 0}},
                        kThroughType);
  }
  // Clears colour, alpha/stencil and depth of the whole screen.
  void clear(uint32_t color, uint16_t depth = 0, uint32_t flags = 0x700) {
    emit(0xD3, flags | 1);
    sprite(0, 0, kWidth, kHeight, color, depth);
    emit(0xD3, 0);
  }
  // The screen in `format`, cleared to `color` and depth 0.
  void startScreen(uint32_t color, int format = 3) {
    setupScreen(format);
    clear(color);
  }

  // The screen as packed RGB, and one pixel as 8888.
  std::vector<uint8_t> rgb() {
    std::vector<uint8_t> out(kWidth * kHeight * 3);
    frameToRgb(host(kEdram + kColorBuffer), kStride, kWidth, kHeight, format_, out.data());
    return out;
  }
  uint32_t pixel(int x, int y) {
    uint32_t address = kEdram + kColorBuffer + (y * kStride + x) * (format_ == 3 ? 4 : 2);
    return format_ == 3 ? read<uint32_t>(address) : read<uint16_t>(address);
  }
  uint16_t depth(int x, int y) { return read<uint16_t>(kEdram + kDepthBuffer + (y * kStride + x) * 2); }

  Executor executor;

 private:
  int format_ = 3;
  std::vector<uint8_t> main_;
  std::vector<uint8_t> edram_;
  ListBuilder list_;
  uint32_t dataTop_ = kMainBase + (1u << 20);
};

// Texturing on, one level of `format` at `address`; nearest filters, repeat, replace with the
// texture's alpha.
inline void bindTexture(GeBench& ge, uint32_t address, int format, int logWidth, int logHeight, int bufferWidth,
                        bool swizzled = false) {
  ge.emit(0x1E, 1);
  ge.emit(0xC3, static_cast<uint32_t>(format));
  ge.emit(0xC2, swizzled ? 1 : 0);
  ge.list().emitTextureLevel(0, address, logWidth, logHeight, bufferWidth);
  ge.emit(0xC6, 0);      // nearest
  ge.emit(0xC7, 0);      // repeat
  ge.emit(0xC9, 0x103);  // replace, texture alpha
  ge.emit(0xCB, 0);
}

// A square 8888 texture of `count` levels, 2^logSize texels a side at level 0 and half as many
// at each next level; texel(level, x, y) answers each texel. Bound as bindTexture does.
template <typename Texel>
void bindMipLevels(GeBench& ge, int logSize, int count, Texel texel) {
  for (int level = 0; level < count; ++level) {
    int size = 1 << (logSize - level);
    std::vector<uint32_t> texels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) texels[static_cast<size_t>(y * size + x)] = texel(level, x, y);
    }
    uint32_t address = ge.data(texels);
    if (level == 0) bindTexture(ge, address, 3, logSize, logSize, size);
    ge.list().emitTextureLevel(level, address, logSize - level, logSize - level, size);
  }
  ge.emit(0xC2, static_cast<uint32_t>(count - 1) << 16);
}

// A folder of test data next to this file (golden images, fuzz regressions), or "" when it is
// not there. Compilers may name this file relative to the build folder (ccache's base
// folder), the parent of the test program's folder.
inline std::string dataFolder(const std::string& name) {
  std::string file = __FILE__;
  std::string folder = file.substr(0, file.rfind('/')) + "/" + name;
  std::vector<std::string> candidates = {folder};
  if (folder[0] != '/') {
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length > 0) {
      std::string program(self, static_cast<size_t>(length));
      std::string programFolder = program.substr(0, program.rfind('/'));
      candidates = {programFolder + "/../" + folder, programFolder + "/" + folder, folder};
    }
  }
  for (const std::string& candidate : candidates) {
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return candidate;
  }
  return {};
}

// Compares the screen with golden/<name>.png next to this file. A missing golden image (or
// KORU2_UPDATE_GOLDEN=1) writes it instead and fails, so that it gets looked at once.
inline ::testing::AssertionResult matchesGolden(GeBench& ge, const std::string& name) {
  std::string folder = dataFolder("golden");
  if (folder.empty()) return ::testing::AssertionFailure() << "the golden image folder is not found";
  return koru2::testing::matchesGoldenRgb(folder + "/" + name + ".png", ge.rgb(), GeBench::kWidth, GeBench::kHeight);
}

// Runs the list to its end and compares the screen with golden/<name>.png.
inline ::testing::AssertionResult drawsGolden(GeBench& ge, const std::string& name) {
  ListOutcome outcome = ge.runList().outcome;
  if (outcome != ListOutcome::kEnded) {
    return ::testing::AssertionFailure() << "the list did not end: outcome " << static_cast<int>(outcome);
  }
  return matchesGolden(ge, name);
}

}  // namespace platform::ge::testing
