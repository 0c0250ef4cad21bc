/*
 * Narrows four-float pixels to four bytes, and reverses the bytes of each float for Xenon and PS3.
 * The conversion reads floats in the machine's own byte order, so swapped data must be swapped
 * back before it is converted.
 */
#include "engine/gfx/image/converters/igImageConverterRgba_128f.h"

#include <cstring>

#include "engine/core/object/igMetaObject.h"
#include "engine/gfx/igGfxLibrary.h"
#include "engine/gfx/image/converters/igConverterPixels.h"

namespace Gap::Gfx {

IG_DEFINE_META(igImageConverterRgba_128f, igImageConverter, .libraryGuard = &igGfxLibraryGuard)

namespace {

// 255 x the channel clamped to 0.0 to 1.0, truncated; a NaN counts as 0.
uint8_t floatChannelToByte(const uint8_t* p) {
  float value;
  // Copying the bytes avoids any alignment demand on the pixel buffer.
  std::memcpy(&value, p, 4);
  // The negated test also catches NaN, for which every ordered comparison is false. Clamping must
  // come before the cast, since converting an out-of-range float to uint8_t is undefined; 0.5
  // gives 127.
  if (!(value > 0.0f)) return 0;
  if (value > 1.0f) value = 1.0f;
  return static_cast<uint8_t>(255.0f * value);
}

bool rgba128fToRgba8888(igImage* source, igImage* destination) {
  return convertImagePixels<16, 4>(source, destination, [](const uint8_t* s, uint8_t* d) {
    for (int c = 0; c < 4; ++c) d[c] = floatChannelToByte(s + 4 * c);
  });
}

// The bytes of every float are reversed.
void rgba128fSwapBytes(igImage* image) {
  if (!image->_pImage || image->_imageSize < 16) return;
  // Dividing first counts whole pixels only: 40 bytes hold 2 pixels, so 8 floats are reversed and
  // the last 8 bytes stay.
  const int floats = image->_imageSize / 16 * 4;
  for (int i = 0; i < floats; ++i) std::reverse(image->_pImage + 4 * i, image->_pImage + 4 * i + 4);
}

}  // namespace

void igImageConverterRgba_128f::userInitialize(bool fromFile) {
  igImageConverter::userInitialize(fromFile);
  addConversion(IG_GFX_TEXTURE_FORMAT_RGBA_8888_32, &rgba128fToRgba8888);
  addSwap(IG_GFX_IMAGE_ORDER_XENON, &rgba128fSwapBytes);
  addSwap(IG_GFX_IMAGE_ORDER_PS3, &rgba128fSwapBytes);
}

IG_GFX_TEXTURE_FORMAT igImageConverterRgba_128f::getFormat() { return IG_GFX_TEXTURE_FORMAT_RGBA_128F; }

void igImageConverterRgba_128f::computeImageSize(igImage* image) {
  image->setRowLayout(4, 16 * static_cast<int>(image->_px));
}

void igImageConverterRgba_128f::setImageBits(igImage* image) {
  image->setBitCounts({.red = 32, .green = 32, .blue = 32, .alpha = 32});
}

}  // namespace Gap::Gfx
