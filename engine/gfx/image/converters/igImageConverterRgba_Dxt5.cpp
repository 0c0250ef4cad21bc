/*
 * Decodes blocks with interpolated alphas into RGBA_8888_32, taking the block layout and bit
 * counts from the DXT3 class and registering its own decoder.
 */
#include "engine/gfx/image/converters/igImageConverterRgba_Dxt5.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/igBlockCompression.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterRgba_Dxt5, igImageConverterRgba_Dxt3, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool dxt5ToRgba8888(igImage* source, igImage* destination) {
  return decodeDxt(source, destination, IG_GFX_TEXTURE_FORMAT_RGBA_DXT5);
}

}  // namespace

void igImageConverterRgba_Dxt5::userInitialize(bool fromFile) {
  // Skips the DXT3 version on purpose: that one would register the DXT3 decoder for the same
  // target format.
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, &dxt5ToRgba8888);
  // The colour half sits where DXT3 has it, so the same swap routines serve both.
  addSwap(IG_GFX_IMAGE_ORDER_DX, &swapDxtColours16);
  addSwap(IG_GFX_IMAGE_ORDER_GAMECUBE, &swapDxtColours16);
  addSwap(IG_GFX_IMAGE_ORDER_OGL, &swapDxtColours16);
  addSwap(IG_GFX_IMAGE_ORDER_XENON, &swapDxtColours16Bytes);
  addSwap(IG_GFX_IMAGE_ORDER_PS3, &swapDxtColours16Bytes);
}

IG_GFX_TEXTURE_FORMAT igImageConverterRgba_Dxt5::getFormat() { return IG_GFX_TEXTURE_FORMAT_RGBA_DXT5; }

}  // namespace Gap::Gfx
