/*
 * Describes 8-bit indices laid out in PSX2 pages; it adds no conversion or swap of its own, and
 * the X_8 converter produces such images.
 */
#include "engine/gfx/image/converters/igImageConverterTileX_8_PSX2.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterTileX_8_PSX2, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

IG_GFX_TEXTURE_FORMAT igImageConverterTileX_8_PSX2::getFormat() { return IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2; }

// Tiling only moves indices about, so the size is that of X_8: one byte a pixel.
void igImageConverterTileX_8_PSX2::computeImageSize(igImage* image) {
  image->setRowLayout(1, static_cast<int>(image->_px));
}

void igImageConverterTileX_8_PSX2::setImageBits(igImage* image) { image->setBitCounts({.index = 8}); }

bool igImageConverterTileX_8_PSX2::hasClut() { return true; }

}  // namespace Gap::Gfx
