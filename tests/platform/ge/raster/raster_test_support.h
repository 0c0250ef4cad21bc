// Test bench of the rasteriser: console memory lent from host buffers (main memory from
// 0x08800000, graphics memory from 0x04000000), a list writer and the executor.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ge/raster/executor.h"
#include "platform/ge/raster/frame_image.h"
#include "platform/ge/raster/pixel_format.h"

namespace platform::ge::testing {

constexpr uint32_t kMainBase = 0x08800000u;
constexpr uint32_t kEdram = 0x04000000u;

class GeBench {
 public:
  static constexpr uint32_t kMainSize = 4u << 20;  // up to 0x08C00000
  static constexpr uint32_t kEdramSize = 2u << 20;

  GeBench() : main_(kMainSize), edram_(kEdramSize) {
    MemoryView view;
    view.add(kEdram, kEdramSize, edram_.data());
    view.add(kMainBase, kMainSize, main_.data());
    executor.setMemory(view);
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
  uint32_t here() const { return listTop_; }
  void emit(uint32_t word) {
    write(listTop_, word);
    listTop_ += 4;
  }
  void emit(uint32_t command, uint32_t argument) { emit(command << 24 | (argument & 0xFFFFFFu)); }
  void emitFloat(uint32_t command, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    emit(command, bits >> 8);
  }
  // Base and address word for an absolute address.
  void emitAddress(uint32_t command, uint32_t address) {
    emit(0x10, (address >> 8) & 0x0F0000u);
    emit(command, address & 0xFFFFFFu);
  }

  // Ends the list with FINISH and END, runs it from its start, and starts a new one.
  ListResult runList(const ListHooks& hooks = {}) {
    emit(0x0F, 0);
    emit(0x0C, 0);
    executor.begin(listStart_);
    ListResult result = executor.run(0, hooks);
    listStart_ = listTop_;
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
    emit(0x9C, kColorBuffer);
    emit(0x9D, kStride);
    emit(0x9E, kDepthBuffer);
    emit(0x9F, kStride);
    emit(0xD2, static_cast<uint32_t>(format));
    emit(0x4C, (2048 - 240) << 4);
    emit(0x4D, (2048 - 136) << 4);
    emitFloat(0x42, 240.0f);
    emitFloat(0x43, -136.0f);
    emitFloat(0x44, -32767.0f);
    emitFloat(0x45, 2048.0f);
    emitFloat(0x46, 2048.0f);
    emitFloat(0x47, 32767.0f);
    emit(0x15, 0);
    emit(0x16, (kHeight - 1) << 10 | (kWidth - 1));
    emit(0xD4, 0);
    emit(0xD5, (kHeight - 1) << 10 | (kWidth - 1));
    emit(0xD6, 0);
    emit(0xD7, 0xFFFF);
    emit(0x1C, 1);
    emit(0x50, 1);
    emit(0x58, 0xFF);
    emitFloat(0x48, 1.0f);
    emitFloat(0x49, 1.0f);
    emitFloat(0x4A, 0.0f);
    emitFloat(0x4B, 0.0f);
    emit(0xDB, 0xFF0000 | 1);
    emit(0xDC, 0xFF0000 | 1);
    emit(0xDE, 1);
    emit(0xE8, 0);
    emit(0xE9, 0);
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
    draw<ThroughVertex>(6, {{0, 0, color, int16_t(x0), int16_t(y0), z, 0}, {0, 0, color, int16_t(x1), int16_t(y1), z, 0}},
                        kThroughType);
  }
  // Clears colour, alpha/stencil and depth of the whole screen.
  void clear(uint32_t color, uint16_t depth = 0, uint32_t flags = 0x700) {
    emit(0xD3, flags | 1);
    sprite(0, 0, kWidth, kHeight, color, depth);
    emit(0xD3, 0);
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
  uint32_t listStart_ = kMainBase;
  uint32_t listTop_ = kMainBase;
  uint32_t dataTop_ = kMainBase + (1u << 20);
};

// Compares the screen with golden/<name>.png next to this file. A missing golden image (or
// KORU2_UPDATE_GOLDEN=1) writes it instead and fails, so that it gets looked at once.
inline ::testing::AssertionResult matchesGolden(GeBench& ge, const std::string& name) {
  std::string file = __FILE__;
  std::string path = file.substr(0, file.rfind('/')) + "/golden/" + name + ".png";
  std::vector<uint8_t> actual = ge.rgb();
  std::vector<uint8_t> expected;
  int width = 0, height = 0;
  const char* update = std::getenv("KORU2_UPDATE_GOLDEN");
  if ((update && *update == '1') || !readRgbPng(path.c_str(), expected, width, height)) {
    writeRgbPng(path.c_str(), actual.data(), GeBench::kWidth, GeBench::kHeight);
    return ::testing::AssertionFailure() << "wrote " << path << "; look at it, then run again";
  }
  if (width != GeBench::kWidth || height != GeBench::kHeight) return ::testing::AssertionFailure() << "size differs";
  size_t differ = 0, first = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] != expected[i] && differ++ == 0) first = i;
  }
  if (differ == 0) return ::testing::AssertionSuccess();
  const char* temporary = std::getenv("TMPDIR");
  std::string failed = std::string(temporary ? temporary : "/tmp") + "/" + name + ".actual.png";
  writeRgbPng(failed.c_str(), actual.data(), GeBench::kWidth, GeBench::kHeight);
  return ::testing::AssertionFailure() << differ << " bytes differ from " << path << ", first at pixel ("
                                       << (first / 3) % GeBench::kWidth << ", " << (first / 3) / GeBench::kWidth
                                       << "); this frame is in " << failed;
}

}  // namespace platform::ge::testing
