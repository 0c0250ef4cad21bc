// Colour formats of frame buffers, textures, palettes and vertices, and their conversions to
// and from 8888 (red in the low byte, alpha in the high byte).
#pragma once

#include <cstdint>

namespace platform::ge {

enum : int { kFormat565 = 0, kFormat5551 = 1, kFormat4444 = 2, kFormat8888 = 3 };

inline uint32_t expand5(uint32_t v) { return (v << 3) | (v >> 2); }
inline uint32_t expand6(uint32_t v) { return (v << 2) | (v >> 4); }
inline uint32_t expand4(uint32_t v) { return v * 17; }

// A 16-bit colour of format 0-2 as 8888.
inline uint32_t decodeColor16(uint32_t c, int format) {
  switch (format) {
    case kFormat565:
      return expand5(c & 31) | expand6((c >> 5) & 63) << 8 | expand5((c >> 11) & 31) << 16 | 0xFF000000u;
    case kFormat5551:
      return expand5(c & 31) | expand5((c >> 5) & 31) << 8 | expand5((c >> 10) & 31) << 16 |
             ((c & 0x8000) ? 0xFF000000u : 0u);
    default:
      return expand4(c & 15) | expand4((c >> 4) & 15) << 8 | expand4((c >> 8) & 15) << 16 |
             expand4((c >> 12) & 15) << 24;
  }
}

// 8888 to a 16-bit colour of format 0-2 (truncating; dither is added before).
inline uint32_t encodeColor16(uint32_t c, int format) {
  uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF, a = c >> 24;
  switch (format) {
    case kFormat565:
      return (r >> 3) | (g >> 2) << 5 | (b >> 3) << 11;
    case kFormat5551:
      return (r >> 3) | (g >> 3) << 5 | (b >> 3) << 10 | (a >> 7) << 15;
    default:
      return (r >> 4) | (g >> 4) << 4 | (b >> 4) << 8 | (a >> 4) << 12;
  }
}

}  // namespace platform::ge
