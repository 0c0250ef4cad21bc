/*
 * Makes the game's glyph list and its textures from a font. Codes are gathered from the character
 * tables and the extra characters, laid out as lines of half cells, and then drawn at two sizes
 * into 4-bit images that become PNG files. The list text and the drawing must agree on a glyph's
 * cell, so both come from one layout. The characters found in the text files of a data folder can
 * serve as the extra ones.
 */
#include "tools/discgen/KruGlyphFont.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/object/igSmartPointer.h"
#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "game/app/GameTextChars.h"
#include "game/app/GameTextTables.h"
#include "game/app/Utf8Chars.h"
#include "platform/font/font_face.h"
#include "tools/discgen/KruHostFile.h"
#include "tools/discgen/KruImagePng.h"

namespace koru2::discgen {
namespace {

using Gap::Core::igSmartPointer;
using Gap::Gfx::igClut;
using Gap::Gfx::igImage;

constexpr int kPaletteEntries = 16;
// A glyph's line divided by this picks one of the four textures of its size, and the remainder
// picks the row, so lines must stay below 128.
constexpr int kLinesPerTexture = 32;

// Reads a little-endian 16-bit entry: index 3 takes bytes 6 and 7. Past the end the result is 0,
// which callers take as no character.
uint16_t tableEntry(const std::string& table, uint32_t index) {
  if (2 * static_cast<size_t>(index) + 1 >= table.size()) return 0;
  return static_cast<uint16_t>(static_cast<uint8_t>(table[2 * index]) | static_cast<uint8_t>(table[2 * index + 1])
                                                                            << 8);
}

bool isSingleByteGlyph(uint16_t code) { return (code >= 0x20 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF); }

// The character number of a code (GameTextChars.h); 0 for a code that is
// not one character of game text.
uint16_t codeNumber(uint16_t code) {
  if (code < 0x100) return isSingleByteGlyph(code) ? code : 0;
  const char bytes[3] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0};
  const ui::GameTextChar c = ui::DecodeGameTextChar(bytes);
  return c.length == 2 ? c.number : 0;
}

// Writes the list line by line, keeping the substitute's cell and skipping
// the icon line.
class ListWriter {
 public:
  explicit ListWriter(GlyphListLayout& layout) : _layout(layout) {}

  void place(uint16_t code) {
    const int width = code < 0x100 ? 1 : 2;
    const int kind = code < 0x80 ? 0 : width;
    // A line holds one kind besides the substitute: ASCII (0), other single-byte codes (1) or
    // two-byte codes (2).
    if (kind != _lastKind && _x > 0) newLine();
    // The order matters: wrapping may lead to the substitute's line, the substitute must go in
    // before a glyph that would cover its cell, and it may itself fill the line, hence the second
    // wrap.
    if (_x + width > kGlyphLineHalfCells) newLine();
    if (_line == kGlyphSubstituteLine && _x + width > kGlyphSubstituteHalfCell) placeSubstitute();
    if (_x + width > kGlyphLineHalfCells) newLine();
    put(code, width);
    _lastKind = kind;
  }

  // Ends the list: the substitute is placed even when the codes end before
  // its line.
  void finish() {
    while (_line < kGlyphSubstituteLine) newLine();
    // A list that has gone further placed the substitute on the way, and a second call does
    // nothing.
    if (_line == kGlyphSubstituteLine) placeSubstitute();
    if (_x > 0) newLine();
  }

  int lastLine() const { return _layout.glyphs.empty() ? 0 : _layout.glyphs.back().line; }

 private:
  void newLine() {
    // The line must not be left without its substitute, whichever caller ends it.
    if (_line == kGlyphSubstituteLine) placeSubstitute();
    _layout.text += "\r\n";
    ++_line;
    _x = 0;
    // The icon line stays empty in the list because WriteGlyphFont draws the icons there.
    if (_line == kGlyphIconLine) {
      _layout.text += "\r\n";
      ++_line;
    }
  }

