/*
 * Answers questions about texture formats from switch tables, without any state. getImageSizes
 * takes a format's rule and factors from sizeEntryOf and does the arithmetic in 64 bits, while
 * getFormatBits gives the channel widths from a separate table. The remaining functions classify
 * formats and name the format that a packed row unpacks into. The tables are independent of one
 * another, so a new format has to be entered in each one that concerns it; where it is left out,
 * the default case answers.
 */
#include "engine/gfx/image/igImageFormats.h"

#include <climits>
#include <cstdint>

namespace Gap::Gfx {

namespace {

// How a format's rows and size follow from the width and height.
enum class SizeRule {
  kNone,
  // bytesPerPixel x width a row, a row per pixel row.
  kPixels,
  // (width + 1) / 2 bytes a row.
  kHalfBytes,
  // rowFactor x (width / 4) a row; sizeFactor x (width / 4) x (height / blockRows).
  kBlocks,
};

// An entry made with the defaults carries kNone, which is how an unlisted format ends in a refusal
// by getImageSizes.
struct SizeEntry {
  SizeRule rule = SizeRule::kNone;
  int components = 0;
  // kPixels: bytes per pixel; kBlocks: bytes per row per block column.
  int rowFactor = 0;
  // kBlocks: bytes per block column and block row.
  int sizeFactor = 0;
  // kBlocks: pixel rows per block row.
  int blockRows = 0;
};

// The bytes go into rowFactor; the two block fields stay zero because kPixels does not read them.
constexpr SizeEntry pixels(int bytesPerPixel, int components) {
  return {SizeRule::kPixels, components, bytesPerPixel, 0, 0};
}
// The component count comes first here but second in pixels(), so the arguments cannot be carried
// over from one to the other in the same order.
constexpr SizeEntry blocks(int components, int rowFactor, int sizeFactor, int blockRows) {
  return {SizeRule::kBlocks, components, rowFactor, sizeFactor, blockRows};
}

// The component count is only handed on to the caller and plays no part in the sizes. It is not a
// count of channels either: Z_16 reports 2 and Z_24 reports 3, although getFormatBits gives both a
// single depth channel.
SizeEntry sizeEntryOf(IG_GFX_TEXTURE_FORMAT format) {
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_L_8:
    case IG_GFX_TEXTURE_FORMAT_A_8:
    case IG_GFX_TEXTURE_FORMAT_Z_8:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2:
    case IG_GFX_TEXTURE_FORMAT_X_8:
      return pixels(1, 1);
    case IG_GFX_TEXTURE_FORMAT_LA_44_8:
      return pixels(1, 2);
    case IG_GFX_TEXTURE_FORMAT_RGB_332_8:
      return pixels(1, 3);
    case IG_GFX_TEXTURE_FORMAT_RGBA_2222_8:
      return pixels(1, 4);
    case IG_GFX_TEXTURE_FORMAT_LA_88_16:
    case IG_GFX_TEXTURE_FORMAT_Z_16:
    case IG_GFX_TEXTURE_FORMAT_V8U8_DX:
    case IG_GFX_TEXTURE_FORMAT_XA_88_16:
      return pixels(2, 2);
    case IG_GFX_TEXTURE_FORMAT_RGBA_5551_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_4444_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_3328_16:
      return pixels(2, 4);
    case IG_GFX_TEXTURE_FORMAT_RGB_565_16:
    case IG_GFX_TEXTURE_FORMAT_L6V5U5_DX:
      return pixels(2, 3);
    case IG_GFX_TEXTURE_FORMAT_R16F:
    case IG_GFX_TEXTURE_FORMAT_B8R8_G8R8_PS3:
      return pixels(2, 1);
    case IG_GFX_TEXTURE_FORMAT_RGB_888_24:
    case IG_GFX_TEXTURE_FORMAT_Z_24:
      return pixels(3, 3);
    case IG_GFX_TEXTURE_FORMAT_RGBA_8888_32:
    case IG_GFX_TEXTURE_FORMAT_Z_32:
    case IG_GFX_TEXTURE_FORMAT_Q8W8V8U8_DX:
    case IG_GFX_TEXTURE_FORMAT_X8L8V8U8_DX:
    case IG_GFX_TEXTURE_FORMAT_TILED_RGBA_8888_32_GAMECUBE:
      return pixels(4, 4);
    case IG_GFX_TEXTURE_FORMAT_V16U16_DX:
    case IG_GFX_TEXTURE_FORMAT_G16R16F:
      return pixels(4, 2);
    case IG_GFX_TEXTURE_FORMAT_R32F:
      return pixels(4, 1);
    case IG_GFX_TEXTURE_FORMAT_G32R32F:
      return pixels(8, 2);
    case IG_GFX_TEXTURE_FORMAT_RGBA_64F:
      return pixels(8, 4);
    case IG_GFX_TEXTURE_FORMAT_RGBA_128F:
      return pixels(16, 4);
    case IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2:
    case IG_GFX_TEXTURE_FORMAT_X_4:
      // Two pixels share a byte, so no whole number of bytes per pixel exists and rowFactor stays
      // unused.
      return {SizeRule::kHalfBytes, 1, 0, 0, 0};
    case IG_GFX_TEXTURE_FORMAT_RGB_DXT1:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT1:
    case IG_GFX_TEXTURE_FORMAT_TILED_DXT1_GAMECUBE:
      // Eight bytes hold a block of 4 x 4 pixels, and a row here means a row of blocks. A 64 x 64
      // image has 16 x 16 blocks: 16 x 8 = 128 bytes a row and 8 x 16 x 16 = 2048 bytes in all.
      return blocks(4, 8, 8, 4);
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT3:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT5:
    case IG_GFX_TEXTURE_FORMAT_DXN:
      // Sixteen bytes a block, twice the DXT1 figure: 64 x 64 pixels give 256 bytes a row and 4096
      // in all.
      return blocks(4, 16, 16, 4);
    case IG_GFX_TEXTURE_FORMAT_RGBA_5553_16:
    case IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE:
      // Unlike the DXT entries, rowFactor covers a single pixel row of the block: 4 pixels x 2
      // bytes = 8, and four such rows make the 32 bytes of sizeFactor. Bytes per row times block
      // rows is therefore not the image size for this entry.
      return blocks(4, 8, 32, 4);
    case IG_GFX_TEXTURE_FORMAT_TILED_RGB_565_16_GAMECUBE:
      return blocks(3, 8, 32, 4);
    case IG_GFX_TEXTURE_FORMAT_TILED_LA_88_16_GAMECUBE:
      return blocks(2, 8, 32, 4);
    case IG_GFX_TEXTURE_FORMAT_TILED_Z_16_GAMECUBE:
      return blocks(1, 8, 32, 4);
    case IG_GFX_TEXTURE_FORMAT_TILED_Z_32_GAMECUBE:
      // Four bytes a pixel: 4 x 4 = 16 for a pixel row of the block, and 16 x 4 rows = 64 for the
      // block.
      return blocks(1, 16, 64, 4);
    case IG_GFX_TEXTURE_FORMAT_TILED_L_8_GAMECUBE:
      // One byte a pixel in block rows eight pixels high: 4 bytes x 8 rows = 32 for each
      // four-pixel column. An 8 x 8 image has two columns and one block row, so 2 x 32 = 64 bytes.
      return blocks(1, 4, 32, 8);
    case IG_GFX_TEXTURE_FORMAT_TILED_LA_44_8_GAMECUBE:
      return blocks(2, 4, 32, 8);
    case IG_GFX_TEXTURE_FORMAT_TILED_Z_8_GAMECUBE:
      return blocks(1, 4, 64, 8);
    default:
      return {};
  }
}

// The arguments are positional and all of one type, so a swapped pair compiles without complaint:
// intensity, index, red, green, blue, alpha, depth.
igImageFormatBits bits(unsigned int intensity, unsigned int index, unsigned int red, unsigned int green,
                       unsigned int blue, unsigned int alpha, unsigned int depth) {
  igImageFormatBits result;
  result.intensity = intensity;
  result.index = index;
  result.red = red;
  result.green = green;
  result.blue = blue;
  result.alpha = alpha;
  result.depth = depth;
  return result;
}

}  // namespace

