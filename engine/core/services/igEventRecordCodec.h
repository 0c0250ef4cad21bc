// The numbers of event records: unsigned and signed LEB128 (7 bits a byte,
// least significant group first, bit 7 on every byte but the last), written
// into a record under construction and read back within given bounds.
#pragma once

#include <cstdint>

namespace Gap::Core {

// A record being built, with room beyond the longest record body so that an
// over-long record can be measured before it is refused.
struct igEventRecordWriter {
  static constexpr int kCapacity = 160;

  void putByte(uint8_t byte) {
    if (length < kCapacity) bytes[length] = byte;
    ++length;
  }
  void putUnsigned(uint32_t value) {
    do {
      uint8_t byte = value & 0x7F;
      value >>= 7;
      if (value) byte |= 0x80;
      putByte(byte);
    } while (value);
  }
  void putSigned(int32_t value) {
    for (;;) {
      const uint8_t byte = static_cast<uint8_t>(value) & 0x7F;
      // Arithmetic shift of a negative number, without relying on it.
      value = value < 0 ? ~(~value >> 7) : value >> 7;
      const bool done = (value == 0 && !(byte & 0x40)) || (value == -1 && (byte & 0x40));
      putByte(done ? byte : byte | 0x80);
      if (done) return;
    }
  }
  void putAddress(uint32_t address) {
    for (int i = 0; i < 4; ++i) putByte(static_cast<uint8_t>(address >> (8 * i)));
  }
  bool fits() const { return length <= kCapacity; }

  uint8_t bytes[kCapacity];
  int length = 0;
};

// Reads numbers from [position, end); any read past the end, or a number of
// more than five bytes, fails and makes every later read fail.
struct igEventRecordReader {
  igEventRecordReader(const uint8_t* data, int start, int stop) : bytes(data), position(start), end(stop) {}

  bool getByte(uint8_t* out) {
    if (!ok || position >= end) return ok = false;
    *out = bytes[position++];
    return true;
  }
  bool getUnsigned(uint32_t* out) {
    int bits = 0;
    return getGroups(out, &bits);
  }
  bool getSigned(int32_t* out) {
    uint32_t value = 0;
    int bits = 0;
    if (!getGroups(&value, &bits)) return false;
    // The top bit of the last group is the sign, spread over the bits above.
    if (bits < 32 && ((value >> (bits - 1)) & 1u)) value |= ~0u << bits;
    *out = static_cast<int32_t>(value);
    return true;
  }
  // The 7-bit groups up to a byte without bit 7 (at most five), least
  // significant first; `bits` answers 7 per group read.
  bool getGroups(uint32_t* out, int* bits) {
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      uint8_t byte = 0;
      if (!getByte(&byte)) return false;
      value |= static_cast<uint32_t>(byte & 0x7F) << shift;
      if (!(byte & 0x80)) {
        *out = value;
        *bits = shift + 7;
        return true;
      }
    }
    return ok = false;
  }
  bool getAddress(uint32_t* out) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      uint8_t byte = 0;
      if (!getByte(&byte)) return false;
      value |= static_cast<uint32_t>(byte) << (8 * i);
    }
    *out = value;
    return true;
  }

  const uint8_t* bytes;
  int position;
  int end;
  bool ok = true;
};

}  // namespace Gap::Core
