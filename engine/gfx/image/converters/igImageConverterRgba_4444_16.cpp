/*
 * Expands words of four 4-bit channels to a byte per channel, and rearranges the words for other
 * orders. DX exchanges red and blue, OGL reverses all four fields, and Xenon and PS3 add a byte
 * reversal to the DX exchange.
 */
#include "engine/gfx/image/converters/igImageConverterRgba_4444_16.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterRgba_4444_16, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool rgba4444ToRgba8888(igImage* source, igImage* destination) {
  return convertImagePixels<2, 4>(source, destination, [](const uint8_t* s, uint8_t* d) {
    const unsigned int word = readWord16(s);
    // The shift binds tighter than the mask, so channel c is bits 4c to 4c + 3; multiplying by 17
    // stretches 0-15 to 0-255. The word 0x1234 gives R 68, G 51, B 34, A 17.
    for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>((word >> 4 * c & 15) * 17);
  });
}

// Green and alpha keep their places: 0x1234 becomes 0x1432, and the same call turns it back.
unsigned int rgba4444ExchangeRedBlue(unsigned int word) { return exchangeFields16(word, 0, 8, 4); }

unsigned int rgba4444ReverseFields(unsigned int word) {
  // 0x1234 becomes 0x4321; reversal is its own inverse, so one routine serves both directions.
  return (word & 15) << 12 | (word >> 4 & 15) << 8 | (word >> 8 & 15) << 4 | (word >> 12 & 15);
}

void rgba4444SwapDx(igImage* image) { rewriteImageWords16(image, &rgba4444ExchangeRedBlue); }

void rgba4444SwapOgl(igImage* image) { rewriteImageWords16(image, &rgba4444ReverseFields); }

// Out of DEFAULT, 0x1234 becomes 0x1432 and is then stored with its high byte first.
void rgba4444SwapDxBytes(igImage* image) { rewriteImageWords16AndSwapBytes(image, &rgba4444ExchangeRedBlue); }

}  // namespace

void igImageConverterRgba_4444_16::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, &rgba4444ToRgba8888);
  addSwap(IG_GFX_IMAGE_ORDER_DX, &rgba4444SwapDx);
  addSwap(IG_GFX_IMAGE_ORDER_OGL, &rgba4444SwapOgl);
  addSwap(IG_GFX_IMAGE_ORDER_XENON, &rgba4444SwapDxBytes);
  addSwap(IG_GFX_IMAGE_ORDER_PS3, &rgba4444SwapDxBytes);
}

IG_GFX_TEXTURE_FORMAT igImageConverterRgba_4444_16::getFormat() { return IG_GFX_TEXTURE_FORMAT_RGBA_4444_16; }

void igImageConverterRgba_4444_16::computeImageSize(igImage* image) {
  image->setRowLayout(4, 2 * static_cast<int>(image->_px));
}

void igImageConverterRgba_4444_16::setImageBits(igImage* image) {
  image->setBitCounts({.red = 4, .green = 4, .blue = 4, .alpha = 4});
}

}  // namespace Gap::Gfx