bool getImageSizes(IG_GFX_TEXTURE_FORMAT format, unsigned int width, unsigned int height, int* imageSize,
                   int* components, int* bytesPerRow) {
  const SizeEntry entry = sizeEntryOf(format);
  int64_t row = 0;
  int64_t size = 0;
  // Sizes come from files: any width and height must give a refusal, not an
  // overflow, so the last product is checked.
  switch (entry.rule) {
    case SizeRule::kNone:
      return false;
    case SizeRule::kPixels:
      // The largest factor is 16, so the row stays below 2 to the power 36 and cannot overflow.
      // Times a 32-bit height it could reach 2 to the power 68, which is why only the second
      // product is checked.
      row = int64_t{entry.rowFactor} * width;
      if (__builtin_mul_overflow(row, int64_t{height}, &size)) return false;
      break;
    case SizeRule::kHalfBytes:
      // The width is widened before 1 is added; in 32 bits the largest width would wrap to 0. An
      // odd pixel takes a whole byte: width 5 gives 6 / 2 = 3 bytes, and width 0 gives 0.
      row = (int64_t{width} + 1) / 2;
      if (__builtin_mul_overflow(row, int64_t{height}, &size)) return false;
      break;
    case SizeRule::kBlocks: {
      // A dimension below one block still counts one block.
      const int64_t blockColumns = width / 4 ? width / 4 : 1;
      // The division relies on blockRows not being zero, which holds because each kBlocks entry
      // sets it to 4 or 8.
      const int64_t blockRows = height / entry.blockRows ? height / entry.blockRows : 1;
      row = entry.rowFactor * blockColumns;
      if (__builtin_mul_overflow(entry.sizeFactor * blockColumns, blockRows, &size)) return false;
      break;
    }
  }
  // The row needs its own test because a height of 0 makes the size 0 however wide the image is:
  // RGBA_128F at width 268435456 has a row of 4294967296 bytes.
  if (size > INT_MAX || row > INT_MAX) return false;
  // Results are written only after the last check, and a caller passes null for any it does not
  // want.
  if (imageSize) *imageSize = static_cast<int>(size);
  if (components) *components = entry.components;
  if (bytesPerRow) *bytesPerRow = static_cast<int>(row);
  return true;
}

