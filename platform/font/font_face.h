// A scalable font rasterised through FreeType: the one rasteriser behind the
// disc's glyph textures and the message dialog's text. Rendering is
// deterministic for a given font file, code point and size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::font {

// The Japanese font the disc's glyphs and the dialog text are drawn from.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf";

// One rendered character: 8-bit coverage (0 empty, 255 covered), rows top
// down, `width` x `height` pixels. The box is the character's advance wide
// and the pixel size high; the pen starts at (0, baseline), the baseline
// being the row under the ascent, so every character of one size shares
// it. Ink outside the box is cut.
struct GlyphBox {
  int width = 0;
  int height = 0;
  int baseline = 0;
  std::vector<uint8_t> coverage;

  uint8_t at(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x]; }
};

class FontFace {
 public:
  FontFace() = default;
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  // Opens the font file; false with a message when FreeType cannot read it.
  // An opened face is closed first.
  bool open(const std::string& path, std::string& message);
  bool isOpen() const { return _face != nullptr; }

  // Whether the font has a glyph for the code point.
  bool hasGlyph(uint32_t codePoint) const;

  // Renders the code point at `pixelSize` (1 to 256) pixels an em; false,
  // `box` emptied, without an open face, for a size out of range, or when
  // the font has no glyph for it.
  bool render(uint32_t codePoint, int pixelSize, GlyphBox& box) const;

 private:
  void close();

  void* _library = nullptr;  // FT_Library
  void* _face = nullptr;     // FT_Face
};

}  // namespace platform::font
