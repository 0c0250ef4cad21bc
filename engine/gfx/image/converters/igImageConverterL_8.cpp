/*
 * Turns one-byte luminance pixels into luminance and alpha pairs, or relabels them as alpha by a
 * plain copy. Both routines are registered in userInitialize under their target formats.
 */
#include "engine/gfx/image/converters/igImageConverterL_8.h"

#include <cstring>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterL_8, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool l8ToLa88(igImage* source, igImage* destination) {
  return convertImagePixels<1, 2>(source, destination, [](const uint8_t* s, uint8_t* d) {
    d[0] = s[0];
    // Without a source alpha the pixel becomes fully opaque: 90 gives the bytes 90, 255.
    d[1] = 255;
  });
}

// The whole buffer, w x h bytes, unchanged.
bool l8ToA8(igImage* source, igImage* destination) {
  // Width times height is taken in 64 bits and ignores _bytesPerRow, so this copy relies on both
  // images having rows without padding.
  const int64_t bytes = static_cast<int64_t>(source->_px) * source->_py;
  if (!hasImageBytes(source, bytes) || !hasImageBytes(destination, bytes)) return false;
  // An image of zero width or height copies nothing and still succeeds if both buffers exist.
  if (bytes > 0) std::memcpy(destination->_pImage, source->_pImage, static_cast<size_t>(bytes));
  return true;
}

}  // namespace

void igImageConverterL_8::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_LA_88_16, &l8ToLa88);
  addConversion(IG_GFX_TEXTURE_FORMAT_A_8, &l8ToA8);
}

IG_GFX_TEXTURE_FORMAT igImageConverterL_8::getFormat() { return IG_GFX_TEXTURE_FORMAT_L_8; }

void igImageConverterL_8::computeImageSize(igImage* image) { image->setRowLayout(1, static_cast<int>(image->_px)); }

void igImageConverterL_8::setImageBits(igImage* image) { image->setBitCounts({.intensity = 8}); }

}  // namespace Gap::Gfx
