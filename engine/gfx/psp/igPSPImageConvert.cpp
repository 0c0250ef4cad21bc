/*
 * Chooses row functions for the format pairs the console handles and supplies two of them itself.
 * getRowConverter and getPixelConverter only return a function pointer, so the caller runs it row
 * by row, and null means that this class has no row function for the request. The order and size
 * arguments play no part in the choice.
 */
#include "engine/gfx/psp/igPSPImageConvert.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"

namespace Gap::Gfx {

namespace {

// Written to files as the neutral class.
void setupPSPImageConvertClass() { igPSPImageConvert::_Meta->_writeProxy = &igImageConvert::getClassMeta; }

}  // namespace

IG_DEFINE_META(igPSPImageConvert, igImageConvert, .fieldSetup = &setupPSPImageConvertClass,
               .libraryGuard = &igGfxLibraryGuard)

igImageRowFunction igPSPImageConvert::getRowConverter(IG_GFX_IMAGE_ORDER, IG_GFX_TEXTURE_FORMAT format, bool unpack) {
  // Only the 4-bit index format needs its rows packed or unpacked.
  if (format != IG_GFX_TEXTURE_FORMAT_X_4) return nullptr;
  return unpack ? &unpackIndex4To8 : &packIndex8To4;
}

igImageRowFunction igPSPImageConvert::getPixelConverter(IG_GFX_IMAGE_ORDER, IG_GFX_TEXTURE_FORMAT fromFormat,
                                                        IG_GFX_TEXTURE_FORMAT toFormat, unsigned int, unsigned int) {
  switch (fromFormat) {
    case IG_GFX_TEXTURE_FORMAT_L_8:
      return toFormat == IG_GFX_TEXTURE_FORMAT_A_8 ? &copyRow : nullptr;
    case IG_GFX_TEXTURE_FORMAT_A_8:
      return toFormat == IG_GFX_TEXTURE_FORMAT_L_8 ? &copyRow : nullptr;
    case IG_GFX_TEXTURE_FORMAT_LA_88_16:
      return toFormat == IG_GFX_TEXTURE_FORMAT_LA_44_8 ? &packLuminanceAlpha88To44 : nullptr;
    case IG_GFX_TEXTURE_FORMAT_RGB_888_24:
      return toFormat == IG_GFX_TEXTURE_FORMAT_RGBA_8888_32 ? &expandRgb888ToRgba8888 : nullptr;
    case IG_GFX_TEXTURE_FORMAT_X_8:
      if (toFormat == IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP) return &copyRow;
      return toFormat == IG_GFX_TEXTURE_FORMAT_X_4 ? &packIndex8To4 : nullptr;
    case IG_GFX_TEXTURE_FORMAT_X_4:
      // X_4 and X_8 rows differ in bytes per pixel, so the tiled copy here is copyRowHalf, not
      // copyRow.
      if (toFormat == IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP) return &copyRowHalf;
      return toFormat == IG_GFX_TEXTURE_FORMAT_X_8 ? &unpackIndex4To8 : nullptr;
    default:
      return nullptr;
  }
}

void igPSPImageConvert::packLuminanceAlpha88To44(unsigned char* destination, const unsigned char* source, int count,
                                                 int) {
  for (int i = 0; i < count; ++i) {
    // Luminance 0xAB and alpha 0xCD give v = 0xCDAB, and the byte stored is 0xC0 | 0xA = 0xCA.
    const unsigned int v = source[2 * i] | (source[2 * i + 1] << 8);
    destination[i] = static_cast<unsigned char>(((v >> 12) << 4) | ((v >> 4) & 0xF));
  }
}

void igPSPImageConvert::expandRgb888ToRgba8888(unsigned char* destination, const unsigned char* source, int count,
                                               int) {
  // Pixel 1 is read from bytes 3 to 5 and written to bytes 4 to 7, so going forwards in place
  // would overwrite pixel 2 before it is read.
  for (int i = count - 1; i >= 0; --i) {
    const unsigned char r = source[3 * i];
    const unsigned char g = source[3 * i + 1];
    const unsigned char b = source[3 * i + 2];
    destination[4 * i] = r;
    destination[4 * i + 1] = g;
    destination[4 * i + 2] = b;
    destination[4 * i + 3] = 0xFF;
  }
}

}  // namespace Gap::Gfx
