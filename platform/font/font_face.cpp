/*
 * Turns single code points into coverage boxes through FreeType. Each object owns a library and
 * the one face made from it, and both lookups answer false until open() has succeeded. Rendering
 * sets the size and fills the glyph slot of that one face, so even const render() calls change
 * shared FreeType state.
 */
#include "platform/font/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace platform::font {
namespace {

constexpr int kMaxPixelSize = 256;

FT_Library asLibrary(void* library) { return static_cast<FT_Library>(library); }
FT_Face asFace(void* face) { return static_cast<FT_Face>(face); }

}  // namespace

FontFace::~FontFace() { close(); }

void FontFace::close() {
  // The face goes first: FT_Done_FreeType destroys the library's remaining faces too, so the
  // reverse order would free it twice.
  if (_face) FT_Done_Face(asFace(_face));
  if (_library) FT_Done_FreeType(asLibrary(_library));
  _face = nullptr;
  _library = nullptr;
}

bool FontFace::open(const std::string& path, std::string& message) {
  close();
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    message = "FreeType does not start";
    return false;
  }
  _library = library;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face) ||
      face->ascender - face->descender <= 0) {
    // Not in _face yet, so close() below releases only the library.
    if (face) FT_Done_Face(face);
    close();
    message = "cannot read the font " + path;
    return false;
  }
  _face = face;
  return true;
}

bool FontFace::hasGlyph(uint32_t codePoint) const { return _face && FT_Get_Char_Index(asFace(_face), codePoint) != 0; }

bool FontFace::render(uint32_t codePoint, int pixelSize, GlyphBox& box) const {
  box = GlyphBox{};
  if (!_face || pixelSize < 1 || pixelSize > kMaxPixelSize) return false;
  FT_Face face = asFace(_face);
  const FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (index == 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
      FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
    return false;
  const FT_GlyphSlot slot = face->glyph;
  // The em is split between ascent and descent as the font's design splits
  // them, so ascent plus descent is exactly the pixel size.
  const int span = face->ascender - face->descender;
  box.height = pixelSize;
  // Rounded to nearest: ascender 880 and descender -120 at 20 pixels give (17600 + 500) / 1000 =
  // 18.
  box.baseline = (pixelSize * face->ascender + span / 2) / span;
  // The advance is in 1/64 pixel: 650 gives 682 >> 6 = 10. A zero advance still gets one column.
  box.width = std::max(1, static_cast<int>((slot->advance.x + 32) >> 6));
  box.coverage.assign(static_cast<size_t>(box.width) * box.height, 0);
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return true;  // nothing to draw (a space)
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    // bitmap_top counts up from the baseline: baseline 18 and top 15 put row 0 at y = 3.
    const int y = box.baseline - slot->bitmap_top + static_cast<int>(row);
    if (y < 0 || y >= box.height) continue;
    const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      const int x = slot->bitmap_left + static_cast<int>(column);
      if (x < 0 || x >= box.width) continue;
      box.coverage[static_cast<size_t>(y) * box.width + x] = source[column];
    }
  }
  return true;
}

}  // namespace platform::font