igImageFormatBits getFormatBits(IG_GFX_TEXTURE_FORMAT format) {
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_L_8:
    case IG_GFX_TEXTURE_FORMAT_TILED_L_8_GAMECUBE:
      return bits(8, 0, 0, 0, 0, 0, 0);
    case IG_GFX_TEXTURE_FORMAT_A_8:
      return bits(0, 0, 0, 0, 0, 8, 0);
    case IG_GFX_TEXTURE_FORMAT_LA_44_8:
    case IG_GFX_TEXTURE_FORMAT_TILED_LA_44_8_GAMECUBE:
      return bits(4, 0, 0, 0, 0, 4, 0);
    case IG_GFX_TEXTURE_FORMAT_LA_88_16:
    case IG_GFX_TEXTURE_FORMAT_TILED_LA_88_16_GAMECUBE:
      return bits(8, 0, 0, 0, 0, 8, 0);
    case IG_GFX_TEXTURE_FORMAT_RGB_332_8:
      return bits(0, 0, 3, 3, 2, 0, 0);
    case IG_GFX_TEXTURE_FORMAT_RGB_888_24:
      return bits(0, 0, 8, 8, 8, 0, 0);
    case IG_GFX_TEXTURE_FORMAT_RGBA_2222_8:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT3:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT5:
    case IG_GFX_TEXTURE_FORMAT_B8R8_G8R8_PS3:
      // For DXT3 and DXT5 the split is nominal, since a block does not store 2 bits per channel.
      // The sum is what counts: 16 bytes x 8 / 16 pixels = 8 bits a pixel.
      return bits(0, 0, 2, 2, 2, 2, 0);
    case IG_GFX_TEXTURE_FORMAT_RGBA_8888_32:
    case IG_GFX_TEXTURE_FORMAT_Q8W8V8U8_DX:
    case IG_GFX_TEXTURE_FORMAT_X8L8V8U8_DX:
    case IG_GFX_TEXTURE_FORMAT_TILED_RGBA_8888_32_GAMECUBE:
      return bits(0, 0, 8, 8, 8, 8, 0);
    case IG_GFX_TEXTURE_FORMAT_RGBA_5551_16:
      return bits(0, 0, 5, 5, 5, 1, 0);
    case IG_GFX_TEXTURE_FORMAT_RGBA_4444_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_5553_16:
    case IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE:
      // Both 5553 formats share the 4444 split; the sum of 16 bits matches their 2 bytes a pixel.
      return bits(0, 0, 4, 4, 4, 4, 0);
    case IG_GFX_TEXTURE_FORMAT_RGB_565_16:
    case IG_GFX_TEXTURE_FORMAT_TILED_RGB_565_16_GAMECUBE:
      return bits(0, 0, 5, 6, 5, 0, 0);
    case IG_GFX_TEXTURE_FORMAT_RGBA_3328_16:
      return bits(0, 0, 3, 3, 2, 8, 0);
    case IG_GFX_TEXTURE_FORMAT_RGB_DXT1:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT1:
    case IG_GFX_TEXTURE_FORMAT_TILED_DXT1_GAMECUBE:
      // Nominal again: 8 bytes x 8 / 16 pixels = 4 bits a pixel, spread as one bit a channel.
      return bits(0, 0, 1, 1, 1, 1, 0);
    case IG_GFX_TEXTURE_FORMAT_Z_8:
    case IG_GFX_TEXTURE_FORMAT_TILED_Z_8_GAMECUBE:
      return bits(0, 0, 0, 0, 0, 0, 8);
    case IG_GFX_TEXTURE_FORMAT_Z_16:
    case IG_GFX_TEXTURE_FORMAT_TILED_Z_16_GAMECUBE:
      return bits(0, 0, 0, 0, 0, 0, 16);
    case IG_GFX_TEXTURE_FORMAT_Z_24:
      return bits(0, 0, 0, 0, 0, 0, 24);
    case IG_GFX_TEXTURE_FORMAT_Z_32:
    case IG_GFX_TEXTURE_FORMAT_TILED_Z_32_GAMECUBE:
      return bits(0, 0, 0, 0, 0, 0, 32);
    case IG_GFX_TEXTURE_FORMAT_V8U8_DX:
      return bits(0, 0, 8, 8, 0, 0, 0);
    case IG_GFX_TEXTURE_FORMAT_V16U16_DX:
    case IG_GFX_TEXTURE_FORMAT_G16R16F:
      return bits(0, 0, 16, 16, 0, 0, 0);
    case IG_GFX_TEXTURE_FORMAT_L6V5U5_DX:
      // The six bits beside the two 5-bit channels are counted as alpha, which brings the sum to
      // 16.
      return bits(0, 0, 5, 5, 0, 6, 0);
    case IG_GFX_TEXTURE_FORMAT_R16F:
      return bits(0, 0, 16, 0, 0, 0, 0);
    case IG_GFX_TEXTURE_FORMAT_R32F:
      return bits(0, 0, 32, 0, 0, 0, 0);
    case IG_GFX_TEXTURE_FORMAT_G32R32F:
      return bits(0, 0, 32, 32, 0, 0, 0);
    case IG_GFX_TEXTURE_FORMAT_RGBA_64F:
      return bits(0, 0, 16, 16, 16, 16, 0);
    case IG_GFX_TEXTURE_FORMAT_RGBA_128F:
      return bits(0, 0, 32, 32, 32, 32, 0);
    case IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP:
    case IG_GFX_TEXTURE_FORMAT_X_8:
      return bits(0, 8, 0, 0, 0, 0, 0);
    case IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP:
    case IG_GFX_TEXTURE_FORMAT_X_4:
      return bits(0, 4, 0, 0, 0, 0, 0);
    case IG_GFX_TEXTURE_FORMAT_XA_88_16:
      return bits(0, 8, 0, 0, 0, 8, 0);
    case IG_GFX_TEXTURE_FORMAT_DXN:
      // Only two channels are present, so the 8 bits a pixel of a 16-byte block are split between
      // red and green.
      return bits(0, 0, 4, 4, 0, 0, 0);
    default:
      return {};
  }
}

