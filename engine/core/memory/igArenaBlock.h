// The block header of the arena pool. A block is header, user area and
// padding; its length is a multiple of 8 and its user area 8-aligned.
//
// First word: bit 0 previous block in use, bits 1-4 pad count p (length =
// round4(size) + 4p + 4), bits 5-20 size low bits, bits 21-28 pool index low
// bits, bit 29 member of a multiple allocation, bit 30 cached (freed into the
// pool's front cache: in use to its neighbours, free to walks and reports),
// bit 31 extended header.
// Extended headers add an unused word and a third word: bits 0-14 size bits
// 16-30, bits 15-23 pool index bits 8-16, bit 24 always 0, bit 25 separate
// system block, bit 31 always 1 (so the byte before the user area tells the
// header's length).
//
// The size field holds the user size of an allocated block, and the length
// minus the header of a free block (whose pad count is then 0 or 2, so that
// the same formula gives its length). Free blocks link forward and backward
// right after the header and end with a footer word holding their length.
// Words are read and written by value, since a word serves as header, link,
// footer or user data over a block's life.
#pragma once

#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace Gap::Core {

struct igArenaBlock {
  static constexpr uint32_t kPrevInUse = 0x1;
  static constexpr uint32_t kMultiple = 1u << 29;
  static constexpr uint32_t kCached = 1u << 30;
  static constexpr uint32_t kExtended = 1u << 31;
  static constexpr uint32_t kThirdBadBit = 1u << 24;
  static constexpr uint32_t kThirdSystemBlock = 1u << 25;
  static constexpr uint32_t kThirdMark = 1u << 31;
  static constexpr uint32_t kShortHeader = 4;
  static constexpr uint32_t kLongHeader = 12;
  // The largest size (and the largest pool index) a short header holds.
  static constexpr uint32_t kShortSizeLimit = 0x10000;
  static constexpr int kShortPoolLimit = 256;

  // A user size rounded up to whole words, as the length formula counts it.
  static constexpr uint32_t round4(uint32_t size) { return (size + 3) & ~3u; }

  static uint32_t load(uintptr_t address) {
    uint32_t value;
    std::memcpy(&value, reinterpret_cast<const void*>(address), 4);
    return value;
  }
  static void store(uintptr_t address, uint32_t value) { std::memcpy(reinterpret_cast<void*>(address), &value, 4); }

