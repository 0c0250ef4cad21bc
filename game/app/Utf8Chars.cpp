/*
 * Converts between character values and UTF-8 bytes. A reader takes the length from Utf8CharLength
 * and passes it to DecodeUtf8Char; these two accept forms of up to six bytes, while EncodeUtf8Char
 * writes at most four.
 */
#include "game/app/Utf8Chars.h"

namespace ui {

int32_t Utf8CharLength(uint8_t first) {
  if (first == 0) return 0;
  if (first < 0x80) return 1;
  if (first >= 0xC0 && first <= 0xDF) return 2;
  if (first >= 0xE0 && first <= 0xEF) return 3;
  if (first >= 0xF0 && first <= 0xF7) return 4;
  if (first >= 0xF8 && first <= 0xFB) return 5;
  if (first >= 0xFC && first <= 0xFD) return 6;
  return 0;
}

uint32_t DecodeUtf8Char(const char* bytes, int32_t length) {
  // The first byte's value bits by length, and the least value each length holds.
  constexpr uint8_t kFirstMask[7] = {0, 0x7F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
  constexpr uint32_t kLeast[7] = {0, 0, 0x80, 0x800, 0x10000, 0x200000, 0x4000000};
  if (length < 1 || length > 6) return kNotUtf8;
  uint32_t value = static_cast<uint8_t>(bytes[0]) & kFirstMask[length];
  for (int32_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(bytes[i]);
    if ((next & 0xC0) != 0x80) return kNotUtf8;
    // E2 82 AC: the first byte leaves 2, then 0x82, then 0x20AC.
    value = (value << 6) | (next & 0x3F);
  }
  // C0 80 decodes to 0, below the two-byte least of 0x80, so it is refused.
  return value < kLeast[length] ? kNotUtf8 : value;
}

int32_t EncodeUtf8Char(uint32_t value, char out[4]) {
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  if (value < 0x80) {
    out[0] = static_cast<char>(value);
    return 1;
  }
  int32_t length = value < 0x800 ? 2 : value < 0x10000 ? 3 : 4;
  constexpr uint8_t kFirstMark[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  // Fills from the last byte back, six bits each; what remains of the value fits beside the first
  // byte's mark.
  for (int32_t i = length - 1; i > 0; --i) {
    out[i] = static_cast<char>(0x80 | (value & 0x3F));
    value >>= 6;
  }
  out[0] = static_cast<char>(kFirstMark[length] | value);
  return length;
}

}  // namespace ui