// igImage::load uses this to choose a format when the native loader left the image's format
// negative.
IG_GFX_TEXTURE_FORMAT formatFromComponents(int components) {
  switch (components) {
    case 1:
      return IG_GFX_TEXTURE_FORMAT_L_8;
    case 2:
      return IG_GFX_TEXTURE_FORMAT_LA_88_16;
    case 3:
      return IG_GFX_TEXTURE_FORMAT_RGB_888_24;
    case 4:
      return IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
    default:
      return IG_GFX_TEXTURE_FORMAT_INVALID;
  }
}

bool formatHasClut(IG_GFX_TEXTURE_FORMAT format) {
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2:
    case IG_GFX_TEXTURE_FORMAT_X_8:
    case IG_GFX_TEXTURE_FORMAT_X_4:
    // Half of its 16 bits are the palette index and the other half alpha, so it belongs here
    // although a pixel is more than an index.
    case IG_GFX_TEXTURE_FORMAT_XA_88_16:
      return true;
    default:
      return false;
  }
}

// True does not promise a base format: the DXT formats are listed here, yet getBaseFormat gives
// INVALID for them, so a caller has to check that result before unpacking. X_8 is absent because
// its indices already fill a byte each.
bool formatNeedsRowConversion(IG_GFX_TEXTURE_FORMAT format) {
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_LA_44_8:
    case IG_GFX_TEXTURE_FORMAT_RGB_332_8:
    case IG_GFX_TEXTURE_FORMAT_RGBA_2222_8:
    case IG_GFX_TEXTURE_FORMAT_RGBA_5551_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_4444_16:
    case IG_GFX_TEXTURE_FORMAT_RGB_565_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_3328_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_5553_16:
    case IG_GFX_TEXTURE_FORMAT_RGB_DXT1:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT1:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT3:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT5:
    case IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_TILED_RGB_565_16_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_TILED_LA_44_8_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_TILED_DXT1_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_TILED_RGBA_8888_32_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP:
    case IG_GFX_TEXTURE_FORMAT_DXN:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2:
    case IG_GFX_TEXTURE_FORMAT_B8R8_G8R8_PS3:
    case IG_GFX_TEXTURE_FORMAT_X_4:
      return true;
    default:
      return false;
  }
}