  // Spaces (after the first, which is the space's glyph) only advance.
  void placeSubstitute() {
    if (_substitutePlaced) return;
    _substitutePlaced = true;
    // The padding gets no glyph record. Until now place has kept _x at or before the substitute's
    // cell; beyond it the difference would be negative and the cast huge.
    _layout.text.append(static_cast<size_t>(kGlyphSubstituteHalfCell - _x), ' ');
    _x = kGlyphSubstituteHalfCell;
    put(kGlyphSubstituteCode, 2);
  }

  void put(uint16_t code, int width) {
    if (width == 2) _layout.text += static_cast<char>(code >> 8);
    _layout.text += static_cast<char>(code & 0xFF);
    _layout.glyphs.push_back({code, _x, _line});
    _x += width;
  }

  GlyphListLayout& _layout;
  int _line = 0;
  int _x = 0;
  int _lastKind = 0;
  bool _substitutePlaced = false;
};

// One glyph texture: 4-bit indices, rows bottom-up, the first pixel of a
// byte in its low nibble.
struct IndexCanvas {
  std::vector<unsigned char> pixels = std::vector<unsigned char>(kGlyphTextureSide * kGlyphTextureSide / 2, 0);

  void put(int x, int y, int index) {
    if (x < 0 || y < 0 || x >= kGlyphTextureSide || y >= kGlyphTextureSide) return;
    // Row 0 is stored last, and two pixels share a byte: x = 5 is the high nibble of byte 2 of its
    // row, x = 4 the low one.
    unsigned char& byte = pixels[(static_cast<size_t>(kGlyphTextureSide - 1 - y) * kGlyphTextureSide + x) / 2];
    byte = static_cast<unsigned char>((x & 1) ? (byte & 0x0F) | index << 4 : (byte & 0xF0) | index);
  }
};

// Rounds to the nearest of 16 levels: 128 gives (1920 + 127) / 255 = 8 and 255 gives 15, while 8
// or less gives 0, the transparent entry.
int coverageIndex(uint8_t coverage) { return (coverage * (kPaletteEntries - 1) + 127) / 255; }

// The box drawn into the cell at (left, top) of `width` x `height`, its
// top-left at (dx, dy) within the cell; ink outside the cell is cut.
void drawBox(IndexCanvas& canvas, const platform::font::GlyphBox& box, int left, int top, int width, int height, int dx,
             int dy) {
  for (int y = 0; y < box.height; ++y) {
    for (int x = 0; x < box.width; ++x) {
      const int cx = dx + x, cy = dy + y;
      // The cut keeps ink out of the neighbouring cells, and a zero pixel is skipped so that it
      // erases nothing.
      if (cx < 0 || cy < 0 || cx >= width || cy >= height || box.at(x, y) == 0) continue;
      canvas.put(left + cx, top + cy, coverageIndex(box.at(x, y)));
    }
  }
}

// Icon i: its character in a box with cut corners.
void drawIcon(IndexCanvas& canvas, const platform::font::FontFace& face, int icon, int side, int left, int top) {
  // For a side of 16 the frame runs along 1 and 14 and the loop covers 2 to 13, which leaves the
  // four corners open.
  const int last = side - 2;
  for (int i = 2; i < last; ++i) {
    canvas.put(left + i, top + 1, kPaletteEntries - 1);
    canvas.put(left + i, top + last, kPaletteEntries - 1);
    canvas.put(left + 1, top + i, kPaletteEntries - 1);
    canvas.put(left + last, top + i, kPaletteEntries - 1);
  }
  const uint32_t label = icon < 10 ? '0' + icon : 'a' + icon - 10;
  platform::font::GlyphBox box;
  if (!face.render(label, side - 5, box)) return;
  drawBox(canvas, box, left, top, side, side, (side - box.width) / 2, (side - box.height) / 2);
}

bool encodeTexture(const IndexCanvas& canvas, std::string& png, std::string& message) {
  unsigned char palette[kPaletteEntries * 4];
  for (int i = 0; i < kPaletteEntries; ++i) {
    // Entry 0 is transparent black, the others are white with an alpha of 17 per step, so 8 gives
    // 136 and 15 gives 255.
    palette[4 * i] = palette[4 * i + 1] = palette[4 * i + 2] = i == 0 ? 0 : 255;
    palette[4 * i + 3] = static_cast<unsigned char>(i * 255 / (kPaletteEntries - 1));
  }
  igSmartPointer<igImage> image;
  image.adopt(igImage::instantiateFromPool(nullptr));
  if (!image.get() || !image->setImage(canvas.pixels.data(), Gap::Gfx::IG_GFX_TEXTURE_FORMAT_X_4,
                                       Gap::Gfx::IG_GFX_IMAGE_ORDER_DEFAULT, kGlyphTextureSide, kGlyphTextureSide)) {
    message = "a glyph texture image cannot be made";
    return false;
  }
  igClut* clut = igClut::instantiateFromPool(nullptr);
  if (!clut || !clut->setPalette(Gap::Gfx::IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, kPaletteEntries, palette)) {
    Gap::Core::igObject::releaseIfSet(clut);
    message = "a glyph texture palette cannot be made";
    return false;
  }
  image->_pClut = clut;
  return EncodeImagePng(image.get(), png, message);
}

}  // namespace

