// Test bench of the rasteriser: console memory lent from host buffers (main memory from
// 0x08800000, graphics memory from 0x04000000), a list writer and the executor.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ge/raster/executor.h"
#include "platform/ge/raster/frame_image.h"

namespace platform::ge::testing {

constexpr uint32_t kMainBase = 0x08800000u;
constexpr uint32_t kEdram = 0x04000000u;

class GeBench {
 public:
  static constexpr uint32_t kMainSize = 4u << 20;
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

  Executor executor;

 private:
  std::vector<uint8_t> main_;
  std::vector<uint8_t> edram_;
  uint32_t listStart_ = kMainBase;
  uint32_t listTop_ = kMainBase;
  uint32_t dataTop_ = kMainBase + (1u << 20);
};

}  // namespace platform::ge::testing
