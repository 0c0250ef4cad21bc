/*
 * Two switches translate between PNG colour types and pixel formats, one for each direction, and
 * share no state. In reading, the colour type alone fixes the row format, while the significant
 * bits may pick a narrower image format. Writing accepts fewer formats: RGB_565_16, which reading
 * can choose, is refused there.
 */
#include "engine/gfx/image/igPngFormats.h"

namespace Gap::Gfx {

namespace {

// Null `bits` match nothing, so a file without the chunk keeps its row format.
bool pngHasSignificantBits(const png_color_8* bits, int red, int green, int blue, int alpha) {
  return bits && bits->red == red && bits->green == green && bits->blue == blue && bits->alpha == alpha;
}

}  // namespace

bool igPngReadFormats(int colorType, int bitDepth, const png_color_8* significantBits,
                      IG_GFX_TEXTURE_FORMAT& imageFormat, IG_GFX_TEXTURE_FORMAT& rowFormat) {
  // Set before any test, so that every refusal below leaves both outputs INVALID.
  imageFormat = rowFormat = IG_GFX_TEXTURE_FORMAT_INVALID;
  if (bitDepth != 8) return false;
  const png_color_8* bits = significantBits;
  switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
      imageFormat = rowFormat = IG_GFX_TEXTURE_FORMAT_L_8;
      return true;
    case PNG_COLOR_TYPE_RGB:
      rowFormat = IG_GFX_TEXTURE_FORMAT_RGB_888_24;
      // Counts of 5, 6, 5 with alpha 0 select a 16-bit image from 24-bit rows; an unlisted set
      // such as 5, 5, 5 keeps all 24 bits.
      imageFormat = pngHasSignificantBits(bits, 3, 3, 2, 0)   ? IG_GFX_TEXTURE_FORMAT_RGB_332_8
                    : pngHasSignificantBits(bits, 5, 6, 5, 0) ? IG_GFX_TEXTURE_FORMAT_RGB_565_16
                                                              : rowFormat;
      return true;
    case PNG_COLOR_TYPE_PALETTE:
      imageFormat = rowFormat = IG_GFX_TEXTURE_FORMAT_X_8;
      return true;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      rowFormat = IG_GFX_TEXTURE_FORMAT_LA_88_16;
      // Grey images have their count in `gray`, so the helper, which compares red, green and blue,
      // does not fit here.
      imageFormat = bits && bits->gray == 4 && bits->alpha == 4 ? IG_GFX_TEXTURE_FORMAT_LA_44_8 : rowFormat;
      return true;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      rowFormat = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
      imageFormat = pngHasSignificantBits(bits, 5, 5, 5, 1)   ? IG_GFX_TEXTURE_FORMAT_RGBA_5551_16
                    : pngHasSignificantBits(bits, 2, 2, 2, 2) ? IG_GFX_TEXTURE_FORMAT_RGBA_2222_8
                    : pngHasSignificantBits(bits, 4, 4, 4, 4) ? IG_GFX_TEXTURE_FORMAT_RGBA_4444_16
                                                              : rowFormat;
      return true;
    default:
      return false;
  }
}

bool igPngWriteFormat(IG_GFX_TEXTURE_FORMAT format, int& colorType, int& bitDepth) {
  // Stays 8 even when the format is refused, whereas `colorType` is then left untouched.
  bitDepth = 8;
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_L_8:
      colorType = PNG_COLOR_TYPE_GRAY;
      return true;
    case IG_GFX_TEXTURE_FORMAT_LA_88_16:
      colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
      return true;
    case IG_GFX_TEXTURE_FORMAT_RGB_888_24:
      colorType = PNG_COLOR_TYPE_RGB;
      return true;
    case IG_GFX_TEXTURE_FORMAT_RGBA_8888_32:
      colorType = PNG_COLOR_TYPE_RGB_ALPHA;
      return true;
    case IG_GFX_TEXTURE_FORMAT_X_8:
      colorType = PNG_COLOR_TYPE_PALETTE;
      return true;
    case IG_GFX_TEXTURE_FORMAT_X_4:
      colorType = PNG_COLOR_TYPE_PALETTE;
      bitDepth = 4;
      return true;
    default:
      return false;
  }
}

}  // namespace Gap::Gfx
