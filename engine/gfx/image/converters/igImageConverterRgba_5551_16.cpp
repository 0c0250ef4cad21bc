/*
 * Expands words of three 5-bit colours and one alpha bit to four bytes, and rearranges the words
 * for other orders. The DX exchange of red and blue undoes itself, and Xenon and PS3 combine it
 * with a byte reversal. The OGL layout needs separate mappings for each direction, chosen by the
 * image's current order.
 */
#include "engine/gfx/image/converters/igImageConverterRgba_5551_16.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterRgba_5551_16, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool rgba5551ToRgba8888(igImage* source, igImage* destination) {
  return convertImagePixels<2, 4>(source, destination, [](const uint8_t* s, uint8_t* d) {
    const unsigned int word = readWord16(s);
    // Scaled with truncation, so 16 gives 4080 / 31 = 131 and 31 gives exactly 255.
    d[0] = static_cast<uint8_t>(255 * (word & 31) / 31);
    d[1] = static_cast<uint8_t>(255 * (word >> 5 & 31) / 31);
    d[2] = static_cast<uint8_t>(255 * (word >> 10 & 31) / 31);
    // One bit of alpha leaves only fully opaque or fully transparent.
    d[3] = (word & 0x8000) ? 255 : 0;
  });
}

// Green and the alpha bit stay where they are.
unsigned int rgba5551ExchangeRedBlue(unsigned int word) { return exchangeFields16(word, 0, 10, 5); }

void rgba5551SwapDx(igImage* image) { rewriteImageWords16(image, &rgba5551ExchangeRedBlue); }

void rgba5551SwapDxBytes(igImage* image) { rewriteImageWords16AndSwapBytes(image, &rgba5551ExchangeRedBlue); }

// OGL order: red in bits 11-15, green 6-10, blue 1-5 and alpha in bit 0.
unsigned int rgba5551ToOgl(unsigned int word) {
  // Pure red 0x001F becomes 0xF800. Applying this mapping again would give 0x003D, not 0x001F,
  // hence the separate way back.
  return (word & 31) << 11 | (word >> 5 & 31) << 6 | (word >> 10 & 31) << 1 | (word >> 15 & 1);
}
unsigned int rgba5551FromOgl(unsigned int word) {
  // Each shift mirrors one in rgba5551ToOgl, so 0xF800 returns to 0x001F and alpha moves from bit
  // 0 to bit 15.
  return (word >> 11 & 31) | (word >> 6 & 31) << 5 | (word >> 1 & 31) << 10 | (word & 1) << 15;
}

// The OGL arrangement is not its own inverse: the way back applies the
// inverse mapping.
void rgba5551SwapOgl(igImage* image) {
  // _order must still name the order being left when this runs; if it were updated first, the
  // wrong mapping would be applied.
  if (image->_order == IG_GFX_IMAGE_ORDER_DEFAULT) {
    rewriteImageWords16(image, &rgba5551ToOgl);
  } else {
    rewriteImageWords16(image, &rgba5551FromOgl);
  }
}

}  // namespace

void igImageConverterRgba_5551_16::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, &rgba5551ToRgba8888);
  addSwap(IG_GFX_IMAGE_ORDER_DX, &rgba5551SwapDx);
  addSwap(IG_GFX_IMAGE_ORDER_XENON, &rgba5551SwapDxBytes);
  addSwap(IG_GFX_IMAGE_ORDER_PS3, &rgba5551SwapDxBytes);
  addSwap(IG_GFX_IMAGE_ORDER_OGL, &rgba5551SwapOgl);
}

IG_GFX_TEXTURE_FORMAT igImageConverterRgba_5551_16::getFormat() { return IG_GFX_TEXTURE_FORMAT_RGBA_5551_16; }

void igImageConverterRgba_5551_16::computeImageSize(igImage* image) {
  image->setRowLayout(4, 2 * static_cast<int>(image->_px));
}

void igImageConverterRgba_5551_16::setImageBits(igImage* image) {
  image->setBitCounts({.red = 5, .green = 5, .blue = 5, .alpha = 1});
}

}  // namespace Gap::Gfx
