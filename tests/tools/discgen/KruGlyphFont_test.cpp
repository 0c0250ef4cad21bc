// The disc's glyph list and glyph textures: the list's layout (substitute,
// icon line, limits) read back by the list format's rules and by the game's
// font renderer, and the textures decoded by the game's image reader (size,
// 4-bit palette, pixels).
#include "tools/discgen/KruGlyphFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CFontRenderer.h"
#include "platform/font/font_face.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tools/discgen/KruTextTables.h"

namespace koru2::discgen {
namespace {

constexpr uint32_t kKan = 0x6F22;      // 漢, in no fixed row of the list
constexpr uint16_t kKanCode = 0x8ABF;  // its game-text bytes

struct Tables {
  std::string g, u;
};

// Built on the first call and shared by the tests after it, which only read it. A failure to build
// is therefore reported in whichever test calls first.
const Tables& tables() {
  static const Tables built = [] {
    Tables t;
    std::string message;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to return
    // its tables.
    EXPECT_TRUE(WriteGameTextTables(t.g, t.u, message)) << message;
    return t;
  }();
  return built;
}

// The list text read by the format's rules: code -> (half-cell, line) of its
// first occurrence; the first space and the first 0x8140 are glyphs, later
// ones only advance.
std::map<uint16_t, std::pair<int, int>> readList(const std::string& text) {
  std::map<uint16_t, std::pair<int, int>> cells;
  int x = 0, line = 0;
  for (size_t p = 0; p < text.size();) {
    const auto b = static_cast<uint8_t>(text[p]);
    // Only the pair CR LF ends a line. A lone CR falls through and is read as a lead byte, which
    // would show up as a code the layout does not have.
    if (b == '\r' && p + 1 < text.size() && text[p + 1] == '\n') {
      ++line;
      x = 0;
      p += 2;
      continue;
    }
    // Bytes 0x20 to 0x7E and 0xA1 to 0xDF stand alone; any other byte is the lead of a pair, so
    // 0x8A 0xBF becomes 0x8ABF. A lead at the very end of the text pairs with the string's
    // terminating zero, which is still a valid read.
    const bool single = b == 0x20 || (b >= 0x21 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF);
    const uint16_t code = single ? b : static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[p + 1]));
    // emplace leaves an existing entry alone, which is what keeps the first occurrence: spaces
    // used later as padding do not move the cell of 0x20.
    cells.emplace(code, std::make_pair(x, line));
    x += single ? 1 : 2;
    p += single ? 1 : 2;
  }
  return cells;
}

// The text is parsed independently by readList and compared with the placements the layout
// reports. Equal counts together with a match for every placement mean that neither side has a
// glyph the other lacks.
TEST(GlyphListTest, TheListKeepsTheSubstituteIconLineAndLimits) {
  GlyphListLayout layout;
  std::string message;
  // 0x5B57 has the game code 0x8E9A, looked for at the end. 0x1F600 has no two-byte game code, and
  // the layout has to succeed in spite of it.
  ASSERT_TRUE(LayOutGlyphList(GlyphListCodes(tables().g, tables().u, {kKan, 0x5B57, 0x1F600}), layout, message))
      << message;
  EXPECT_LE(layout.text.size(), static_cast<size_t>(kGlyphListMaxBytes));
  EXPECT_LE(layout.glyphs.size(), static_cast<size_t>(kGlyphListMaxGlyphs));
  EXPECT_EQ(layout.text.substr(layout.text.size() - 2), "\r\n");

  const auto cells = readList(layout.text);
  EXPECT_EQ(cells.size(), layout.glyphs.size()) << "every glyph once";
  for (const GlyphPlacement& glyph : layout.glyphs) {
    EXPECT_EQ(cells.at(glyph.code), std::make_pair(glyph.halfCell, glyph.line)) << glyph.code;
    EXPECT_NE(glyph.line, kGlyphIconLine);
    // A two-byte glyph needs both of its half-cells on the line, so its last possible start is one
    // half-cell earlier than a one-byte glyph's.
    EXPECT_LE(glyph.halfCell + (glyph.code < 0x100 ? 1 : 2), kGlyphLineHalfCells);
  }
  struct Expected {
    uint16_t code;
    int halfCell;
    int line;
  };
  // The one-byte codes run in order from the space at 0, which puts 'A' at 0x41 - 0x20 = 0x21.
  for (const Expected e : {Expected{0x20, 0, 0}, Expected{'A', 0x21, 0}, Expected{0xA1, 0, 2},
                           Expected{kGlyphSubstituteCode, 58, 4}, Expected{0x8140, 0, 3}}) {
    ASSERT_EQ(cells.count(e.code), 1u) << e.code;
    EXPECT_EQ(cells.at(e.code), std::make_pair(e.halfCell, e.line)) << e.code;
  }
  for (const uint16_t code :
       {uint16_t{0x7E}, uint16_t{0xDF}, uint16_t{0x82A0}, uint16_t{0x8396}, kKanCode, uint16_t{0x8E9A}}) {
    EXPECT_EQ(cells.count(code), 1u) << "listed: " << code;
  }
}