bool formatIsCompressed(IG_GFX_TEXTURE_FORMAT format) {
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_RGB_DXT1:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT1:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT3:
    case IG_GFX_TEXTURE_FORMAT_RGBA_DXT5:
    case IG_GFX_TEXTURE_FORMAT_TILED_DXT1_GAMECUBE:
    case IG_GFX_TEXTURE_FORMAT_DXN:
    // UNINTERPRETED has no size rule, so a true answer here does not mean that getImageSizes will
    // succeed.
    case IG_GFX_TEXTURE_FORMAT_UNINTERPRETED:
      return true;
    default:
      return false;
  }
}

IG_GFX_TEXTURE_FORMAT getBaseFormat(IG_GFX_TEXTURE_FORMAT format) {
  switch (format) {
    case IG_GFX_TEXTURE_FORMAT_LA_44_8:
      return IG_GFX_TEXTURE_FORMAT_LA_88_16;
    case IG_GFX_TEXTURE_FORMAT_RGB_332_8:
    case IG_GFX_TEXTURE_FORMAT_RGB_565_16:
      // Unpacking widens the row: four RGB_565_16 pixels take 8 bytes, and 12 as RGB_888_24.
      return IG_GFX_TEXTURE_FORMAT_RGB_888_24;
    case IG_GFX_TEXTURE_FORMAT_RGBA_2222_8:
    case IG_GFX_TEXTURE_FORMAT_RGBA_5551_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_4444_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_3328_16:
    case IG_GFX_TEXTURE_FORMAT_RGBA_5553_16:
      return IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
    case IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2:
    case IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2:
    case IG_GFX_TEXTURE_FORMAT_X_4:
      // Indices stay indices and only become a byte each: an X_4 row of 5 pixels grows from 3
      // bytes to 5. The palette is still needed afterwards.
      return IG_GFX_TEXTURE_FORMAT_X_8;
    default:
      // A packed format with a base needs an entry both above and in formatNeedsRowConversion.
      // Listed only there, it gives INVALID here; listed only above, it has a base but is never
      // reported as needing conversion.
      return formatNeedsRowConversion(format) ? IG_GFX_TEXTURE_FORMAT_INVALID : format;
  }
}

}  // namespace Gap::Gfx
