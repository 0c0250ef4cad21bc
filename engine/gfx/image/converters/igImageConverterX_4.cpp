/*
 * Converts images of packed 4-bit indices: to colours through the palette, to one index a byte, or
 * to the PSP and PSX2 layouts. userInitialize registers one function for each target, and each
 * returns false when its input or buffers do not suit. The row length comes from index4RowBytes
 * throughout, so that odd widths are treated alike. Swaps either exchange the nibbles or touch the
 * palette alone.
 */
#include "engine/gfx/image/converters/igImageConverterX_4.h"

#include <cstring>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"
#include "engine/gfx/image/converters/igPsx2Swizzle.h"
#include "engine/gfx/image/igImageRows.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterX_4, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

// Each row is unpacked into a scratch row of the pool "Temporary", then
// looked up like X_8.
bool x4ToRgba8888(igImage* source, igImage* destination) {
  // Without palette entries an index has no colour, so the conversion fails before anything is
  // allocated or written.
  const igPaletteWords palette(source);
  if (palette.empty()) return false;
  const int width = static_cast<int>(source->_px);
  Core::igMemoryPool* temporary = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary);
  // One byte for each pixel of a row, and at least one byte so that a zero width does not ask for
  // an empty allocation.
  auto* indices = static_cast<unsigned char*>(temporary->malloc(width > 0 ? width : 1));
  if (!indices) return false;
  const bool written = convertImageRows(source, index4RowBytes(source), destination, 4 * width,
                                        [&](const uint8_t* from, uint8_t* to, int n) {
                                          // The row callback reuses the same scratch row each
                                          // time, so its contents last for one row only; n must
                                          // not exceed the width it was sized for.
                                          unpackIndex4To8(indices, from, n, 0);
                                          for (int x = 0; x < n; ++x)
                                            std::memcpy(to + 4 * x, palette.entry(indices[x]), 4);
                                        });
  // Freed whether or not the rows were written; a return added before this line would leak the
  // scratch row.
  temporary->free(indices);
  return written;
}

bool x4ToX8(igImage* source, igImage* destination) {
  return convertImageRows(source, index4RowBytes(source), destination, static_cast<int>(source->_px),
                          [](const uint8_t* from, uint8_t* to, int count) { unpackIndex4To8(to, from, count, 0); });
}

// The source takes the tiled format while it tiles, so that the PSP tile
// geometry applies.
bool x4ToTiledPsp(igImage* source, igImage* destination) {
  // The real format is put back before the result is looked at, so the source leaves unchanged on
  // failure too. It must not be used elsewhere meanwhile.
  const IG_GFX_TEXTURE_FORMAT format = source->_pfmt;
  source->_pfmt = IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP;
  const bool tiled = source->tile(destination);
  source->_pfmt = format;
  if (tiled) shareImagePalette(source, destination);
  return tiled;
}

bool x4ToTiledPsx2(igImage* source, igImage* destination) {
  const int width = static_cast<int>(source->_px);
  const int height = static_cast<int>(source->_py);
  // The swizzle handles only sides that are powers of two from 1 to 1024.
  if (!isPsx2SwizzleSize(width, height)) return false;
  // The swizzle does not check its buffers, so this must come first. It clears and fills height
  // times row bytes: 128 x 128 pixels need 128 * 64 = 8192 bytes.
  if (!hasImageRows(source, index4RowBytes(source)) ||
      !hasImageBytes(destination, static_cast<int64_t>(height) * index4RowBytes(source))) {
    return false;
  }
  return swizzlePsx2Index4(source->_pImage, source->_bytesPerRow, width, height, destination->_pImage);
}

// The two indices of every byte of the whole buffer change places.
void x4SwapGamecube(igImage* image) {
  // A byte 0x21 becomes 0x12; the cast drops the bits that the left shift pushes above the byte.
  rewriteImagePixels<1>(image, [](uint8_t* p) { *p = static_cast<uint8_t>(*p >> 4 | *p << 4); });
}

}  // namespace

void igImageConverterX_4::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, &x4ToRgba8888);
  addConversion(IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSP, &x4ToTiledPsp);
  addConversion(IG_GFX_TEXTURE_FORMAT_TILED_X_4_PSX2, &x4ToTiledPsx2);
  addConversion(IG_GFX_TEXTURE_FORMAT_X_8, &x4ToX8);
  addSwap(IG_GFX_IMAGE_ORDER_GAMECUBE, &x4SwapGamecube);
  // The PSX2 order changes only the palette's alphas; the index bytes stay as they are.
  addSwap(IG_GFX_IMAGE_ORDER_PSX2, &swapPaletteAlphaPsx2);
}

IG_GFX_TEXTURE_FORMAT igImageConverterX_4::getFormat() { return IG_GFX_TEXTURE_FORMAT_X_4; }

void igImageConverterX_4::computeImageSize(igImage* image) { image->setRowLayout(1, index4RowBytes(image)); }

void igImageConverterX_4::setImageBits(igImage* image) { image->setBitCounts({.index = 4}); }

bool igImageConverterX_4::hasClut() { return true; }

}  // namespace Gap::Gfx
