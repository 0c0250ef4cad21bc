// The generated glyph list and textures read through the game's own readers:
// the font renderer's glyph-list parse finds the cells the generator chose,
// its layout puts the icons on their line, and the pixels at those cells of
// the decoded textures are the glyphs.
#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/image/igImage.h"
#include "game/app/files/CKruFile.h"
#include "game/ui/CFontRenderer.h"
#include "platform/font/font_face.h"
#include "tests/engine/gfx/psp/PSPContextFixture.h"
#include "tools/discgen/KruGlyphFont.h"
#include "tools/discgen/KruTextTables.h"

namespace koru2::discgen {
namespace {

class GlyphFontRoundTripTest : public Gap::Gfx::testing::PSPContextFixture {};

// The nibble at (x, y) from the top-left of a decoded texture.
int pixel(const Gap::Gfx::igImage& image, int x, int y) {
  // Rows are stored bottom up, two pixels to a byte and 256 bytes to a row, with an even x in the
  // low nibble. (3, 0) is the high nibble of byte (511 * 512 + 3) / 2 = 130817.
  const uint8_t byte = image._pImage[((511 - y) * 512 + x) / 2];
  return (x & 1) ? byte >> 4 : byte & 0x0F;
}

// The layout is computed a second time from the same tables, and its placements serve as the
// expected cells. Four characters are then rendered anew from the same font and compared with the
// textures, blank margins included.
TEST_F(GlyphFontRoundTripTest, TheGameFindsEveryGlyphAtItsCellWithItsPixels) {
  std::string tableG, tableU, message;
  ASSERT_TRUE(WriteGameTextTables(tableG, tableU, message)) << message;
  GlyphFontFiles files;
  ASSERT_TRUE(WriteGlyphFont(tableG, tableU, {0x6F22}, platform::font::kDefaultFontPath, files, message)) << message;
  GlyphListLayout layout;
  // The inputs must equal those given to WriteGlyphFont: a different extra character would change
  // the glyph count and could move the cells compared below.
  ASSERT_TRUE(LayOutGlyphList(GlyphListCodes(tableG, tableU, {0x6F22}), layout, message)) << message;

  auto renderer = std::make_unique<ui::CFontRenderer>();
  renderer->LoadGlyphListText(reinterpret_cast<const uint8_t*>(files.glyphList.data()), files.glyphList.size());
  ASSERT_EQ(renderer->GetGlyphCount(), static_cast<int32_t>(layout.glyphs.size()));
  for (const GlyphPlacement& glyph : layout.glyphs) {
    ui::GlyphCell cell{};
    // The result is the glyph's width in half-cells, 1 or 2; a code the list lacks gives 0.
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
  // Positions count half-cells and an icon takes two, so icon 10 starts at 10 * 2 = 20.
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
  // One-byte and two-byte codes are each tried at both sizes. The game code finds the cell, the
  // code point asks the font for the same character.
  for (const Case c : {Case{'A', 'A', 0}, Case{0xB1, 0xFF71, 1}, Case{0x8ABF, 0x6F22, 0}, Case{0x8148, 0xFF1F, 1}}) {
    SCOPED_TRACE(c.code);
    ui::GlyphCell cell{};
    ASSERT_NE(renderer->FindGlyphCell(c.code, &cell), 0);
    const int side = kGlyphCellSides[c.size], width = c.code < 0x100 ? side / 2 : side;
    Gap::Core::igSmartPointer<Gap::Gfx::igImage> image;
    const std::string& png = files.textures[4 * c.size + cell.line / 32];
    File::CKruFile::DecodeImage(image, png.data(), png.size(), "Texture.png");
    ASSERT_NE(image.get(), nullptr);
    platform::font::GlyphBox box;
    ASSERT_TRUE(face.render(c.unicode, side, box));
    const int left = cell.x * side / 2, top = cell.line % 32 * side, dx = (width - box.width) / 2;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < width; ++x) {
        const int bx = x - dx;
        // Coverage 0 to 255 is rounded to 0 to 15: 128 gives (1920 + 127) / 255 = 8. The range
        // test comes first so that box.at is not asked for a column outside the box.
        const int expected = bx >= 0 && bx < box.width ? (box.at(bx, y) * 15 + 127) / 255 : 0;
        ASSERT_EQ(pixel(*image, left + x, top + y), expected) << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace koru2::discgen
