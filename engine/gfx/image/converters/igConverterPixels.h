// What the converters' routines share: walking two images row by row within
// the bytes their buffers hold, reading palette entries, and rewriting the
// 16-bit words of a whole buffer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/gfx/image/igClut.h"
#include "engine/gfx/image/igImage.h"

namespace Gap::Gfx {

// Bytes of a row of 4-bit indices: (w + 1) / 2.
inline int index4RowBytes(const igImage* image) { return (static_cast<int>(image->_px) + 1) / 2; }

// True when the image has a buffer that holds `_py` rows of `rowBytes`
// bytes at its `_bytesPerRow` pitch.
bool hasImageRows(const igImage* image, int rowBytes);

// True when the image has a buffer of at least `bytes` bytes.
bool hasImageBytes(const igImage* image, int64_t bytes);

// Runs `row` (source row, destination row, width) on each row of both
// images; false, writing nothing, when either buffer is short of its rows.
template <class RowFunction>
bool convertImageRows(const igImage* source, int sourceRowBytes, igImage* destination, int destinationRowBytes,
                      RowFunction row) {
  if (!hasImageRows(source, sourceRowBytes) || !hasImageRows(destination, destinationRowBytes)) return false;
  const int width = static_cast<int>(source->_px);
  for (unsigned int y = 0; y < source->_py; ++y) {
    row(source->_pImage + y * source->_bytesPerRow, destination->_pImage + y * destination->_bytesPerRow, width);
  }
  return true;
}

// Runs `pixel` (source pixel, destination pixel) on every pixel, walking the
// rows of both images with pixels of the given sizes.
template <int kSourceBytes, int kDestinationBytes, class PixelFunction>
bool convertImagePixels(const igImage* source, igImage* destination, PixelFunction pixel) {
  const int width = static_cast<int>(source->_px);
  return convertImageRows(source, kSourceBytes * width, destination, kDestinationBytes * width,
                          [&](const uint8_t* from, uint8_t* to, int count) {
                            for (int x = 0; x < count; ++x) pixel(from + kSourceBytes * x, to + kDestinationBytes * x);
                          });
}

// 16-bit little-endian words.
inline uint16_t readWord16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline void writeWord16(uint8_t* p, unsigned int word) {
  p[0] = static_cast<uint8_t>(word);
  p[1] = static_cast<uint8_t>(word >> 8);
}

// Exchanges the `bits`-wide fields at bit `low` and bit `high` of a word.
inline unsigned int exchangeFields16(unsigned int word, int low, int high, int bits) {
  const unsigned int mask = (1u << bits) - 1;
  const unsigned int a = (word >> low) & mask;
  const unsigned int b = (word >> high) & mask;
  return (word & ~((mask << low) | (mask << high))) | (a << high) | (b << low);
}

// Rewrites every 16-bit word of the image's buffer (`_imageSize` / 2 words).
template <class WordFunction>
void rewriteImageWords16(igImage* image, WordFunction word) {
  if (!image->_pImage || image->_imageSize < 2) return;
  const int count = image->_imageSize / 2;
  for (int i = 0; i < count; ++i) {
    uint8_t* p = image->_pImage + 2 * i;
    writeWord16(p, word(readWord16(p)));
  }
}

// Rewrites every pixel of kBytes bytes of the image's buffer
// (`_imageSize` / kBytes pixels).
template <int kBytes, class PixelFunction>
void rewriteImagePixels(igImage* image, PixelFunction pixel) {
  if (!image->_pImage || image->_imageSize < kBytes) return;
  const int count = image->_imageSize / kBytes;
  for (int i = 0; i < count; ++i) pixel(image->_pImage + kBytes * i);
}

// Reverses the two bytes of every 16-bit word of the image's buffer.
void swapImageBytes16(igImage* image);

// An order swap that rewrites every word and then reverses its bytes: out of
// DEFAULT in that order, back to DEFAULT the other way round, so that the
// way back restores the data.
template <class WordFunction>
void rewriteImageWords16AndSwapBytes(igImage* image, WordFunction word) {
  if (image->_order == IG_GFX_IMAGE_ORDER_DEFAULT) {
    rewriteImageWords16(image, word);
    swapImageBytes16(image);
  } else {
    swapImageBytes16(image);
    rewriteImageWords16(image, word);
  }
}

// Lays an image out in 4 x 4 blocks of `blockBytes` bytes: max(1, w / 4)
// blocks a row, max(1, h / 4) block rows.
void setImageBlockLayout(igImage* image, int blockBytes, unsigned int components);

// The palette of an index image read as RGBA_8888_32 entries (4 bytes each,
// whatever the palette's own format): as many entries as the palette counts
// and its block holds.
class igPaletteWords {
 public:
  explicit igPaletteWords(const igImage* image);
  // No entries: an index image without them cannot be expanded.
  bool empty() const { return _count < 1; }
  // The entry of the index, the index limited to the last entry.
  const uint8_t* entry(unsigned int index) const {
    return _entries + 4 * std::min(index, static_cast<unsigned int>(_count - 1));
  }

 private:
  const uint8_t* _entries = nullptr;
  int _count = 0;
};

// Makes the destination's palette the source's palette object (shared).
void shareImagePalette(const igImage* source, igImage* destination);

// The PSX2 order swap of the index formats: out of DEFAULT the palette's
// alphas are halved (igClut::scaleAlpha), back they are restored
// (igClut::unscaleAlpha); an image without a palette is left alone.
void swapPaletteAlphaPsx2(igImage* image);

}  // namespace Gap::Gfx
