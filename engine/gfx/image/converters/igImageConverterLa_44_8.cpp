/*
 * Expands packed 4-bit luminance and alpha to a byte each, and swaps the two halves of each byte
 * for the DX order. The conversion reads the layout with luminance in the low half, so it expects
 * data in that arrangement.
 */
#include "engine/gfx/image/converters/igImageConverterLa_44_8.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterLa_44_8, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool la44ToLa88(igImage* source, igImage* destination) {
  return convertImagePixels<1, 2>(source, destination, [](const uint8_t* s, uint8_t* d) {
    // Multiplying by 17 repeats the 4 bits in both halves of the byte, so 0 stays 0, 8 becomes 136
    // and 15 becomes 255.
    d[0] = static_cast<uint8_t>((s[0] & 15) * 17);
    d[1] = static_cast<uint8_t>((s[0] >> 4) * 17);
  });
}

// Luminance and alpha change places in every byte.
void la44SwapDx(igImage* image) {
  // Exchanging halves twice restores the byte (0x6C, 0xC6, 0x6C), so the routine needs no check of
  // _order.
  rewriteImagePixels<1>(image, [](uint8_t* p) { *p = static_cast<uint8_t>(*p >> 4 | *p << 4); });
}

}  // namespace

void igImageConverterLa_44_8::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_LA_88_16, &la44ToLa88);
  addSwap(IG_GFX_IMAGE_ORDER_DX, &la44SwapDx);
}

IG_GFX_TEXTURE_FORMAT igImageConverterLa_44_8::getFormat() { return IG_GFX_TEXTURE_FORMAT_LA_44_8; }

void igImageConverterLa_44_8::computeImageSize(igImage* image) { image->setRowLayout(2, static_cast<int>(image->_px)); }

void igImageConverterLa_44_8::setImageBits(igImage* image) { image->setBitCounts({.intensity = 4, .alpha = 4}); }

}  // namespace Gap::Gfx