TEST(GlyphListTest, ShortAndOverfullListsAndBadCodes) {
  GlyphListLayout layout;
  std::string message;
  ASSERT_TRUE(LayOutGlyphList({0x20, 'A', 'A', kGlyphSubstituteCode}, layout, message)) << message;
  EXPECT_EQ(layout.text, " A\r\n\r\n\r\n\r\n" + std::string(58, ' ') + "\x81\x48\r\n") << "the substitute still";
  EXPECT_EQ(layout.glyphs.size(), 3u);

  // Every two-byte code of JIS rows 16 to 84 is far more than 128 lines.
  std::vector<uint16_t> many{0x20};
  // Leads 0x88 to 0x9F and 0xE0 to 0xEA with 188 trails each make 35 * 188 = 6580 codes, over 51
  // for each of 128 lines.
  for (int lead = 0x88; lead <= 0xEA; ++lead) {
    // 0xA0 to 0xDF are not lead bytes, since one-byte characters lie there, so the loop jumps
    // across them.
    if (lead == 0xA0) lead = 0xE0;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail != 0x7F) many.push_back(static_cast<uint16_t>(lead << 8 | trail));
    }
  }
  struct Case {
    std::vector<uint16_t> codes;
    const char* error;
  };
  // The space has to be the first code, even when it is present later. 0x7F is no valid trail
  // byte, and 0x0D would be taken for part of a line end.
  for (const Case& c :
       {Case{{'A', 0x20}, "space"}, Case{{0x20, 0x80}, "not a character"}, Case{{0x20, 0x817F}, "not a character"},
        Case{{0x20, 0x0D}, "not a character"}, Case{many, "lines"}}) {
    EXPECT_FALSE(LayOutGlyphList(c.codes, layout, message));
    EXPECT_NE(message.find(c.error), std::string::npos) << c.error << ": " << message;
  }
}

// The expected list is sorted by code point, holds the character found in both files once, and
// leaves out ASCII, tabs and line ends. The subfolder is searched too.
TEST(GlyphListTest, DataTextCharactersComeFromUtf8FilesOnly) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "glyph-chars";
  std::filesystem::create_directories(folder / "sub");
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // on disk before they are collected.
  std::ofstream(folder / "a.txt") << "abc \xE6\xBC\xA2\xE5\xAD\x97\r\n";
  std::ofstream(folder / "sub" / "b.tsv") << "\xE3\x81\x82\t\xE6\xBC\xA2";
  // The file begins with a valid character, 0x3044, but 0xFF is never valid UTF-8. The character's
  // absence from the result shows that the whole file is skipped, not just its bad bytes.
  std::ofstream(folder / "c.bin", std::ios::binary) << "\xE3\x81\x84\xFF\xFE";
  std::vector<uint32_t> chars;
  std::string message;
  ASSERT_TRUE(CollectTextChars(folder.string(), chars, message)) << message;
  EXPECT_EQ(chars, (std::vector<uint32_t>{0x3042, 0x5B57, 0x6F22}));
  EXPECT_FALSE(CollectTextChars((folder / "none").string(), chars, message));
}

class GlyphTextureTest : public Gap::Gfx::testing::PSPContextFixture {
 protected:
  // The nibble at (x, y) from the top-left of a decoded texture.
  static int pixel(const Gap::Gfx::igImage& image, int x, int y) {
    // The decoded image has its bottom row first and 256 bytes to a row; the even pixel of each
    // pair is the low nibble. The top-left pixel is thus in byte 511 * 256 = 130816.
    const uint8_t byte = image._pImage[((511 - y) * 512 + x) / 2];
    return (x & 1) ? byte >> 4 : byte & 0x0F;
  }
  // Counts the pixels with a palette index other than 0, the transparent one, so faint edges count
  // as ink too.
  static int inkInCell(const Gap::Gfx::igImage& image, int left, int top, int width, int height) {
    int ink = 0;
    for (int y = top; y < top + height; ++y) {
      for (int x = left; x < left + width; ++x) ink += pixel(image, x, y) != 0;
    }
    return ink;
  }
};

