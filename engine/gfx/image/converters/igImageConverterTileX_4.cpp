/*
 * Turns 4-bit indices in PSP tiles back into plain rows, leaving the index values alone and
 * passing the palette along.
 */
#include "engine/gfx/image/converters/igImageConverterTileX_4.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterTileX_4, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool tiledPspToX4(igImage* source, igImage* destination) {
  // The palette is shared only once untiling has succeeded; after a failure the destination's
  // palette is not touched here.
  if (!source->untile(destination)) return false;
  shareImagePalette(source, destination);
  return true;
}

}  // namespace

void igImageConverterTileX_4::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_X_4, &tiledPspToX4);
}

IG_GFX_TEXTURE_FORMAT igImageConverterTileX_4::getFormat() { return IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP; }

// Two indices share a byte and an odd width rounds up: 5 pixels take 3 bytes.
void igImageConverterTileX_4::computeImageSize(igImage* image) { image->setRowLayout(1, index4RowBytes(image)); }

void igImageConverterTileX_4::setImageBits(igImage* image) { image->setBitCounts({.index = 4}); }

bool igImageConverterTileX_4::hasClut() { return true; }

}  // namespace Gap::Gfx
