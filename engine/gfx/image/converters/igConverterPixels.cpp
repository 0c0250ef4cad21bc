/*
 * Checks that an image's buffer really holds the bytes a routine will touch, and handles block
 * layouts and palettes. The row and pixel walkers call hasImageRows on both images before writing,
 * and it hands the final size test to hasImageBytes.
 */
#include "engine/gfx/image/converters/igConverterPixels.h"

#include "engine/gfx/image/igImageRows.h"

namespace Gap::Gfx {

bool hasImageBytes(const igImage* image, int64_t bytes) {
  return image->_pImage && image->_imageSize >= 0 && image->_imageSize >= bytes;
}

bool hasImageRows(const igImage* image, int rowBytes) {
  if (image->_py == 0) return true;
  if (!image->_pImage || rowBytes < 0 || image->_bytesPerRow < rowBytes) return false;
  // The last row needs only its own bytes, not a full pitch: 3 rows of 6 bytes at pitch 8 need 2 *
  // 8 + 6 = 22. The 64-bit product keeps large images from overflowing.
  const int64_t needed = static_cast<int64_t>(image->_py - 1) * image->_bytesPerRow + rowBytes;
  return hasImageBytes(image, needed);
}

void swapImageBytes16(igImage* image) {
  if (image->_pImage && image->_imageSize >= 2) swapBytes16(image->_pImage, image->_imageSize / 2);
}

void setImageBlockLayout(igImage* image, int blockBytes, unsigned int components) {
  const int blocksWide = std::max(1, static_cast<int>(image->_px / 4));
  const int blocksHigh = std::max(1, static_cast<int>(image->_py / 4));
  image->_pz = components;
  image->_bytesPerRow = blocksWide * blockBytes;
  image->_imageSize = blocksWide * blocksHigh * blockBytes;
}

igPaletteWords::igPaletteWords(const igImage* image) {
  const igClut* clut = image->_pClut;
  if (!clut || !clut->_pData || clut->_clutSize < 4) return;
  _entries = clut->_pData;
  // The smaller count wins: 256 entries declared over a 64-byte block give 16.
  _count = static_cast<int>(std::min<unsigned int>(clut->_numEntries, static_cast<unsigned int>(clut->_clutSize / 4)));
}

void swapPaletteAlphaPsx2(igImage* image) {
  igClut* palette = image->_pClut;
  if (!palette) return;
  if (image->_order == IG_GFX_IMAGE_ORDER_DEFAULT) {
    palette->scaleAlpha();
  } else {
    palette->unscaleAlpha();
  }
}

void shareImagePalette(const igImage* source, igImage* destination) {
  igClut* palette = source->_pClut;
  if (palette == destination->_pClut) return;
  // The new reference is taken before the old one is dropped; a null source palette leaves the
  // destination with none.
  Core::igObject::addRefIfSet(palette);
  Core::igObject::releaseIfSet(destination->_pClut);
  destination->_pClut = palette;
}

}  // namespace Gap::Gfx
