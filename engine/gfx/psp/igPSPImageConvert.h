// The platform's conversion class: the row functions that pack and unpack
// 4-bit index rows, and those that convert rows between the format pairs
// the platform converts row by row. Written to files as an igImageConvert.
#pragma once

#include "engine/gfx/image/igImageConvert.h"

namespace Gap::Gfx {

class igPSPImageConvert : public igImageConvert {
  IG_DECLARE_META(igPSPImageConvert)

 public:
  // For X_4: unpackIndex4To8 when unpacking, packIndex8To4 when packing;
  // null for every other format.
  igImageRowFunction getRowConverter(IG_GFX_IMAGE_ORDER order, IG_GFX_TEXTURE_FORMAT format, bool unpack) override;
  // L_8 and A_8 into each other, X_8 into TILED_X_8_PSP: copyRow;
  // LA_88_16 into LA_44_8: packLuminanceAlpha88To44; RGB_888_24 into
  // RGBA_8888_32: expandRgb888ToRgba8888; X_8 into X_4: packIndex8To4;
  // X_4 into TILED_X_4_PSP: copyRowHalf; X_4 into X_8: unpackIndex4To8;
  // null for every other pair.
  igImageRowFunction getPixelConverter(IG_GFX_IMAGE_ORDER order, IG_GFX_TEXTURE_FORMAT fromFormat,
                                       IG_GFX_TEXTURE_FORMAT toFormat, unsigned int width,
                                       unsigned int height) override;

  // Each 16-bit luminance-alpha pixel v (luminance in its low byte) becomes
  // the byte ((v >> 12) << 4) | ((v >> 4) & 0xF): the top four bits of alpha
  // above the top four bits of luminance.
  static void packLuminanceAlpha88To44(unsigned char* destination, const unsigned char* source, int count, int flag);
  // Each 3-byte pixel r, g, b becomes the bytes r, g, b, 255. Works from the
  // row's end, so it may run in place.
  static void expandRgb888ToRgba8888(unsigned char* destination, const unsigned char* source, int count, int flag);
};

}  // namespace Gap::Gfx
