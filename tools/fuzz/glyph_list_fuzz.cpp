// libFuzzer harness of the font renderer's glyph list: each input is parsed
// as a glyph list, then laid out, rendered into the cache (widths only: no
// glyph pictures) and passed through the unknown-character rewrite as game
// text. The list must stay sorted, unique and within 4,000 glyphs; layouts
// within 65 glyphs and strips within 512 pixels; nothing may be read past
// the input or its terminator.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/ui/CFontRenderer.h"
#include "tools/discgen/KruGlyphFont.h"
#include "tools/discgen/KruTextTables.h"
#include "tools/fuzz/seedFile.h"

namespace {

int writeSeeds(const char* folder) {
  std::string icons = "\r\n";
  for (int line = 1; line < 109; ++line) icons += "\r\n";
  std::vector<std::string> lists = {
      std::string(" !AB\x81\x40\x88\x9F\r\nA\x81\x40"
                  "C\n\r\x82\xA0"),                       // spaces, a repeat, both line breaks
      "0123456789abc\\a\\k\xB1\xB2\r\n\x81\x48\x88\xA0",  // escapes, half-width kana
      std::string("ABC\0DEF", 7),                         // the terminator
      "\x88",                                             // a cut lead byte
      " \x81\x40" + icons + "\x81\x9F\x81\xA0",           // the icon line
  };
  // The disc's own glyph list, as the generator lays it out (the characters
  // of data/'s texts aside).
  std::string tableG, tableU, message;
  koru2::discgen::GlyphListLayout layout;
  if (!koru2::discgen::WriteGameTextTables(tableG, tableU, message) ||
      !koru2::discgen::LayOutGlyphList(koru2::discgen::GlyphListCodes(tableG, tableU, {}), layout, message)) {
    std::fprintf(stderr, "glyph_list_fuzz: %s\n", message.c_str());
    return 1;
  }
  lists.push_back(layout.text);
  return fuzzseed::writeFiles("glyph_list_fuzz", folder,
                              fuzzseed::numbered(
                                  lists, [](const std::string& list) { return list; }, ".txt"));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("GLYPH_LIST_FUZZ_WRITE_SEEDS")) std::exit(writeSeeds(folder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  ui::CFontRenderer& font = ui::GetFontRenderer();
  // Exactly the input's bytes, so that a read past them is caught.
  const std::vector<uint8_t> list(data, data + size);
  font.LoadGlyphListText(list.data(), list.size());
  const int32_t count = font.GetGlyphCount();
  if (count < 0 || count > ui::CFontRenderer::kMaxGlyphs) std::abort();
  if (font.GetSingleByteGlyphCount() > count) std::abort();
  for (int32_t i = 1; i < count; ++i) {
    if (font.GetGlyph(i - 1).code >= font.GetGlyph(i).code) std::abort();
  }

  // The same bytes as game text, ending at the input's end.
  std::vector<char> text(data, data + size);
  text.push_back(0);
  if (font.LayoutString(text.data()) > ui::CFontRenderer::kMaxLayoutGlyphs) std::abort();
  font.ReleaseCacheEntries();
  for (int32_t glyphSize = 0; glyphSize < ui::CFontRenderer::kSizes; ++glyphSize) {
    font.SetLetterSpacing(glyphSize == 0 ? 3 : -2);
    font.DrawString(text.data(), glyphSize, glyphSize);
    const int32_t entry = font.GetSlotEntry(glyphSize);
    if (entry < 0) std::abort();
    const int32_t width = font.GetCacheEntry(entry).width;
    if (width < 0 || width > ui::CFontRenderer::kCacheSide) std::abort();
  }
  ui::CFontRenderer::ReplaceUnknownChars(text.data(), static_cast<int32_t>(size));
  return 0;
}
