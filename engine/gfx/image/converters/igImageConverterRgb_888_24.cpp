/*
 * Converts three-byte colour pixels to four bytes with an opaque alpha, or down to 16-bit words.
 * The order swaps exchange two bytes within each pixel, so running one a second time undoes it.
 * They walk the buffer by its size rather than by rows.
 */
#include "engine/gfx/image/converters/igImageConverterRgb_888_24.h"

#include <cstring>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterRgb_888_24, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool rgb888ToRgba8888(igImage* source, igImage* destination) {
  return convertImagePixels<3, 4>(source, destination, [](const uint8_t* s, uint8_t* d) {
    std::memcpy(d, s, 3);
    // The source has no alpha, so the pixel is made opaque.
    d[3] = 255;
  });
}

bool rgb888To565(igImage* source, igImage* destination) {
  return convertImagePixels<3, 2>(source, destination, [](const uint8_t* s, uint8_t* d) {
    // Each channel is scaled to its field's range and truncated: 128 gives 3968 / 255 = 15 in the
    // 5-bit fields and 8064 / 255 = 31 in green, while 255 fills either field.
    writeWord16(d, (31 * s[0] / 255) | (63 * s[1] / 255) << 5 | (31 * s[2] / 255) << 11);
  });
}

void rgb888SwapDx(igImage* image) {
  // A tail shorter than one pixel is left alone, as the count is _imageSize / 3.
  rewriteImagePixels<3>(image, [](uint8_t* p) { std::swap(p[0], p[2]); });
}

void rgb888SwapGreenBlue(igImage* image) {
  rewriteImagePixels<3>(image, [](uint8_t* p) { std::swap(p[1], p[2]); });
}

}  // namespace

void igImageConverterRgb_888_24::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, &rgb888ToRgba8888);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGB_565_16, &rgb888To565);
  addSwap(IG_GFX_IMAGE_ORDER_DX, &rgb888SwapDx);
  addSwap(IG_GFX_IMAGE_ORDER_XENON, &rgb888SwapGreenBlue);
  addSwap(IG_GFX_IMAGE_ORDER_PS3, &rgb888SwapGreenBlue);
}

IG_GFX_TEXTURE_FORMAT igImageConverterRgb_888_24::getFormat() { return IG_GFX_TEXTURE_FORMAT_RGB_888_24; }

void igImageConverterRgb_888_24::computeImageSize(igImage* image) {
  image->setRowLayout(3, 3 * static_cast<int>(image->_px));
}

void igImageConverterRgb_888_24::setImageBits(igImage* image) {
  image->setBitCounts({.red = 8, .green = 8, .blue = 8});
}

}  // namespace Gap::Gfx
