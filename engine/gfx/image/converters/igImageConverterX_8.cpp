/*
 * Converts images of one-byte palette indices: to colours or luminance by looking each index up,
 * to packed 4-bit indices, or to the PSP and PSX2 layouts. userInitialize registers one function
 * for each target. The lookups fail on an empty palette, and the PSX2 path checks size and buffers
 * before it calls the swizzle. The PSP path changes the source's format for a moment, so a source
 * image is not strictly read-only here.
 */
#include "engine/gfx/image/converters/igImageConverterX_8.h"

#include <cmath>
#include <cstring>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"
#include "engine/gfx/image/converters/igPsx2Swizzle.h"
#include "engine/gfx/image/igImageRows.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterX_8, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

bool x8ToRgba8888(igImage* source, igImage* destination) {
  const igPaletteWords palette(source);
  if (palette.empty()) return false;
  // Each index byte is replaced by the 4 bytes of its palette entry, copied in the order the entry
  // holds them.
  return convertImagePixels<1, 4>(source, destination,
                                  [&](const uint8_t* s, uint8_t* d) { std::memcpy(d, palette.entry(s[0]), 4); });
}

// The luminance of a palette entry: 0 for an all-zero entry, else the
// rounded weighted sum of its red, green and blue.
uint8_t paletteLuminance(const uint8_t* entry) {
  if (entry[0] == 0 && entry[1] == 0 && entry[2] == 0 && entry[3] == 0) return 0;
  // The weights add up to 1, which keeps the result within 0 to 255. Pure red gives 0.299 * 255 =
  // 76.245, and adding 0.5 before the floor yields 76; white yields 255.
  const float sum = 0.299f * (entry[0] / 255.0f) + 0.587f * (entry[1] / 255.0f) + 0.114f * (entry[2] / 255.0f);
  return static_cast<uint8_t>(std::floor(0.5f + 255.0f * sum));
}

bool x8ToL8(igImage* source, igImage* destination) {
  const igPaletteWords palette(source);
  if (palette.empty()) return false;
  // The result holds luminances, not indices, so a palette left on the destination would be
  // meaningless. The pointer is cleared with the release so that no reference outlives its
  // ownership. This happens before the pixels are converted, so a later failure still leaves the
  // destination without a palette.
  Core::igObject::releaseIfSet(destination->_pClut);
  destination->_pClut = nullptr;
  return convertImagePixels<1, 1>(source, destination,
                                  [&](const uint8_t* s, uint8_t* d) { d[0] = paletteLuminance(palette.entry(s[0])); });
}

// The source takes the tiled format while it tiles, so that the PSP tile
// geometry applies.
bool x8ToTiledPsp(igImage* source, igImage* destination) {
  // The format is restored straight after tiling, on success and failure alike, and the palette is
  // shared only on success.
  const IG_GFX_TEXTURE_FORMAT format = source->_pfmt;
  source->_pfmt = IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP;
  const bool tiled = source->tile(destination);
  source->_pfmt = format;
  if (tiled) shareImagePalette(source, destination);
  return tiled;
}

bool x8ToTiledPsx2(igImage* source, igImage* destination) {
  const int width = static_cast<int>(source->_px);
  const int height = static_cast<int>(source->_py);
  if (!isPsx2SwizzleSize(width, height)) return false;
  // The swizzle trusts its pointers, so both buffers are checked here. It writes width * height
  // bytes, which is what the destination must hold.
  if (!hasImageRows(source, width) || !hasImageBytes(destination, static_cast<int64_t>(width) * height)) return false;
  return swizzlePsx2Index8(source->_pImage, source->_bytesPerRow, width, height, destination->_pImage);
}

bool x8ToX4(igImage* source, igImage* destination) {
  const int width = static_cast<int>(source->_px);
  // The target row rounds up for odd widths: 5 indices fill 3 bytes.
  return convertImageRows(source, width, destination, (width + 1) / 2,
                          [](const uint8_t* from, uint8_t* to, int count) { packIndex8To4(to, from, count, 0); });
}

}  // namespace

void igImageConverterX_8::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, &x8ToRgba8888);
  addConversion(IG_GFX_TEXTURE_FORMAT_L_8, &x8ToL8);
  addConversion(IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSP, &x8ToTiledPsp);
  addConversion(IG_GFX_TEXTURE_FORMAT_TILED_X_8_PSX2, &x8ToTiledPsx2);
  addConversion(IG_GFX_TEXTURE_FORMAT_X_4, &x8ToX4);
  addSwap(IG_GFX_IMAGE_ORDER_PSX2, &swapPaletteAlphaPsx2);
}

IG_GFX_TEXTURE_FORMAT igImageConverterX_8::getFormat() { return IG_GFX_TEXTURE_FORMAT_X_8; }

void igImageConverterX_8::computeImageSize(igImage* image) { image->setRowLayout(1, static_cast<int>(image->_px)); }

void igImageConverterX_8::setImageBits(igImage* image) { image->setBitCounts({.index = 8}); }

bool igImageConverterX_8::hasClut() { return true; }

}  // namespace Gap::Gfx
