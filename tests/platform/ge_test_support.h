// What the GE and display tests share: display lists written by hand into
// console memory, and a block transfer as a list's visible effect.
#pragma once

#include <cstdint>

#include "platform/memory/console_memory.h"

namespace ge_test {

// Scratch main memory far above anything the other tests take.
constexpr uint32_t kScratch = platform::kMainMemoryBase + 48u * 1024 * 1024;

inline uint32_t* at(uint32_t address) { return reinterpret_cast<uint32_t*>(static_cast<uintptr_t>(address)); }

// Writes command words from `start` on.
class ListWriter {
 public:
  explicit ListWriter(uint32_t start) : _start(start), _next(start) { platform::mapConsoleMemory(); }

  uint32_t start() const { return _start; }
  const void* list() const { return at(_start); }
  // The address of the next word.
  uint32_t here() const { return _next; }

  void emit(uint32_t command, uint32_t argument = 0) {
    *at(_next) = command << 24 | (argument & 0xFFFFFFu);
    _next += 4;
  }
  // Copies a rectangle of 32-bit pixels: `width` x `height` from `from`
  // (rows `fromStride` pixels apart) to `to` (rows `toStride` apart).
  void copy(uint32_t from, int fromStride, uint32_t to, int toStride, int width, int height) {
    emit(0xB2, from & 0xFFFFF0u);
    emit(0xB3, (from >> 8 & 0x0F0000u) | static_cast<uint32_t>(fromStride));
    emit(0xB4, to & 0xFFFFF0u);
    emit(0xB5, (to >> 8 & 0x0F0000u) | static_cast<uint32_t>(toStride));
    emit(0xEB, 0);
    emit(0xEC, 0);
    emit(0xEE, static_cast<uint32_t>(height - 1) << 10 | static_cast<uint32_t>(width - 1));
    emit(0xEA, 1);
  }
  void finish(int argument) { emit(0x0F, static_cast<uint32_t>(argument)); }
  void signal(int argument) { emit(0x0E, static_cast<uint32_t>(argument)); }
  void end() { emit(0x0C); }

 private:
  uint32_t _start;
  uint32_t _next;
};

}  // namespace ge_test