TEST_F(GlyphTextureTest, TexturesDecodeAsFourBitPalettesWithTheGlyphsAtTheirCells) {
  GlyphFontFiles files;
  std::string message;
  ASSERT_TRUE(WriteGlyphFont(tables().g, tables().u, {kKan}, platform::font::kDefaultFontPath, files, message))
      << message;
  const auto cells = readList(files.glyphList);
  std::array<Gap::Core::igSmartPointer<Gap::Gfx::igImage>, kGlyphTextureCount> images;
  for (int i = 0; i < kGlyphTextureCount; ++i) {
    SCOPED_TRACE(i);
    File::CKruFile::DecodeImage(images[i], files.textures[i].data(), files.textures[i].size(), "Texture.png");
    ASSERT_NE(images[i].get(), nullptr);
    EXPECT_EQ(images[i]->_px, 512u);
    EXPECT_EQ(images[i]->_py, 512u);
    EXPECT_EQ(images[i]->_pfmt, Gap::Gfx::IG_GFX_TEXTURE_FORMAT_X_4);
    ASSERT_NE(images[i]->_pClut, nullptr);
    EXPECT_EQ(images[i]->_pClut->_numEntries, 16u);
    // A palette entry is four bytes with alpha last: entry 0 has it at byte 3, entry 15 at 15 * 4
    // + 3 = 63.
    EXPECT_EQ(images[i]->_pClut->_pData[3], 0) << "index 0 transparent";
    EXPECT_EQ(images[i]->_pClut->_pData[15 * 4 + 3], 255);
  }

  for (int size = 0; size < 2; ++size) {
    SCOPED_TRACE(size);
    const int side = kGlyphCellSides[size];
    struct Cell {
      uint16_t code;
      int width;
    };
    for (const Cell c :
         {Cell{'A', side / 2}, Cell{0xB1, side / 2}, Cell{kKanCode, side}, Cell{kGlyphSubstituteCode, side}}) {
      const auto [halfCell, line] = cells.at(c.code);
      const Gap::Gfx::igImage& image = *images[4 * size + line / 32];
      // More inked pixels than the cell has rows is a loose bound that does not depend on exact
      // glyph shapes; the last test compares the pixels themselves.
      EXPECT_GT(inkInCell(image, halfCell * side / 2, line % 32 * side, c.width, side), side) << c.code;
    }
    // Icons: a framed cell each on line 109; the line after the list is empty.
    const Gap::Gfx::igImage& icons = *images[4 * size + 3];
    for (int icon : {0, 10, 19}) {
      EXPECT_EQ(pixel(icons, icon * side + side / 2, 13 * side + 1), 15) << icon;
      // Starting three pixels in from each side keeps the frame out of the count, so the ink found
      // belongs to the icon's own drawing.
      EXPECT_GT(inkInCell(icons, icon * side + 3, 13 * side + 3, side - 6, side - 6), 4) << icon;
    }
    EXPECT_EQ(inkInCell(icons, 20 * side, 13 * side, 2 * side, side), 0) << "no 21st icon";
    EXPECT_EQ(inkInCell(icons, 0, 12 * side, 512, side), 0) << "line 108";
  }
}

// Both runs get the same input, so a difference would come from the generator itself.
TEST_F(GlyphTextureTest, TwoGenerationsGiveTheSameBytes) {
  GlyphFontFiles first, second;
  std::string message;
  ASSERT_TRUE(WriteGlyphFont(tables().g, tables().u, {kKan}, platform::font::kDefaultFontPath, first, message));
  ASSERT_TRUE(WriteGlyphFont(tables().g, tables().u, {kKan}, platform::font::kDefaultFontPath, second, message));
  EXPECT_EQ(first.glyphList, second.glyphList);
  EXPECT_EQ(first.textures, second.textures);
  // This reuses `first` as output, so it has to stay after the comparisons above.
  EXPECT_FALSE(WriteGlyphFont(tables().g, tables().u, {}, "/nonexistent.ttf", first, message));
  EXPECT_NE(message.find("/nonexistent.ttf"), std::string::npos);
}

