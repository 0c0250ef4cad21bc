/*
 * Widens one-byte alpha pixels to luminance and alpha pairs, and describes the format's row size
 * and bit counts to the converter base class. userInitialize registers the one conversion under
 * its target format.
 */
#include "engine/gfx/image/converters/igImageConverterA_8.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterA_8, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool a8ToLa88(igImage* source, igImage* destination) {
  return convertImagePixels<1, 2>(source, destination, [](const uint8_t* s, uint8_t* d) {
    // The source has no luminance, so it becomes 0: alpha 200 gives the bytes 0, 200.
    d[0] = 0;
    d[1] = s[0];
  });
}

}  // namespace

void igImageConverterA_8::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_LA_88_16, &a8ToLa88);
}

IG_GFX_TEXTURE_FORMAT igImageConverterA_8::getFormat() { return IG_GFX_TEXTURE_FORMAT_A_8; }

void igImageConverterA_8::computeImageSize(igImage* image) { image->setRowLayout(1, static_cast<int>(image->_px)); }

void igImageConverterA_8::setImageBits(igImage* image) { image->setBitCounts({.alpha = 8}); }

}  // namespace Gap::Gfx
