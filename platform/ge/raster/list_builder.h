// Writes display lists into console memory: command words, floats, addresses with their base
// word, matrices, and the screen set-up the engine uses. For tests, tools and seeds.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/ge/raster/memory_view.h"

namespace platform::ge {

class ListBuilder {
 public:
  // Words go from `start` on, at most `capacity` bytes.
  ListBuilder(const MemoryView& memory, uint32_t start, uint32_t capacity)
      : memory_(memory), start_(start), end_(start + capacity), here_(start) {}

  uint32_t start() const { return start_; }
  uint32_t here() const { return here_; }
  // False once a word did not fit (it was dropped).
  bool ok() const { return ok_; }
  // Moves the start to here (the next list begins where the last one ended).
  void restart() { start_ = here_; }

  void emit(uint32_t word) {
    uint8_t* at = here_ + 4 <= end_ ? memory_.span(here_, 4) : nullptr;
    if (!at) {
      ok_ = false;
      return;
    }
    std::memcpy(at, &word, 4);
    here_ += 4;
  }
  void emit(uint32_t command, uint32_t argument) { emit(command << 24 | (argument & 0xFFFFFFu)); }
  // A float command: the float's top 24 bits.
  void emitFloat(uint32_t command, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    emit(command, bits >> 8);
  }
  // The base word for an absolute address, then the command with its low 24 bits.
  void emitAddress(uint32_t command, uint32_t address) {
    emit(0x10, (address >> 8) & 0x0F0000u);
    emit(command, address & 0xFFFFFFu);
  }
  // An affine matrix (rows x, y, z, translation; p' = p x M) after its select command; the data
  // command is the next one.
  void emitMatrix(uint32_t select, const float matrix[12]) {
    emit(select, 0);
    for (int i = 0; i < 12; ++i) emitFloat(select + 1, matrix[i]);
  }
  void emitProjection(const float matrix[16]) {
    emit(0x3E, 0);
    for (int i = 0; i < 16; ++i) emitFloat(0x3F, matrix[i]);
  }
  // Texture level `level` (0-7): its address, buffer width (texels a row) and log2 size.
  void emitTextureLevel(int level, uint32_t address, int logWidth, int logHeight, int bufferWidth) {
    uint32_t i = static_cast<uint32_t>(level) & 7;
    emit(0xA0 + i, address & 0xFFFFFFu);
    emit(0xA8 + i, ((address >> 8) & 0x0F0000u) | (static_cast<uint32_t>(bufferWidth) & 0x7FFu));
    emit(0xB8 + i, static_cast<uint32_t>((logHeight & 15) << 8 | (logWidth & 15)));
  }
  // The palette's address, for the palette load that follows.
  void emitPaletteAddress(uint32_t address) {
    emit(0xB0, address & 0xFFFFFFu);
    emit(0xB1, (address >> 8) & 0x0F0000u);
  }
  // Bytes inside the list, jumped over; answers their address (4-byte aligned).
  uint32_t emitData(const void* bytes, uint32_t size) {
    uint32_t data = here_ + 8;
    uint32_t after = data + ((size + 3) & ~3u);
    emitAddress(0x08, after);
    uint8_t* at = after <= end_ ? memory_.span(data, size) : nullptr;
    if (!at) {
      ok_ = false;
      return data;
    }
    std::memcpy(at, bytes, size);
    here_ = after;
    return data;
  }
  // The engine's screen: 480 x 272 buffers of 512 pixels at the given offsets into graphics
  // memory, viewport and offset into the 4096 space, full scissor and region, depth range,
  // white material, all tests off.
  void emitScreen(int format, uint32_t colorOffset, uint32_t depthOffset) {
    emit(0x9C, colorOffset);
    emit(0x9D, 512);
    emit(0x9E, depthOffset);
    emit(0x9F, 512);
    emit(0xD2, static_cast<uint32_t>(format));
    emit(0x4C, (2048 - 240) << 4);
    emit(0x4D, (2048 - 136) << 4);
    const float viewport[6] = {240.0f, -136.0f, -32767.0f, 2048.0f, 2048.0f, 32767.0f};
    for (int i = 0; i < 6; ++i) emitFloat(0x42 + i, viewport[i]);
    emit(0x15, 0);
    emit(0x16, 271u << 10 | 479u);
    emit(0xD4, 0);
    emit(0xD5, 271u << 10 | 479u);
    emit(0xD6, 0);
    emit(0xD7, 0xFFFF);
    emit(0x1C, 1);
    emit(0x50, 1);
    emit(0x55, 0);
    emit(0x58, 0xFF);
    emitFloat(0x48, 1.0f);
    emitFloat(0x49, 1.0f);
    emitFloat(0x4A, 0.0f);
    emitFloat(0x4B, 0.0f);
    emit(0xDB, 0xFF0001);
    emit(0xDC, 0xFF0001);
    emit(0xDE, 1);
    emit(0xE8, 0);
    emit(0xE9, 0);
  }
  // FINISH and END.
  void emitEnd() {
    emit(0x0F, 0);
    emit(0x0C, 0);
  }

 private:
  MemoryView memory_;
  uint32_t start_, end_, here_;
  bool ok_ = true;
};

}  // namespace platform::ge