bool LayOutGlyphList(const std::vector<uint16_t>& codes, GlyphListLayout& layout, std::string& message) {
  layout = GlyphListLayout{};
  if (codes.empty() || codes.front() != 0x20) {
    message = "the glyph list must start with the space";
    return false;
  }
  ListWriter writer(layout);
  // Seeding the set with the substitute drops it from the codes, so ListWriter alone places it, at
  // its fixed cell. Other repeated codes keep their first position.
  std::set<uint16_t> seen{kGlyphSubstituteCode};
  for (const uint16_t code : codes) {
    if (codeNumber(code) == 0) {
      message = "code " + std::to_string(code) + " is not a character of game text";
      return false;
    }
    if (!seen.insert(code).second) continue;
    writer.place(code);
  }
  writer.finish();
  if (writer.lastLine() >= kGlyphLines) {
    message = "the glyph list needs more than " + std::to_string(kGlyphLines) + " lines";
  } else if (layout.text.size() > static_cast<size_t>(kGlyphListMaxBytes)) {
    message = "the glyph list needs " + std::to_string(layout.text.size()) + " bytes, more than " +
              std::to_string(kGlyphListMaxBytes);
  } else if (layout.glyphs.size() > static_cast<size_t>(kGlyphListMaxGlyphs)) {
    message = "the glyph list has " + std::to_string(layout.glyphs.size()) + " glyphs, more than " +
              std::to_string(kGlyphListMaxGlyphs);
  } else {
    return true;
  }
  return false;
}

std::vector<uint16_t> GlyphListCodes(const std::string& tableG, const std::string& tableU,
                                     const std::vector<uint32_t>& extraChars) {
  std::vector<uint16_t> codes;
  // Starts at the space, which LayOutGlyphList requires to come first.
  for (uint16_t code = 0x20; code <= 0x7E; ++code) codes.push_back(code);
  for (uint16_t code = 0xA1; code <= 0xDF; ++code) codes.push_back(code);
  // JIS rows 1 to 5, cells 1 to 94: the characters table G knows.
  for (int row = 1; row <= 5; ++row) {
    for (int cell = 1; cell <= 94; ++cell) {
      // Row 4, cell 2 gives 0x2422.
      const auto number = static_cast<uint16_t>((row + 0x20) << 8 | (cell + 0x20));
      char bytes[2];
      if (tableEntry(tableG, number) == 0 || ui::EncodeGameTextChar(number, bytes) != 2) continue;
      codes.push_back(static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1])));
    }
  }
  // Sorted and free of repeats among themselves; those already taken from rows 1 to 5 are dropped
  // later by LayOutGlyphList.
  std::set<uint16_t> extra;
  for (const uint32_t unicode : extraChars) {
    if (unicode > 0xFFFF) continue;
    char bytes[2];
    const uint16_t number = tableEntry(tableU, unicode);
    if (number == 0 || ui::EncodeGameTextChar(number, bytes) != 2) continue;
    extra.insert(static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1])));
  }
  codes.insert(codes.end(), extra.begin(), extra.end());
  return codes;
}

