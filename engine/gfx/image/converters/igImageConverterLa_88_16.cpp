/*
 * Packs pairs of luminance and alpha bytes into one byte per pixel, and registers that as the
 * format's one conversion. No order swap is added here.
 */
#include "engine/gfx/image/converters/igImageConverterLa_88_16.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterLa_88_16, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool la88ToLa44(igImage* source, igImage* destination) {
  return convertImagePixels<2, 1>(source, destination, [](const uint8_t* s, uint8_t* d) {
    // Only the upper 4 bits of each channel survive, without rounding: luminance 200 gives 12 and
    // alpha 100 gives 6, packed as 0x6C. Alpha goes to the upper half, where the LA_44_8 converter
    // reads it.
    d[0] = static_cast<uint8_t>((s[1] >> 4) << 4 | s[0] >> 4);
  });
}

}  // namespace

void igImageConverterLa_88_16::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_LA_44_8, &la88ToLa44);
}

IG_GFX_TEXTURE_FORMAT igImageConverterLa_88_16::getFormat() { return IG_GFX_TEXTURE_FORMAT_LA_88_16; }

void igImageConverterLa_88_16::computeImageSize(igImage* image) {
  image->setRowLayout(2, 2 * static_cast<int>(image->_px));
}

void igImageConverterLa_88_16::setImageBits(igImage* image) { image->setBitCounts({.intensity = 8, .alpha = 8}); }

}  // namespace Gap::Gfx