// Through the game's own readers: the font renderer's glyph-list parse and
// layout, and the loader's image decoding.
TEST_F(GlyphTextureTest, TheGameFindsEveryGlyphAtItsCellWithItsPixels) {
  const std::string &tableG = tables().g, &tableU = tables().u;
  std::string message;
  GlyphFontFiles files;
  ASSERT_TRUE(WriteGlyphFont(tableG, tableU, {0x6F22}, platform::font::kDefaultFontPath, files, message)) << message;
  GlyphListLayout layout;
  // Laid out again from the arguments WriteGlyphFont received, to give the expected cells; the two
  // calls have to be changed together.
  ASSERT_TRUE(LayOutGlyphList(GlyphListCodes(tableG, tableU, {0x6F22}), layout, message)) << message;

  auto renderer = std::make_unique<ui::CFontRenderer>();
  renderer->LoadGlyphListText(reinterpret_cast<const uint8_t*>(files.glyphList.data()), files.glyphList.size());
  ASSERT_EQ(renderer->GetGlyphCount(), static_cast<int32_t>(layout.glyphs.size()));
  for (const GlyphPlacement& glyph : layout.glyphs) {
    ui::GlyphCell cell{};
    // The return value is the width in half-cells, and 0 stands for a code that is not listed, as
    // checked for 0x889F below.
    ASSERT_EQ(renderer->FindGlyphCell(glyph.code, &cell), glyph.code < 0x100 ? 1 : 2) << glyph.code;
    EXPECT_EQ(cell.x, glyph.halfCell) << glyph.code;
    EXPECT_EQ(cell.line, glyph.line) << glyph.code;
  }
  ui::GlyphCell substitute{};
  ASSERT_EQ(renderer->FindGlyphCell(0x8148, &substitute), 2);
  EXPECT_EQ(substitute.x, ui::CFontRenderer::kSubstituteX);
  EXPECT_EQ(substitute.line, ui::CFontRenderer::kSubstituteLine);
  EXPECT_EQ(renderer->FindGlyphCell(0x889F, nullptr), 0) << "a kanji no data text uses";
  // "\a" is icon 10; an unknown kanji takes the substitute's cell.
  ASSERT_EQ(renderer->LayoutString("\\a\x88\x9F"), 2);
  // Half-cells again: ten icons of two half-cells each come before icon 10.
  EXPECT_EQ(renderer->GetLayoutX(0), 20);
  EXPECT_EQ(renderer->GetLayoutLine(0), ui::CFontRenderer::kIconLine);
  EXPECT_EQ(renderer->GetLayoutX(1), ui::CFontRenderer::kSubstituteX);
  EXPECT_EQ(renderer->GetLayoutLine(1), ui::CFontRenderer::kSubstituteLine);

  platform::font::FontFace face;
  ASSERT_TRUE(face.open(platform::font::kDefaultFontPath, message)) << message;
  struct Case {
    uint16_t code;
    uint32_t unicode;
    int size;
  };
  for (const Case c : {Case{'A', 'A', 0}, Case{0xB1, 0xFF71, 1}, Case{0x8ABF, 0x6F22, 0}, Case{0x8148, 0xFF1F, 1}}) {
    SCOPED_TRACE(c.code);
    ui::GlyphCell cell{};
    ASSERT_NE(renderer->FindGlyphCell(c.code, &cell), 0);
    const int side = kGlyphCellSides[c.size], width = c.code < 0x100 ? side / 2 : side;
    Gap::Core::igSmartPointer<Gap::Gfx::igImage> image;
    // Lines run on through a size's four textures, 32 in each; the quotient picks the texture and
    // the remainder, used for `top`, the row in it.
    const std::string& png = files.textures[4 * c.size + cell.line / 32];
    File::CKruFile::DecodeImage(image, png.data(), png.size(), "Texture.png");
    ASSERT_NE(image.get(), nullptr);
    platform::font::GlyphBox box;
    ASSERT_TRUE(face.render(c.unicode, side, box));
    // cell.x counts half-cells, so it is scaled by half the side. The glyph is centred in its
    // cell: a box 5 wide in a width of 8 starts at (8 - 5) / 2 = 1.
    const int left = cell.x * side / 2, top = cell.line % 32 * side, dx = (width - box.width) / 2;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < width; ++x) {
        const int bx = x - dx;
        // Columns beside the box must be empty, which also catches ink spilling over from a
        // neighbouring cell. Inside it, adding 127 rounds to the nearest of 16 levels: coverage 8
        // gives 247 / 255 = 0, coverage 9 gives 262 / 255 = 1.
        const int expected = bx >= 0 && bx < box.width ? (box.at(bx, y) * 15 + 127) / 255 : 0;
        // ASSERT stops at the first wrong pixel, where EXPECT could report every pixel of a
        // misplaced glyph.
        ASSERT_EQ(pixel(*image, left + x, top + y), expected) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace koru2::discgen
