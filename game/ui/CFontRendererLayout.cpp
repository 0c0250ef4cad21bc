// Layout of one string against the glyph list: each character's cell and
// width, icons for the backslash escapes, the substitute for the rest.
#include <cstring>

#include "game/app/GameTextChars.h"
#include "game/ui/CFontRenderer.h"

namespace ui {
namespace {

// The icon an escape character names (0 to 19), -1 for none.
int32_t IconIndex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'j') return c - 'a' + 10;
  return -1;
}

}  // namespace

int32_t CFontRenderer::LayoutString(const char* text) {
  const size_t length = std::strlen(text);
  size_t p = 0;
  int32_t n = 0;
  while (p < length && n < kMaxLayoutGlyphs) {
    const uint8_t b = static_cast<uint8_t>(text[p]);
    int32_t x = kSubstituteX;
    int32_t line = kSubstituteLine;
    bool full = true;
    const int32_t icon = b == '\\' ? IconIndex(text[p + 1]) : -1;
    if (icon >= 0) {
      x = 2 * icon;
      line = kIconLine;
      p += 2;
    } else if (IsSingleByteChar(b)) {
      GlyphCell cell;
      if (FindGlyphCell(b, &cell) != 0) {
        x = cell.x;
        line = cell.line;
        full = false;
      }
      p += 1;
    } else {
      // A lead byte right before the terminator ends the text.
      if (p + 1 >= length) break;
      GlyphCell cell;
      const uint16_t code = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[p + 1]));
      if (FindGlyphCell(code, &cell) != 0) {
        x = cell.x;
        line = cell.line;
      }
      p += 2;
    }
    layoutX_[n] = static_cast<uint8_t>(x);
    layoutLine_[n] = static_cast<uint8_t>(line);
    layoutFull_[n] = full ? 1 : 0;
    ++n;
  }
  return n;
}

void CFontRenderer::ReplaceUnknownChars(char* text, int32_t length) {
  const CFontRenderer& font = GetFontRenderer();
  int32_t p = 0;
  while (p < length) {
    const uint8_t b = static_cast<uint8_t>(text[p]);
    if (b == 0) return;
    if (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) {
      ++p;
      continue;
    }
    if (p + 1 >= length || text[p + 1] == '\0') return;
    const uint16_t code = static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[p + 1]));
    if (font.FindGlyphCell(code, nullptr) == 0) {
      text[p] = '\x81';
      text[p + 1] = '\x48';
    }
    p += 2;
  }
}

}  // namespace ui
