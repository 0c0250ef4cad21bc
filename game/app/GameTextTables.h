// The two conversion tables between game text and Unicode, as the
// character-code library holds them: their addresses are given once and
// every conversion looks values up in them. Each table is 65,536
// little-endian unsigned 16-bit entries (131,072 bytes):
//   table G, indexed by a game character number (GameTextChars.h): the
//     character's Unicode value, 0 when it has none;
//   table U, indexed by a Unicode value up to 0xFFFF: the game character
//     number, 0 when there is none.
// The tables are opaque data from the disc: nothing beyond look-ups is
// assumed of their contents.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ui {

inline constexpr std::size_t kGameTextTableBytes = 131072;

// Registers table G (for decoding game text) and table U (for encoding it).
// Each points at kGameTextTableBytes bytes the caller keeps for as long as
// conversions run (the font renderer owns them for the whole run); a null
// table answers 0 to every look-up.
void SetGameTextTables(const uint8_t* tableG, const uint8_t* tableU);

// Table G's entry for a game character number; 0 without a table.
uint16_t LookUpUnicode(uint16_t number);
// Table U's entry for a Unicode value; 0 above 0xFFFF or without a table.
uint16_t LookUpGameChar(uint32_t unicode);

// The pass that rewrites two-byte characters the glyph list lacks to the
// substitute character, in place, over the first `length` bytes of `text`
// (which need not be terminated). The font renderer registers its
// ReplaceUnknownChars once its glyph list is loaded; before that (null)
// UTF-8 converts without the pass.
using UnknownCharPass = void (*)(char* text, int32_t length);
void SetUnknownCharPass(UnknownCharPass pass);
UnknownCharPass GetUnknownCharPass();

}  // namespace ui
