/*
 * Keeps two-channel block images in the byte order a platform expects, borrowing the DXT3 class
 * but registering no route to another format.
 */
#include "engine/gfx/image/converters/igImageConverterRgba_Dxn.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"
#include "engine/gfx/image/igBlockCompression.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterRgba_Dxn, igImageConverterRgba_Dxt3, .libraryGuard = &igGfxLibraryGuard)

void igImageConverterRgba_Dxn::userInitialize(bool fromFile) {
  // The base version is called directly, past DXT3's, which would also register a DXT3 decode that
  // does not fit these blocks.
  igImageConverter::userInitialize(fromFile);
  // The second 8 bytes of each block are rewritten as a colour block.
  addSwap(IG_GFX_IMAGE_ORDER_DX, &swapDxtColours16);
  addSwap(IG_GFX_IMAGE_ORDER_XENON, &swapImageBytes16);
  addSwap(IG_GFX_IMAGE_ORDER_PS3, &swapImageBytes16);
}

IG_GFX_TEXTURE_FORMAT igImageConverterRgba_Dxn::getFormat() { return IG_GFX_TEXTURE_FORMAT_DXN; }

// DXT3 passes 4 as the last argument, so its version cannot simply be inherited.
void igImageConverterRgba_Dxn::computeImageSize(igImage* image) { setImageBlockLayout(image, 16, 2); }

void igImageConverterRgba_Dxn::setImageBits(igImage* image) { image->setBitCounts({.red = 8, .green = 8}); }

}  // namespace Gap::Gfx
