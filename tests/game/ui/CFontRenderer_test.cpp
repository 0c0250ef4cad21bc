// The glyph list, layout and cache of the font renderer over small glyph
// lists typed here; no glyph pictures, so only cells, widths and entries
// are checked.
#include "game/ui/CFontRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/GameTextTables.h"

namespace ui {
namespace {

// Line 0: space, '!', 'A', 'B', double-byte space, 0x889F; line 1: 'A'
// again, double-byte space again, then 'C' after it.
const std::string kList = std::string(
    " !AB\x81\x40\x88\x9F\r\nA\x81\x40"
    "C\n\r\x82\xA0");

struct Cell {
  int32_t x, line, full;
};

class FontLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    font = std::make_unique<CFontRenderer>();
    Load(kList);
  }
  void TearDown() override { SetUnknownCharPass(nullptr); }
  void Load(const std::string& text) {
    font->LoadGlyphListText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  Cell At(int32_t glyph) const {
    return {font->GetLayoutX(glyph), font->GetLayoutLine(glyph), font->IsLayoutFullWidth(glyph)};
  }
  std::unique_ptr<CFontRenderer> font;
};

TEST_F(FontLayoutTest, TheGlyphListGivesEachCodeItsFirstCell) {
  const struct {
    uint16_t code;
    int32_t kind, x, line;
  } cases[] = {
      {0x20, 1, 0, 0},   {0x21, 1, 1, 0},   {0x41, 1, 2, 0},   {0x42, 1, 3, 0},  // 'A' listed again on line 1
      {0x8140, 2, 4, 0},                   // the double-byte space once, at its first place
      {0x889F, 2, 6, 0}, {0x43, 1, 3, 1},  // 'C' after the second wide space: x 1 + 2
      {0x82A0, 2, 0, 2},                   // LF CR is a line break too
      {0x44, 0, 0, 0},   {0x8141, 0, 0, 0}, {0x4188, 0, 0, 0},
  };
  EXPECT_EQ(font->GetGlyphCount(), 8);
  EXPECT_EQ(font->GetSingleByteGlyphCount(), 5);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    GlyphCell cell{-1, -1};
    EXPECT_EQ(font->FindGlyphCell(c.code, &cell), c.kind);
    if (c.kind == 0) continue;
    EXPECT_EQ(cell.x, c.x);
    EXPECT_EQ(cell.line, c.line);
  }
  for (int32_t i = 1; i < font->GetGlyphCount(); ++i) EXPECT_LT(font->GetGlyph(i - 1).code, font->GetGlyph(i).code);
  EXPECT_EQ(font->FindGlyph(0x41, 0, 0), -1) << "the range bounds the search";
}

TEST_F(FontLayoutTest, StringsLayOutIntoCells) {
  const struct {
    const char* text;
    std::vector<Cell> cells;
  } cases[] = {
      {"AB", {{2, 0, 0}, {3, 0, 0}}},
      {"\\a", {{20, 109, 1}}},                  // icon 10
      {"\\0\\j", {{0, 109, 1}, {38, 109, 1}}},  // icons 0 and 19
      {"\\k", {{58, 4, 1}, {58, 4, 1}}},        // two characters the list lacks
      {"~A", {{58, 4, 1}, {2, 0, 0}}},          // the substitute, then 'A' as usual
      {"\x88\x9F"
       "A",
       {{6, 0, 1}, {2, 0, 0}}},  // double-byte then single-byte
      {"\x88\xA0"
       "B",
       {{58, 4, 1}, {3, 0, 0}}},  // an unknown double-byte code takes its two bytes
      {"A\x88", {{2, 0, 0}}},     // a lead byte before the terminator ends the text
      {"\\", {{58, 4, 1}}},       // a lone backslash is a character
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(font->LayoutString(c.text), static_cast<int32_t>(c.cells.size()));
    for (size_t g = 0; g < c.cells.size(); ++g) {
      EXPECT_EQ(At(g).x, c.cells[g].x) << g;
      EXPECT_EQ(At(g).line, c.cells[g].line) << g;
      EXPECT_EQ(At(g).full, c.cells[g].full) << g;
    }
  }
}

TEST_F(FontLayoutTest, StripWidthsCountBoxesAndSpacing) {
  const struct {
    const char* text;
    int32_t size, spacing, width;
  } cases[] = {
      {"AB", 0, 2, 20},                                             // 8 + 2 + 8 + 2
      {"AB", 1, 0, 12},                                             // 6 + 6
      {"A\x88\x9F", 0, 0, 24},                                      // half and full width
      {"\\a", 1, -1, 11},                                           // an icon is full width
      {"~", 0, 0, 16},                                              // the substitute is full width
      {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", 0, 4, 512},  // 44 x 12 cut at 512
  };
  int32_t slot = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    font->SetLetterSpacing(c.spacing);
    font->DrawString(c.text, slot, c.size);
    const int32_t entry = font->GetSlotEntry(slot);
    ASSERT_GE(entry, 0);
    EXPECT_EQ(font->GetCacheEntry(entry).width, c.width);
    ++slot;
  }
}

TEST_F(FontLayoutTest, LayoutsStopAtSixtyFiveGlyphs) {
  EXPECT_EQ(font->LayoutString(std::string(64, 'A').c_str()), 64);
  EXPECT_EQ(font->LayoutString(std::string(65, 'A').c_str()), 65);
  EXPECT_EQ(font->LayoutString(std::string(300, 'A').c_str()), 65);
  EXPECT_EQ(font->LayoutString(std::string(140, '\x88').c_str()), 65);
}

