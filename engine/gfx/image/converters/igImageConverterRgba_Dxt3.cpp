/*
 * Decodes 16-byte blocks into RGBA_8888_32 and reorders them per platform, through routines that
 * userInitialize registers with the base class.
 */
#include "engine/gfx/image/converters/igImageConverterRgba_Dxt3.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"
#include "engine/gfx/image/igBlockCompression.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterRgba_Dxt3, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool dxt3ToRgba8888(igImage* source, igImage* destination) {
  return decodeDxt(source, destination, IG_GFX_TEXTURE_FORMAT_RGBA_DXT3);
}

}  // namespace

void igImageConverterRgba_Dxt3::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, &dxt3ToRgba8888);
  // Only the second 8 bytes of a block are colours, hence the routines with 16 in place of DXT1's,
  // whose blocks are all colour.
  addSwap(IG_GFX_IMAGE_ORDER_DX, &swapDxtColours16);
  addSwap(IG_GFX_IMAGE_ORDER_GAMECUBE, &swapDxtColours16);
  addSwap(IG_GFX_IMAGE_ORDER_OGL, &swapDxtColours16);
  addSwap(IG_GFX_IMAGE_ORDER_XENON, &swapDxtColours16Bytes);
  addSwap(IG_GFX_IMAGE_ORDER_PS3, &swapDxtColours16Bytes);
}

IG_GFX_TEXTURE_FORMAT igImageConverterRgba_Dxt3::getFormat() { return IG_GFX_TEXTURE_FORMAT_RGBA_DXT3; }

// DXT5 inherits this layout and the bit counts below, so a change here reaches it too.
void igImageConverterRgba_Dxt3::computeImageSize(igImage* image) { setImageBlockLayout(image, 16, 4); }

// The counts are those of the decoded pixel; the alphas stored in a block have 4 bits.
void igImageConverterRgba_Dxt3::setImageBits(igImage* image) {
  image->setBitCounts({.red = 8, .green = 8, .blue = 8, .alpha = 8});
}

}  // namespace Gap::Gfx
