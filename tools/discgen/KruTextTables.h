// The game-text conversion tables of the generated disc, contents 9 (table
// G) and 10 (table U) of the data archive, in the layout GameTextTables.h
// reads: 65,536 little-endian 16-bit entries each.
//   Table G: every code the Shift_JIS framing gives a character number
//     (GameTextChars.h) decoded by glibc's CP932 converter; the Unicode
//     value where it decodes to one character of the basic plane, else 0.
//   Table U: its inverse: for each Unicode value, the number of the bytes
//     CP932 encodes it as, when table G takes that number back to the same
//     value; U+00A5 (which CP932 folds onto the backslash) stays 0, so the
//     game turns the yen sign into 0x5C 0x5C.
#pragma once

#include <string>

namespace koru2::discgen {

inline constexpr int kGameTextTableGId = 9;
inline constexpr int kGameTextTableUId = 10;

// Builds both tables; false with a message when the host's iconv has no
// CP932 converter.
bool WriteGameTextTables(std::string& tableG, std::string& tableU, std::string& message);

}  // namespace koru2::discgen