bool CollectTextChars(const std::string& dataDir, std::vector<uint32_t>& chars, std::string& message) {
  chars.clear();
  std::error_code error;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::recursive_directory_iterator it(dataDir, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  if (error) {
    message = "cannot read the folder " + dataDir;
    return false;
  }
  // Directory order varies between systems; sorting fixes which unreadable file is reported.
  std::sort(files.begin(), files.end());
  std::set<uint32_t> found;
  for (const std::filesystem::path& path : files) {
    std::string text;
    if (!readHostFile(path.string(), text, message)) return false;
    // Held apart until the whole file has proved to be UTF-8, so that a binary file adds nothing,
    // even from a valid beginning.
    std::set<uint32_t> inFile;
    bool utf8 = true;
    for (size_t at = 0; at < text.size() && utf8;) {
      const int32_t length = ui::Utf8CharLength(static_cast<uint8_t>(text[at]));
      utf8 = length >= 1 && length <= 4 && at + static_cast<size_t>(length) <= text.size();
      const uint32_t c = utf8 ? ui::DecodeUtf8Char(text.data() + at, length) : ui::kNotUtf8;
      utf8 = c != ui::kNotUtf8 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
      // ASCII is left out because GlyphListCodes adds its printable characters anyway.
      if (utf8 && c >= 0x80) inFile.insert(c);
      at += static_cast<size_t>(length);
    }
    if (utf8) found.insert(inFile.begin(), inFile.end());
  }
  chars.assign(found.begin(), found.end());
  return true;
}

bool WriteGlyphFont(const std::string& tableG, const std::string& tableU, const std::vector<uint32_t>& extraChars,
                    const std::string& fontPath, GlyphFontFiles& out, std::string& message) {
  GlyphListLayout layout;
  if (!LayOutGlyphList(GlyphListCodes(tableG, tableU, extraChars), layout, message)) return false;
  platform::font::FontFace face;
  if (!face.open(fontPath, message)) return false;
  // Textures 0 to 3 are the first size, 4 to 7 the second.
  std::vector<IndexCanvas> canvases(kGlyphTextureCount);
  for (int size = 0; size < 2; ++size) {
    const int side = kGlyphCellSides[size];
    for (const GlyphPlacement& glyph : layout.glyphs) {
      platform::font::GlyphBox box;
      // A character the font lacks keeps an empty cell.
      if (!face.render(tableEntry(tableG, codeNumber(glyph.code)), side, box)) continue;
      const int width = glyph.code < 0x100 ? side / 2 : side;
      drawBox(canvases[4 * size + glyph.line / kLinesPerTexture], box, glyph.halfCell * side / 2,
              glyph.line % kLinesPerTexture * side, width, side, (width - box.width) / 2, 0);
    }
    for (int icon = 0; icon < kGlyphIconCount; ++icon) {
      drawIcon(canvases[4 * size + kGlyphIconLine / kLinesPerTexture], face, icon, side, icon * side,
               kGlyphIconLine % kLinesPerTexture * side);
    }
  }
  for (int i = 0; i < kGlyphTextureCount; ++i) {
    if (!encodeTexture(canvases[i], out.textures[i], message)) return false;
  }
  // Set last, so a failure before it leaves the list unchanged, though some textures may be
  // written already.
  out.glyphList = std::move(layout.text);
  return true;
}

}  // namespace koru2::discgen