  // Zeroes `count` bytes from `address`: inline stores up to a kilobyte
  // (most blocks), where a call to the C library costs more than the
  // stores, and the C library beyond. Four 16-byte stores a round, and the
  // last piece in stores that may overlap what is zeroed already, so that
  // no byte-by-byte tail is left.
  [[gnu::always_inline]] static void zero(uintptr_t address, uint32_t count) {
    auto* bytes = reinterpret_cast<unsigned char*>(address);
    if (count > 1024) {
      std::memset(bytes, 0, count);
      return;
    }
    if (count >= 16) {
      uint32_t at = 0;
      // The empty asm hides the offset from the compiler, which would
      // otherwise turn the loop back into a call to the C library.
      for (; count - at > 64; at += 64) {
        asm("" : "+r"(at));
        zero16(bytes + at);
        zero16(bytes + at + 16);
        zero16(bytes + at + 32);
        zero16(bytes + at + 48);
      }
      const uint32_t rest = count - at;
      if (rest > 16) {
        zero16(bytes + at);
        if (rest > 32) {
          zero16(bytes + at + 16);
          if (rest > 48) zero16(bytes + at + 32);
        }
      }
      zero16(bytes + count - 16);
    } else if (count >= 8) {
      zero8(bytes);
      zero8(bytes + count - 8);
    } else if (count >= 4) {
      store(address, 0);
      store(address + count - 4, 0);
    } else if (count) {
      bytes[0] = bytes[count - 1] = 0;
      if (count == 3) bytes[1] = 0;
    }
  }
  static void zero16(unsigned char* at) {
#ifdef __SSE2__
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_setzero_si128());
#else
    std::memset(at, 0, 16);
#endif
  }
  static void zero8(unsigned char* at) {
    const uint64_t none = 0;
    std::memcpy(at, &none, 8);
  }

  static uint32_t first(uintptr_t b) { return load(b); }
  static uint32_t third(uintptr_t b) { return load(b + 8); }
  static bool isExtended(uintptr_t b) { return (first(b) & kExtended) != 0; }
  static uint32_t headerLength(uintptr_t b) { return isExtended(b) ? kLongHeader : kShortHeader; }
  static bool prevInUse(uintptr_t b) { return (first(b) & kPrevInUse) != 0; }
  static uint32_t pad(uintptr_t b) { return (first(b) >> 1) & 0xF; }
  static bool isCached(uintptr_t b) { return (first(b) & kCached) != 0; }

  static uint32_t sizeField(uintptr_t b) {
    const uint32_t w0 = first(b);
    uint32_t size = (w0 >> 5) & 0xFFFF;
    if (w0 & kExtended) size |= (third(b) & 0x7FFF) << 16;
    return size;
  }
  static int poolIndex(uintptr_t b) {
    const uint32_t w0 = first(b);
    uint32_t index = (w0 >> 21) & 0xFF;
    if (w0 & kExtended) index |= ((third(b) >> 15) & 0x1FF) << 8;
    return static_cast<int>(index);
  }
  // Re-labels the block with another pool's index; a short header holds
  // only indices below kShortPoolLimit (the caller checks).
  static void setPoolIndex(uintptr_t b, uint32_t index) {
    store(b, (first(b) & ~(0xFFu << 21)) | (index & 0xFF) << 21);
    if (isExtended(b)) store(b + 8, (third(b) & ~(0x1FFu << 15)) | ((index >> 8) & 0x1FF) << 15);
  }
  static uint32_t length(uintptr_t b) { return ((sizeField(b) + 3) & ~3u) + pad(b) * 4 + 4; }
  static uintptr_t next(uintptr_t b) { return b + length(b); }
  static uintptr_t user(uintptr_t b) { return b + headerLength(b); }
  // The header of a user area: 12 bytes before it when the byte before the
  // area has its top bit set, else 4.
  static uintptr_t fromUser(uintptr_t u) {
    return (*reinterpret_cast<const uint8_t*>(u - 1) & 0x80) ? u - kLongHeader : u - kShortHeader;
  }

  static uintptr_t forward(uintptr_t b) { return load(b + headerLength(b)); }
  static uintptr_t backward(uintptr_t b) { return load(b + headerLength(b) + 4); }
  static void setForward(uintptr_t b, uintptr_t to) { store(b + headerLength(b), static_cast<uint32_t>(to)); }
  static void setBackward(uintptr_t b, uintptr_t to) { store(b + headerLength(b) + 4, static_cast<uint32_t>(to)); }

  static void setPrevInUse(uintptr_t b) { store(b, first(b) | kPrevInUse); }
  static void clearPrevInUse(uintptr_t b) { store(b, first(b) & ~kPrevInUse); }

  // Writes a header: short when the size and index allow it and `extended`
  // is false; the previous-in-use bit is given.
  [[gnu::always_inline]] static void write(uintptr_t b, uint32_t size, uint32_t padCount, int poolIndex, bool extended,
                                           bool prevInUse, uint32_t firstFlags = 0, uint32_t thirdFlags = 0) {
    const uint32_t index = static_cast<uint32_t>(poolIndex);
    extended = extended || size >= kShortSizeLimit || poolIndex >= kShortPoolLimit;
    uint32_t w0 =
        (prevInUse ? kPrevInUse : 0) | (padCount & 0xF) << 1 | (size & 0xFFFF) << 5 | (index & 0xFF) << 21 | firstFlags;
    if (extended) {
      w0 |= kExtended;
      store(b + 4, 0);
      store(b + 8, ((size >> 16) & 0x7FFF) | ((index >> 8) & 0x1FF) << 15 | thirdFlags | kThirdMark);
    }
    store(b, w0);
  }
  // A free block's header (prev-in-use set, as free blocks are always merged
  // with a free predecessor) and footer.
  static void writeFree(uintptr_t b, uint32_t length, int poolIndex) {
    const bool extended = length - kShortHeader >= kShortSizeLimit || poolIndex >= kShortPoolLimit;
    const uint32_t header = extended ? kLongHeader : kShortHeader;
    write(b, length - header, extended ? 2 : 0, poolIndex, extended, true);
    store(b + length - 4, length);
  }
};

}  // namespace Gap::Core
