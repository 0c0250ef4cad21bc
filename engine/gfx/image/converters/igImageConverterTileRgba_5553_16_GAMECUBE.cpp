#include "engine/gfx/image/converters/igImageConverterTileRgba_5553_16_GAMECUBE.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterTileRgba_5553_16_GAMECUBE, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

// Red and blue change places: the 5-bit fields of an opaque word, the 4-bit
// fields of a translucent one (its green and alpha stay).
unsigned int gamecube5553ExchangeRedBlue(unsigned int word) {
  return (word & 0x8000) ? exchangeFields16(word, 0, 10, 5) : exchangeFields16(word, 0, 8, 4);
}

void gamecube5553SwapGamecube(igImage* image) { rewriteImageWords16AndSwapBytes(image, &gamecube5553ExchangeRedBlue); }

}  // namespace

void igImageConverterTileRgba_5553_16_GAMECUBE::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addSwap(IG_GFX_IMAGE_ORDER_GAMECUBE, &gamecube5553SwapGamecube);
}

IG_GFX_TEXTURE_FORMAT igImageConverterTileRgba_5553_16_GAMECUBE::getFormat() {
  return IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE;
}

void igImageConverterTileRgba_5553_16_GAMECUBE::computeImageSize(igImage* image) {
  image->setRowLayout(4, 2 * static_cast<int>(image->_px));
}

void igImageConverterTileRgba_5553_16_GAMECUBE::setImageBits(igImage* image) {
  image->setBitCounts({.red = 5, .green = 5, .blue = 5, .alpha = 1});
}

}  // namespace Gap::Gfx