TEST_F(FontLayoutTest, TheCacheFindsTextBySizeAndClaimsTheLowestFreeEntry) {
  font->DrawString("AB", 0, 0);
  font->DrawString("AB", 1, 1);  // another size: another entry
  font->DrawString("AB", 2, 0);  // the same line again: the same entry
  EXPECT_EQ(font->GetSlotEntry(0), 0);
  EXPECT_EQ(font->GetSlotEntry(1), 1);
  EXPECT_EQ(font->GetSlotEntry(2), 0);
  EXPECT_TRUE(font->IsCacheDirty());
  font->FlushCache();
  font->ReleaseCacheEntries();

  // Next frame: "B" takes entry 0 (not claimed yet this frame), so "AB"
  // at size 0 is rendered again into entry 2; "AB" at size 1 is found.
  font->DrawString("B", 0, 0);
  font->DrawString("AB", 1, 1);
  font->DrawString("AB", 2, 0);
  EXPECT_EQ(font->GetSlotEntry(0), 0);
  EXPECT_EQ(font->GetSlotEntry(1), 1);
  EXPECT_EQ(font->GetSlotEntry(2), 2);
  EXPECT_STREQ(font->GetCacheEntry(2).text, "AB");
  font->ReleaseCacheEntries();

  // A frame that only finds what is cached renders nothing.
  font->FlushCache();
  font->DrawString("AB", 5, 1);
  EXPECT_EQ(font->GetSlotEntry(5), 1);
  EXPECT_FALSE(font->IsCacheDirty());
}

TEST_F(FontLayoutTest, LongTextsAreCachedAndComparedCut) {
  const std::string head(63, 'A');
  font->DrawString((head + "BBBB").c_str(), 0, 0);
  font->DrawString((head + "C").c_str(), 1, 0);
  font->DrawString(head.c_str(), 2, 0);
  const int32_t entry = font->GetSlotEntry(0);
  EXPECT_EQ(font->GetSlotEntry(1), entry);
  EXPECT_EQ(font->GetSlotEntry(2), entry);
  EXPECT_EQ(std::string(font->GetCacheEntry(entry).text), head);
  EXPECT_EQ(font->GetCacheEntry(entry).width, 63 * 8);
}

TEST_F(FontLayoutTest, AFullFrameLeavesFurtherSlotsWithoutAnEntry) {
  for (int32_t slot = 0; slot < CFontRenderer::kCacheEntries; ++slot) {
    font->DrawString(std::to_string(slot).c_str(), slot, 0);
    EXPECT_EQ(font->GetSlotEntry(slot), slot);
  }
  font->DrawString("new", 3, 0);
  EXPECT_EQ(font->GetSlotEntry(3), -1);
  font->SelectSlot(3);
  font->DrawSlot(0, 0.0f, 0.0f);  // draws nothing, indexes nothing
  font->DrawString("AB", 40, 0);  // a slot outside the table does nothing
  font->DrawString("AB", 4, 2);   // nor does an unknown size
  EXPECT_EQ(font->GetSlotEntry(4), -1);
  font->ReleaseCacheEntries();
  font->DrawString("new", 3, 0);
  EXPECT_EQ(font->GetSlotEntry(3), 0);
}

TEST_F(FontLayoutTest, TheGlyphListIsBoundedByItsSizeItsBytesAndItsGlyphs) {
  // The size given ends the text even without a terminator.
  const std::string cut = "AB\x88";
  font->LoadGlyphListText(reinterpret_cast<const uint8_t*>(cut.data()), 2);
  EXPECT_EQ(font->GetGlyphCount(), 2);
  Load(cut);  // a lead byte without its second byte ends the text
  EXPECT_EQ(font->GetGlyphCount(), 2);

  // Byte 8,000 is the last read.
  std::string wide(7999, ' ');
  Load(wide + "A" + "B");
  EXPECT_EQ(font->FindGlyphCell('A', nullptr), 1);
  EXPECT_EQ(font->FindGlyphCell('B', nullptr), 0);

  // 4,000 glyphs at most, counted before a code listed again is dropped.
  Load(std::string(4000, 'A') + "B");
  EXPECT_EQ(font->FindGlyphCell('B', nullptr), 0);
  Load(std::string(3999, 'A') + "B");
  EXPECT_EQ(font->FindGlyphCell('B', nullptr), 1);
}

TEST(FontUnknownChars, TwoByteCharactersTheListLacksBecomeTheSubstitute) {
  CFontRenderer& font = GetFontRenderer();
  const std::string list = "A\x88\x9F";
  font.LoadGlyphListText(reinterpret_cast<const uint8_t*>(list.data()), list.size());
  EXPECT_EQ(GetUnknownCharPass(), &CFontRenderer::ReplaceUnknownChars);
  const struct {
    std::string in, out;
    int32_t length;
  } cases[] = {
      {"\x88\x9F\x88\xA0Z", "\x88\x9F\x81\x48Z", 5},
      {"Z\xB1\x89\x40", "Z\xB1\x81\x48", 4},        // half-width kana stay
      {"\x89\x40\x89\x40", "\x81\x48\x89\x40", 2},  // only the length given
      {"A\x89", "A\x89", 2},                        // a lead byte without its trail is left
  };
  for (const auto& c : cases) {
    std::string text = c.in;
    CFontRenderer::ReplaceUnknownChars(text.data(), c.length);
    EXPECT_EQ(text, c.out) << c.in;
  }
  SetUnknownCharPass(nullptr);
}

}  // namespace
}  // namespace ui
