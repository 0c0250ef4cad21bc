// Conversion between game text and UTF-8 through the registered tables
// (GameTextTables.h), one look-up per character, no allocation.
#pragma once

#include <cstdint>

namespace ui {

// The substitute character of game text, for characters it cannot show.
inline constexpr char kSubstituteChar[2] = {'\x81', '\x48'};

// Converts the zero-terminated UTF-8 `text` into game text at `out`, at
// most `capacity` bytes, and answers the number of characters converted.
// Writes no terminator: the caller zero-fills `out`. A character without a
// game equivalent becomes the substitute character, except the yen sign
// (C2 A5), which becomes 0x5C 0x5C; a character that does not fit whole
// stops the conversion. The text ends at a zero byte, at a byte that starts
// no UTF-8 character, and at a character cut by the zero byte (nothing past
// it is read). Then the unknown-character pass runs over the bytes written.
int32_t Utf8ToGameText(char* out, int32_t capacity, const char* text);

// Converts the zero-terminated game `text` into zero-terminated UTF-8 at
// `out`, at most `capacity` bytes with the terminator, and answers the
// number of characters converted (0 and nothing written for a capacity
// below 1). The conversion ends at the text's end, at a character without
// a Unicode value (or whose value has no UTF-8 form), and before a
// character that does not fit whole; what came before stays.
int32_t GameTextToUtf8(char* out, int32_t capacity, const char* text);

}  // namespace ui
