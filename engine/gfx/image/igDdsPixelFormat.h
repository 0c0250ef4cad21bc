// The pixel-format record of a DDS file's header and the engine texture
// format it describes.
#pragma once

#include <cstdint>

#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

// The DDS pixel-format record: eight 32-bit numbers, in file order.
struct igDdsPixelFormat {
  uint32_t size;
  uint32_t flags;
  uint32_t fourCC;
  uint32_t rgbBitCount;
  uint32_t rBitMask;
  uint32_t gBitMask;
  uint32_t bBitMask;
  uint32_t aBitMask;
};

static_assert(sizeof(igDdsPixelFormat) == 32, "eight 32-bit numbers");

// The texture format of an uncompressed DDS pixel format, matched on the
// exact flags, the bit count and the masks that tell the layouts apart;
// IG_GFX_TEXTURE_FORMAT_INVALID for any other record. The four-character
// code is not looked at.
IG_GFX_TEXTURE_FORMAT getTextureFormatFromDds(const igDdsPixelFormat& pf);

}  // namespace Gap::Gfx
