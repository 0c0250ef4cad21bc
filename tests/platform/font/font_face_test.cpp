/*
 * Renders single characters from the default font and checks the box that comes back: its size,
 * its baseline and where the ink lies, without comparing against stored pixels. The last test
 * covers calls that must fail, before and after a font is open.
 */
#include "platform/font/font_face.h"

#include <gtest/gtest.h>

namespace {

using platform::font::FontFace;
using platform::font::GlyphBox;

// Counts the rows in [from, to) that hold at least one covered pixel; the break keeps a row from
// counting twice.
int inkRows(const GlyphBox& box, int from, int to) {
  int rows = 0;
  for (int y = from; y < to; ++y) {
    for (int x = 0; x < box.width; ++x) {
      if (box.at(x, y) != 0) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST(FontFaceTest, RendersHalfAndFullWidthCharactersOnOneBaseline) {
  FontFace face;
  std::string message;
  ASSERT_TRUE(face.open(platform::font::kDefaultFontPath, message)) << message;
  struct Case {
    uint32_t codePoint;
    int size;
    int width;
    // 1 expects ink under the baseline, as for the tails of g and y; 0 expects none, as for A and
    // H.
    int inkBelowBaseline;  // -1: not checked (ideographs dip under it)
  };
  for (const Case c : {Case{'A', 16, 8, 0}, Case{'g', 16, 8, 1}, Case{0x6F22, 16, 16, -1}, Case{0x3042, 12, 12, -1},
                       Case{'y', 12, 6, 1}, Case{'H', 12, 6, 0}}) {
    GlyphBox box;
    ASSERT_TRUE(face.render(c.codePoint, c.size, box)) << c.codePoint;
    EXPECT_EQ(box.width, c.width) << c.codePoint;
    EXPECT_EQ(box.height, c.size) << c.codePoint;
    EXPECT_EQ(box.coverage.size(), static_cast<size_t>(box.width * box.height));
    EXPECT_GT(box.baseline, c.size / 2);
    EXPECT_LT(box.baseline, c.size);
    // Integer division: at size 16 the bound is 5, so at least 6 rows above the baseline need ink.
    EXPECT_GT(inkRows(box, 0, box.baseline), c.size / 3) << c.codePoint;
    if (c.inkBelowBaseline >= 0) {
      EXPECT_EQ(inkRows(box, box.baseline, box.height) > 0, c.inkBelowBaseline == 1) << c.codePoint;
    }
  }
}

TEST(FontFaceTest, SameCharacterRendersTheSameAndSpaceIsBlank) {
  FontFace face;
  std::string message;
  ASSERT_TRUE(face.open(platform::font::kDefaultFontPath, message)) << message;
  GlyphBox first, second, space;
  ASSERT_TRUE(face.render(0x8A9E, 16, first));
  ASSERT_TRUE(face.render(0x8A9E, 16, second));
  EXPECT_EQ(first.coverage, second.coverage);
  // U+3000 is the ideographic space: it renders successfully as a full-width box without ink,
  // while a missing glyph is refused.
  ASSERT_TRUE(face.render(0x3000, 16, space));
  EXPECT_EQ(space.width, 16);
  EXPECT_EQ(inkRows(space, 0, space.height), 0);
}

TEST(FontFaceTest, RefusesWhatItCannotRender) {
  FontFace face;
  std::string message;
  GlyphBox box;
  EXPECT_FALSE(face.render('A', 16, box)) << "no face";
  EXPECT_FALSE(face.open("/nonexistent/font.ttf", message));
  EXPECT_NE(message.find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_FALSE(face.isOpen());
  ASSERT_TRUE(face.open(platform::font::kDefaultFontPath, message)) << message;
  EXPECT_FALSE(face.render('A', 0, box));
  EXPECT_FALSE(face.render('A', 257, box));
  EXPECT_FALSE(face.render(0xE000, 16, box)) << "a code point the font lacks";
  EXPECT_FALSE(face.hasGlyph(0xE000));
  // Every render given this box was refused, so nothing may have been stored in it.
  EXPECT_TRUE(box.coverage.empty());
}

}  // namespace
