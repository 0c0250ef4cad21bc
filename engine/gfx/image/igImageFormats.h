// The per-format tables from which every image size and bit count is
// derived: sizes, channel bits, palette use, packed rows, block compression
// and the 8-bit-per-component format a packed row unpacks into.
#pragma once

#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

// Bits per channel of one pixel; their sum is the format's bits per pixel.
struct igImageFormatBits {
  unsigned int intensity = 0;
  unsigned int index = 0;
  unsigned int red = 0;
  unsigned int green = 0;
  unsigned int blue = 0;
  unsigned int alpha = 0;
  unsigned int depth = 0;

  unsigned int total() const { return intensity + index + red + green + blue + alpha + depth; }
};

// Gives the image size in bytes, the components per pixel and the bytes per
// row of a width x height image of the format. False, and nothing given, for
// a format without a size rule (INVALID, HAS_CLUT_MASK, RGBA_1010102_32,
// X_16, X_32, DDS, UNINTERPRETED and codes outside the table) and for sizes
// that do not fit an int. Block formats count at least one block each way.
bool getImageSizes(IG_GFX_TEXTURE_FORMAT format, unsigned int width, unsigned int height, int* imageSize,
                   int* components, int* bytesPerRow);

// The seven bit counts of the format; all zero for a format not in the table.
igImageFormatBits getFormatBits(IG_GFX_TEXTURE_FORMAT format);

// 1 gives L_8, 2 LA_88_16, 3 RGB_888_24, 4 RGBA_8888_32, anything else INVALID.
IG_GFX_TEXTURE_FORMAT formatFromComponents(int components);

// True for the formats whose pixels are palette indices.
bool formatHasClut(IG_GFX_TEXTURE_FORMAT format);

// True for the formats whose rows are unpacked into their base format before
// they are worked on, and packed again afterwards.
bool formatNeedsRowConversion(IG_GFX_TEXTURE_FORMAT format);

// True for the block-compressed formats (and UNINTERPRETED).
bool formatIsCompressed(IG_GFX_TEXTURE_FORMAT format);

// The 8-bit-per-component format a row of the format unpacks into; INVALID
// for a packed format without one; the format itself for the others.
IG_GFX_TEXTURE_FORMAT getBaseFormat(IG_GFX_TEXTURE_FORMAT format);

}  // namespace Gap::Gfx
