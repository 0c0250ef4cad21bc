/*
 * Expands 16-bit colour words to three bytes, and reorders the words for other platforms. Every
 * swap exchanges red and blue; those for Xenon, PS3 and GameCube also reverse the bytes of each
 * word.
 */
#include "engine/gfx/image/converters/igImageConverterRgb_565_16.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterRgb_565_16, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool rgb565To888(igImage* source, igImage* destination) {
  return convertImagePixels<2, 3>(source, destination, [](const uint8_t* s, uint8_t* d) {
    const unsigned int word = readWord16(s);
    // Multiplying before dividing keeps the precision, and full scale reaches 255: red 16 gives
    // 4080 / 31 = 131, red 31 gives 255. Blue needs no mask because readWord16 returns no bits
    // above 15.
    d[0] = static_cast<uint8_t>(255 * (word & 31) / 31);
    d[1] = static_cast<uint8_t>(255 * (word >> 5 & 63) / 63);
    d[2] = static_cast<uint8_t>(255 * (word >> 11) / 31);
  });
}

// Green stays in bits 5-10, so 0x001F becomes 0xF800, and a second call restores it.
unsigned int rgb565ExchangeRedBlue(unsigned int word) { return exchangeFields16(word, 0, 11, 5); }

void rgb565SwapDx(igImage* image) { rewriteImageWords16(image, &rgb565ExchangeRedBlue); }

// The field exchange must see the word in its little-endian form, so the helper picks the order of
// the two steps from _order.
void rgb565SwapDxBytes(igImage* image) { rewriteImageWords16AndSwapBytes(image, &rgb565ExchangeRedBlue); }

}  // namespace

void igImageConverterRgb_565_16::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGB_888_24, &rgb565To888);
  addSwap(IG_GFX_IMAGE_ORDER_DX, &rgb565SwapDx);
  addSwap(IG_GFX_IMAGE_ORDER_XENON, &rgb565SwapDxBytes);
  addSwap(IG_GFX_IMAGE_ORDER_PS3, &rgb565SwapDxBytes);
  addSwap(IG_GFX_IMAGE_ORDER_GAMECUBE, &rgb565SwapDxBytes);
}

IG_GFX_TEXTURE_FORMAT igImageConverterRgb_565_16::getFormat() { return IG_GFX_TEXTURE_FORMAT_RGB_565_16; }

void igImageConverterRgb_565_16::computeImageSize(igImage* image) {
  image->setRowLayout(3, 2 * static_cast<int>(image->_px));
}

void igImageConverterRgb_565_16::setImageBits(igImage* image) {
  image->setBitCounts({.red = 5, .green = 6, .blue = 5});
}

}  // namespace Gap::Gfx
