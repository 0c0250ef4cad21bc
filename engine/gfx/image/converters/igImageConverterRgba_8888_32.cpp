/*
 * Converts four-byte colour pixels to compressed, packed, float, single-channel and tiled GameCube
 * forms. Most routines pass a small per-pixel function to the shared row walker; the DXT ones hand
 * the images to the block encoder, and the GameCube one packs the whole buffer before tiling it.
 * The order swaps rewrite the buffer in place, and those that are not their own inverse choose a
 * direction from _order, which must still name the order being left.
 */
#include "engine/gfx/image/converters/igImageConverterRgba_8888_32.h"

#include <cstring>

#include "engine/core/memory/igMemoryPool.h"
#include "engine/core/memory/igMemoryPoolContext.h"
#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"
#include "engine/gfx/image/igBlockCompression.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterRgba_8888_32, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

// A conversion routine receives just the two images, so each DXT format needs its own wrapper to
// name the target for encodeDxt.
bool rgba8888ToDxt1(igImage* source, igImage* destination) {
  return encodeDxt(source, destination, IG_GFX_TEXTURE_FORMAT_RGBA_DXT1);
}
bool rgba8888ToDxt3(igImage* source, igImage* destination) {
  return encodeDxt(source, destination, IG_GFX_TEXTURE_FORMAT_RGBA_DXT3);
}
bool rgba8888ToDxt5(igImage* source, igImage* destination) {
  return encodeDxt(source, destination, IG_GFX_TEXTURE_FORMAT_RGBA_DXT5);
}

bool rgba8888To4444(igImage* source, igImage* destination) {
  return convertImagePixels<4, 2>(source, destination, [](const uint8_t* s, uint8_t* d) {
    // Keeps the top 4 bits of each channel without rounding, so 200 becomes 12; red lands in the
    // lowest bits, as the RGBA_4444_16 converter expects.
    writeWord16(d, (s[0] >> 4) | (s[1] >> 4) << 4 | (s[2] >> 4) << 8 | (s[3] >> 4) << 12);
  });
}

bool rgba8888To5551(igImage* source, igImage* destination) {
  return convertImagePixels<4, 2>(source, destination, [](const uint8_t* s, uint8_t* d) {
    // Colours keep their top 5 bits; alpha keeps only its top bit, so 128 and above count as
    // opaque and 127 as transparent.
    writeWord16(d, (s[0] >> 3) | (s[1] >> 3) << 5 | (s[2] >> 3) << 10 | (s[3] >> 7) << 15);
  });
}

bool rgba8888To888(igImage* source, igImage* destination) {
  // Alpha is dropped, not blended into the colours.
  return convertImagePixels<4, 3>(source, destination, [](const uint8_t* s, uint8_t* d) { std::memcpy(d, s, 3); });
}

bool rgba8888To128f(igImage* source, igImage* destination) {
  return convertImagePixels<4, 16>(source, destination, [](const uint8_t* s, uint8_t* d) {
    for (int c = 0; c < 4; ++c) {
      // Dividing by 255 maps 0 to 0.0 and 255 to 1.0; the memcpy below stores the float without an
      // alignment demand on the buffer.
      const float value = s[c] / 255.0f;
      std::memcpy(d + 4 * c, &value, 4);
    }
  });
}

// The R byte: both A_8 and L_8 take it.
bool rgba8888ToFirstByte(igImage* source, igImage* destination) {
  return convertImagePixels<4, 1>(source, destination, [](const uint8_t* s, uint8_t* d) { d[0] = s[0]; });
}

// One RGBA pixel as a GameCube 5553 word: opaque pixels (alpha 224 or more)
// keep 5 bits of each colour, the others 4 bits and 3 of alpha.
unsigned int packGamecube5553(const uint8_t* p) {
  // The top bit is also merged into the lowest one, so 128 gives 16 | 1 = 17, while values below
  // 128 are just truncated.
  auto c5 = [](unsigned int x) { return (x >> 3) | (x >> 7); };
  auto c4 = [](unsigned int x) { return (x >> 4) | (x >> 7); };
  const unsigned int alpha = p[3];
  // Bit 15 tells the two layouts apart, so it is set here and must stay clear in the other form.
  // Opaque red (255, 0, 0, 255) packs to 0x801F.
  if (alpha >= 224) return 0x8000 | c5(p[2]) << 10 | c5(p[1]) << 5 | c5(p[0]);
  // Alpha 128 gives 4 | 1 = 5. With the colours (200, 128, 0) the word is 0x509D: alpha 5, blue 0,
  // green 9, red 13.
  const unsigned int a3 = ((alpha >> 5) | (alpha >> 7)) & 7;
  return a3 << 12 | c4(p[2]) << 8 | c4(p[1]) << 4 | c4(p[0]);
}

