// The glyphs of the generated disc: the glyph list (content 11 of the data
// archive) and the eight glyph textures (contents 12 to 19), rasterised
// from a scalable font (platform/font).
//   Glyph list: game-text bytes, one line (CR LF) per row of cells, each
//     character at the half-cell where it stands. Lines 0-1 ASCII, line 2
//     the half-width kana, from line 3 the full-width characters of JIS
//     rows 1 to 5 (symbols, full-width letters and digits, hiragana,
//     katakana) and then the characters of data/ texts, in code order. The
//     substitute 0x81 0x48 stands at half-cell 58 of line 4; line 109 is
//     left to the 20 icons. At most 8,000 bytes and 4,000 glyphs.
//   Glyph textures: 512 x 512, 4 bits per pixel with a 16-entry palette
//     (index 0 transparent, index i white at alpha 17 i), rows bottom-up,
//     PNG by the engine's writer. Texture t of size s (0: 16 x 16 cells,
//     1: 12 x 12) holds lines 32t to 32t + 31; the cell at half-cell X of
//     line L is at pixel (X x W / 2, (L mod 32) x H) of texture 4s + L / 32.
//     Icon i is the full-width cell at half-cell 2i of line 109: its
//     character ("0"-"9", "a"-"j") in a box.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace koru2::discgen {

inline constexpr int kGlyphListId = 11;
inline constexpr int kGlyphTextureFirstId = 12;
inline constexpr int kGlyphTextureCount = 8;
inline constexpr int kGlyphTextureSide = 512;
inline constexpr int kGlyphListMaxBytes = 8000;
inline constexpr int kGlyphListMaxGlyphs = 4000;
// Half-cells a line holds: the texture width over the larger size's half cell.
inline constexpr int kGlyphLineHalfCells = 64;
inline constexpr int kGlyphLines = 128;
inline constexpr uint16_t kGlyphSubstituteCode = 0x8148;
inline constexpr int kGlyphSubstituteLine = 4;
inline constexpr int kGlyphSubstituteHalfCell = 58;
inline constexpr int kGlyphIconLine = 109;
inline constexpr int kGlyphIconCount = 20;
// Cell sides of size 0 and 1.
inline constexpr int kGlyphCellSides[2] = {16, 12};

// Where a glyph stands: its code (the byte, or lead x 256 + trail) and its
// cell.
struct GlyphPlacement {
  uint16_t code;
  int halfCell;
  int line;
};

struct GlyphListLayout {
  std::string text;  // the glyph list file
  std::vector<GlyphPlacement> glyphs;
};

// Lays the codes out in the given order (those below 0x100 half-width, the
// rest full-width; a change between ASCII, half-width kana and two-byte
// codes starts a new line), the substitute at
// its cell, nothing on the icon line. The first code must be 0x20 (later
// spaces only advance); 0x81 0x48 and repeated codes are skipped. False
// with a message when the list would pass line 127, 8,000 bytes or 4,000
// glyphs, or a code is not a character of game text.
bool LayOutGlyphList(const std::vector<uint16_t>& codes, GlyphListLayout& layout, std::string& message);

// The codes of the disc's glyph list in order: the space, ASCII, the
// half-width kana, JIS rows 1 to 5, then the characters of `extraChars`
// (Unicode) that table U gives a two-byte code, in code order. The tables
// are those of KruTextTables.h.
std::vector<uint16_t> GlyphListCodes(const std::string& tableG, const std::string& tableU,
                                     const std::vector<uint32_t>& extraChars);

// The characters above ASCII of every file under `dataDir` that is UTF-8
// text (others are skipped), ascending and unique; false with a message
// when the folder cannot be read.
bool CollectTextChars(const std::string& dataDir, std::vector<uint32_t>& chars, std::string& message);

struct GlyphFontFiles {
  std::string glyphList;
  std::array<std::string, kGlyphTextureCount> textures;  // PNG bytes, content 12 + index
};

// Builds the glyph list of GlyphListCodes and draws its textures from the
// font file; false with a message when the font cannot be read or the list
// does not fit. Needs the engine core and the graphics library started.
bool WriteGlyphFont(const std::string& tableG, const std::string& tableU, const std::vector<uint32_t>& extraChars,
                    const std::string& fontPath, GlyphFontFiles& out, std::string& message);

}  // namespace koru2::discgen
