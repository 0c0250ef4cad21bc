/*
 * Decodes 8-byte colour blocks into RGBA_8888_32 and reorders them per platform; userInitialize
 * hands the decoder and the swap routines to the base class.
 */
#include "engine/gfx/image/converters/igImageConverterRgba_Dxt1.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"
#include "engine/gfx/image/igBlockCompression.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterRgba_Dxt1, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

// Fixes the block format for the shared decoder, which leaves the two-image signature that
// addConversion takes.
bool dxt1ToRgba8888(igImage* source, igImage* destination) {
  return decodeDxt(source, destination, IG_GFX_TEXTURE_FORMAT_RGBA_DXT1);
}

}  // namespace

void igImageConverterRgba_Dxt1::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, &dxt1ToRgba8888);
  addSwap(IG_GFX_IMAGE_ORDER_DX, &swapDxtColours);
  addSwap(IG_GFX_IMAGE_ORDER_GAMECUBE, &swapDxtColours);
  addSwap(IG_GFX_IMAGE_ORDER_OGL, &swapDxtColours);
  // Xenon and PS3 take the Bytes variant, the three orders above the plain one.
  addSwap(IG_GFX_IMAGE_ORDER_XENON, &swapDxtColoursBytes);
  addSwap(IG_GFX_IMAGE_ORDER_PS3, &swapDxtColoursBytes);
}

IG_GFX_TEXTURE_FORMAT igImageConverterRgba_Dxt1::getFormat() { return IG_GFX_TEXTURE_FORMAT_RGBA_DXT1; }

// A block holds 4 x 4 pixels in 8 bytes, so an 8 x 8 image takes 4 blocks, 32 bytes.
void igImageConverterRgba_Dxt1::computeImageSize(igImage* image) { setImageBlockLayout(image, 8, 4); }

void igImageConverterRgba_Dxt1::setImageBits(igImage* image) {
  image->setBitCounts({.red = 8, .green = 8, .blue = 8, .alpha = 8});
}

}  // namespace Gap::Gfx
