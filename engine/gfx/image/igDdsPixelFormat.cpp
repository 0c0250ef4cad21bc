/*
 * Matches an uncompressed DDS pixel-format record, which the loader's ddsFormat passes on once its
 * four block codes have failed, against patterns that exclude one another, so the order of the
 * tests does not affect the answer.
 */
#include "engine/gfx/image/igDdsPixelFormat.h"

namespace Gap::Gfx {

namespace {

// Pixel-format flags of the published DDS header.
constexpr uint32_t kDdsAlphaPixels = 0x1;
constexpr uint32_t kDdsAlpha = 0x2;
constexpr uint32_t kDdsRgb = 0x40;
constexpr uint32_t kDdsLuminance = 0x20000;
constexpr uint32_t kDdsBumpDuDv = 0x80000;

}  // namespace

IG_GFX_TEXTURE_FORMAT getTextureFormatFromDds(const igDdsPixelFormat& pf) {
  const uint32_t flags = pf.flags;
  const uint32_t bits = pf.rgbBitCount;
  if (flags == (kDdsRgb | kDdsAlphaPixels) && bits == 32 && pf.aBitMask == 0xFF000000u)
    return IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
  if (flags == kDdsRgb && bits == 24) return IG_GFX_TEXTURE_FORMAT_RGB_888_24;
  // A green mask of 0x07E0 covers six bits, 5 to 10; a 16-bit record with five green bits, 0x03E0,
  // ends as invalid.
  if (flags == kDdsRgb && bits == 16 && pf.gBitMask == 0x07E0u) return IG_GFX_TEXTURE_FORMAT_RGB_565_16;
  // The two 16-bit layouts with alpha share flags and bit count, so the alpha mask decides: one
  // bit here, four bits below.
  if (flags == (kDdsRgb | kDdsAlphaPixels) && bits == 16 && pf.aBitMask == 0x8000u)
    return IG_GFX_TEXTURE_FORMAT_RGBA_5551_16;
  if (flags == (kDdsRgb | kDdsAlphaPixels) && bits == 16 && pf.aBitMask == 0xF000u)
    return IG_GFX_TEXTURE_FORMAT_RGBA_4444_16;
  if (flags == kDdsAlpha && bits == 8 && pf.aBitMask == 0xFFu) return IG_GFX_TEXTURE_FORMAT_A_8;
  if (flags == kDdsLuminance && bits == 8 && pf.aBitMask == 0) return IG_GFX_TEXTURE_FORMAT_L_8;
  if (flags == kDdsBumpDuDv && bits == 16 && pf.rBitMask == 0xFFu && pf.gBitMask == 0xFF00u && pf.bBitMask == 0)
    return IG_GFX_TEXTURE_FORMAT_V8U8_DX;
  return IG_GFX_TEXTURE_FORMAT_INVALID;
}

}  // namespace Gap::Gfx
