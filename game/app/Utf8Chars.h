// UTF-8 characters as the character-code library reads and writes them.
#pragma once

#include <cstdint>

namespace ui {

// The length of the UTF-8 character whose first byte is `first`: 1 below
// 0x80, 2 for 0xC0-0xDF, 3 for 0xE0-0xEF, 4 for 0xF0-0xF7, 5 for
// 0xF8-0xFB, 6 for 0xFC-0xFD; 0 (the text ends) for a zero byte and every
// other first byte.
int32_t Utf8CharLength(uint8_t first);

// Answered by DecodeUtf8Char for bytes that are no well-formed character.
inline constexpr uint32_t kNotUtf8 = 0xFFFFFFFF;

// The value of the `length`-byte character at `bytes` (length from
// Utf8CharLength, all bytes present): kNotUtf8 when a following byte is not
// 0x80-0xBF or the value has a shorter form.
uint32_t DecodeUtf8Char(const char* bytes, int32_t length);

// `value` as UTF-8 in `out`: 1 to 4 bytes, or 0 (nothing written) for a
// value above 0x10FFFF or in 0xD800-0xDFFF.
int32_t EncodeUtf8Char(uint32_t value, char out[4]);

}  // namespace ui