// Packs the whole buffer, then lays the words out in the format's 4 x 4
// tiles through a buffer of the pool "Image".
bool rgba8888ToGamecube5553(igImage* source, igImage* destination) {
  const int64_t pixels = static_cast<int64_t>(source->_px) * source->_py;
  // Pixels are addressed without regard to row pitch, so the sizes are checked as 4 and 2 bytes
  // per pixel over the whole image. A failure here leaves the destination unwritten.
  if (!hasImageBytes(source, 4 * pixels) || !hasImageBytes(destination, 2 * pixels)) return false;
  for (int64_t i = 0; i < pixels; ++i) {
    writeWord16(destination->_pImage + 2 * i, packGamecube5553(source->_pImage + 4 * i));
  }
  const int bytes = static_cast<int>(2 * pixels);
  // With no pixels there is nothing to tile, and no buffer is requested.
  if (bytes == 0) return true;
  Core::igMemoryPool* imagePool = Core::igGetMemoryPool(Core::kIGMemoryPoolHandleImage);
  auto* tiles = static_cast<unsigned char*>(imagePool->mallocAligned(bytes, igImage::kImageAlignment));
  igImage* scratch = igImage::instantiateFromPool(Core::igGetMemoryPool(Core::kIGMemoryPoolHandleTemporary));
  bool tiled = false;
  if (tiles && scratch) {
    // The scratch image takes the destination's description, then is pointed at the separate
    // buffer, so that tiling does not overwrite words it has yet to read.
    scratch->copy(destination, false);
    scratch->setImageData(tiles, bytes);
    tiled = destination->tile(scratch);
    // The tiled words go back into the destination's own buffer. If an allocation or the tiling
    // fails, the routine returns false with the destination already holding the packed words in
    // row order.
    if (tiled) std::memcpy(destination->_pImage, tiles, bytes);
  }
  // The scratch image is released first because it was given the tiles buffer, which is freed here
  // afterwards.
  Core::igObject::releaseIfSet(scratch);
  if (tiles) imagePool->free(tiles);
  return tiled;
}

void rgba8888SwapDx(igImage* image) {
  // Exchanging red and blue is its own inverse, so _order is not consulted.
  rewriteImagePixels<4>(image, [](uint8_t* p) { std::swap(p[0], p[2]); });
}

// Out of DEFAULT every alpha is halved, rounding up; back, doubled (alphas
// of 128 and more come back as 2 x (255 - A) modulo 256, so 128 gives 254).
void rgba8888SwapPsx2(igImage* image) {
  if (image->_order == IG_GFX_IMAGE_ORDER_DEFAULT) {
    // Rounding up sends 255 to 128 and both 101 and 102 to 51. The way back doubles 51 to 102, so
    // an odd alpha does not return exactly.
    rewriteImagePixels<4>(image, [](uint8_t* p) { p[3] = static_cast<uint8_t>(p[3] / 2 + (p[3] & 1)); });
  } else {
    rewriteImagePixels<4>(image,
                          [](uint8_t* p) { p[3] = static_cast<uint8_t>(p[3] < 128 ? 2 * p[3] : (255 - p[3]) * 2); });
  }
}

// Bytes (R, G, B, A) become (A, R, G, B) out of DEFAULT, and back.
void rgba8888SwapAlphaFirst(igImage* image) {
  if (image->_order == IG_GFX_IMAGE_ORDER_DEFAULT) {
    // Alpha moves to the front and the colours shift up by one byte. Repeating this would not undo
    // it, so the way back rotates by one byte in the other direction.
    rewriteImagePixels<4>(image, [](uint8_t* p) { std::rotate(p, p + 3, p + 4); });
  } else {
    rewriteImagePixels<4>(image, [](uint8_t* p) { std::rotate(p, p + 1, p + 4); });
  }
}

}  // namespace

void igImageConverterRgba_8888_32::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_DXT1, &rgba8888ToDxt1);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_DXT3, &rgba8888ToDxt3);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_DXT5, &rgba8888ToDxt5);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_4444_16, &rgba8888To4444);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_5551_16, &rgba8888To5551);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGB_888_24, &rgba8888To888);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_128F, &rgba8888To128f);
  addConversion(IG_GFX_TEXTURE_FORMAT_A_8, &rgba8888ToFirstByte);
  // Both single-channel targets share one routine, so an A_8 result carries the source's red, not
  // its alpha.
  addConversion(IG_GFX_TEXTURE_FORMAT_L_8, &rgba8888ToFirstByte);
  addConversion(IG_GFX_TEXTURE_FORMAT_TILED_RGBA_5553_16_GAMECUBE, &rgba8888ToGamecube5553);
  addSwap(IG_GFX_IMAGE_ORDER_DX, &rgba8888SwapDx);
  addSwap(IG_GFX_IMAGE_ORDER_PSX2, &rgba8888SwapPsx2);
  addSwap(IG_GFX_IMAGE_ORDER_GAMECUBE, &rgba8888SwapAlphaFirst);
  addSwap(IG_GFX_IMAGE_ORDER_XENON, &rgba8888SwapAlphaFirst);
  addSwap(IG_GFX_IMAGE_ORDER_PS3, &rgba8888SwapAlphaFirst);
}

IG_GFX_TEXTURE_FORMAT igImageConverterRgba_8888_32::getFormat() { return IG_GFX_TEXTURE_FORMAT_RGBA_8888_32; }

void igImageConverterRgba_8888_32::computeImageSize(igImage* image) {
  image->setRowLayout(4, 4 * static_cast<int>(image->_px));
}

void igImageConverterRgba_8888_32::setImageBits(igImage* image) {
  image->setBitCounts({.red = 8, .green = 8, .blue = 8, .alpha = 8});
}

}  // namespace Gap::Gfx
