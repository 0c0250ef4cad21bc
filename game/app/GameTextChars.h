// Characters of game text as the character-code library frames them: the
// Shift_JIS framing over JIS X 0208 rows and cells. A character's number is
// plane x 0x8000 + (row + 0x20) x 0x100 + (cell + 0x20) for two-byte
// characters (row and cell 1 to 94) and the byte itself for one-byte ones;
// the conversion tables are indexed by these numbers.
#pragma once

#include <cstdint>

namespace ui {

// One decoded character: its number and how many bytes it takes.
struct GameTextChar {
  uint16_t number;
  int32_t length;
};

// The character at `text`: number 0 and length 0 where the text ends there
// (a zero byte, the byte 0x80, or a lead byte whose trail byte frames no
// cell, a zero trail byte included). A lead byte's trail is read only when
// the lead is not the terminator, so no byte past a terminator is read.
GameTextChar DecodeGameTextChar(const char* text);

// The text layout's one-byte rule: a printable ASCII byte (space included)
// or a half-width katakana byte; any other byte leads a two-byte character.
inline bool IsSingleByteChar(uint8_t byte) { return (byte >= 0x20 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF); }

// The bytes of character `number` in `out`: 1 or 2, or 0 (nothing written)
// when no byte sequence decodes to that number.
int32_t EncodeGameTextChar(uint16_t number, char out[2]);

}  // namespace ui
