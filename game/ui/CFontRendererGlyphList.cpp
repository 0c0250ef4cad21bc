// The glyph list: file 11 read as text that draws the glyph textures line
// by line, each character at the half-cell where it stands, parsed into a
// list sorted by code for binary search.
#include <algorithm>
#include <vector>

#include "game/app/files/CKruFile.h"
#include "game/ui/CFontRenderer.h"

namespace ui {
namespace {

// Builds the code-to-cell list that layout looks characters up in. LoadGlyphList is polled until
// the file has arrived and hands the bytes to LoadGlyphListText, where a character's place in the
// text becomes its cell. Sorting by code puts the single-byte glyphs first, so singleByteCount_ is
// also the index of the first two-byte glyph, and FindGlyphCell searches just one of the two
// ranges.
bool IsSingleByteGlyph(uint8_t byte) { return (byte >= 0x21 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF); }

}  // namespace

int32_t CFontRenderer::LoadGlyphList() {
  File::CKruFile* loader = File::CKruFile::GetInstance();
  switch (glyphListState_) {
    case 0:
      glyphCount_ = 0;
      singleByteCount_ = 0;
      glyphTextLength_ = 0;
      // A refused request leaves the state at 0, so the next call tries again.
      if (loader->Request(0, kGlyphListFile) == 0) glyphListState_ = 1;
      return 0;
    case 1:
      if (!loader->IsDone()) return 0;
      if (loader->IsLoadOk() && loader->GetData() != nullptr && loader->GetSize() > 0) {
        LoadGlyphListText(static_cast<const uint8_t*>(loader->GetData()), static_cast<size_t>(loader->GetSize()));
      } else {
        std::fprintf(stderr, "font: glyph list (file %d) missing\n", static_cast<int>(kGlyphListFile));
      }
      loader->FreeBuffer();
      // Reached after a failed load too, so start-up goes on with an empty list.
      glyphListState_ = 4;
      return 1;
    default:
      return 1;
  }
}

void CFontRenderer::LoadGlyphListText(const uint8_t* text, size_t size) {
  const size_t length = std::min(size, static_cast<size_t>(kMaxGlyphListBytes));
  glyphCount_ = 0;
  singleByteCount_ = 0;
  int32_t x = 0;
  int32_t line = 0;
  bool haveSpace = false;
  bool haveWideSpace = false;
  // Records the current x and line, so it has to run before x advances.
  auto add = [&](uint16_t code) {
    glyphs_[glyphCount_++] = {code, static_cast<uint8_t>(x), static_cast<uint8_t>(line)};
  };
  size_t p = 0;
  while (p < length && glyphCount_ < static_cast<uint32_t>(kMaxGlyphs)) {
    const uint8_t b = text[p];
    if (b == 0) break;
    const uint8_t c = p + 1 < length ? text[p + 1] : 0;
    if ((b == '\r' && c == '\n') || (b == '\n' && c == '\r')) {
      ++line;
      x = 0;
      p += 2;
    } else if (b == 0x20) {
      // Spaces mostly serve as padding: the first one gets an entry, and later ones only move x,
      // so they do not use up the 4,000 places.
      if (!haveSpace) add(0x20);
      haveSpace = true;
      x += 1;
      p += 1;
    } else if (IsSingleByteGlyph(b)) {
      add(b);
      x += 1;
      p += 1;
    } else {
      // A lead byte without its second byte ends the text.
      if (c == 0) break;
      const uint16_t code = static_cast<uint16_t>(b << 8 | c);
      if (code == 0x8140) {
        if (!haveWideSpace) add(code);
        haveWideSpace = true;
      } else {
        add(code);
      }
      // A two-byte character covers two half-cells: a single-byte, a two-byte and another
      // single-byte glyph at the start of a line get x = 0, 1 and 3.
      x += 2;
      p += 2;
    }
  }
  glyphTextLength_ = static_cast<uint32_t>(p);

  // Sort by code, keeping the first cell of a code listed more than once:
  // the key puts the parse order below the code.
  std::vector<uint32_t> keys(glyphCount_);
  // Twelve bits hold any index below 4,096, enough for 4,000 glyphs. Code 0x41 parsed as number 5
  // gives key 0x41005.
  for (uint32_t i = 0; i < glyphCount_; ++i) keys[i] = static_cast<uint32_t>(glyphs_[i].code) << 12 | i;
  std::sort(keys.begin(), keys.end());
  // The entries are copied first because the loop below writes the sorted list over glyphs_.
  std::vector<GlyphEntry> parsed(glyphs_, glyphs_ + glyphCount_);
  uint32_t count = 0;
  for (uint32_t i = 0; i < keys.size(); ++i) {
    const GlyphEntry& entry = parsed[keys[i] & 0xFFF];
    if (count > 0 && glyphs_[count - 1].code == entry.code) continue;
    glyphs_[count++] = entry;
    if (entry.code < 0x100) ++singleByteCount_;
  }
  glyphCount_ = count;
  SetUnknownCharPass(&CFontRenderer::ReplaceUnknownChars);
}

int32_t CFontRenderer::FindGlyph(uint16_t code, int32_t first, int32_t last) const {
  first = std::max(first, 0);
  // Clamping keeps the search inside the list; when it is empty, last becomes -1 and the loop
  // never runs.
  last = std::min(last, static_cast<int32_t>(glyphCount_) - 1);
  while (first <= last) {
    const int32_t middle = first + (last - first) / 2;
    const uint16_t found = glyphs_[middle].code;
    if (found == code) return middle;
    if (found < code) {
      first = middle + 1;
    } else {
      last = middle - 1;
    }
  }
  return -1;
}

int32_t CFontRenderer::FindGlyphCell(uint16_t code, GlyphCell* cell) const {
  const bool single = code <= 0xFF;
  const int32_t index =
      single ? FindGlyph(code, 0, static_cast<int32_t>(singleByteCount_) - 1)
             : FindGlyph(code, static_cast<int32_t>(singleByteCount_), static_cast<int32_t>(glyphCount_) - 1);
  if (index < 0) return 0;
  if (cell) *cell = {glyphs_[index].x, glyphs_[index].line};
  return single ? 1 : 2;
}

}  // namespace ui
