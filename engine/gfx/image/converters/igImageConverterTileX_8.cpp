/*
 * Turns 8-bit indices in PSP tiles back into plain rows; the indices keep their values, so the
 * source's palette goes with them.
 */
#include "engine/gfx/image/converters/igImageConverterTileX_8.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterTileX_8, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

// Untiling comes first, so a failed conversion returns before the destination is given the
// palette.
bool tiledPspToX8(igImage* source, igImage* destination) {
  if (!source->untile(destination)) return false;
  shareImagePalette(source, destination);
  return true;
}

}  // namespace

void igImageConverterTileX_8::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_X_8, &tiledPspToX8);
}

IG_GFX_TEXTURE_FORMAT igImageConverterTileX_8::getFormat() { return IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP; }

// One index is one byte, so a row has as many bytes as pixels, with a row alignment argument of 1.
void igImageConverterTileX_8::computeImageSize(igImage* image) { image->setRowLayout(1, static_cast<int>(image->_px)); }

void igImageConverterTileX_8::setImageBits(igImage* image) { image->setBitCounts({.index = 8}); }

bool igImageConverterTileX_8::hasClut() { return true; }

}  // namespace Gap::Gfx
