// The asset of the texture manager: one texture's size, format, state and
// sampling settings. Abstract: the platform's asset texture derives.
#pragma once

#include <cstdint>

#include "engine/core/io/igAsset.h"
#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

class igAssetTexture : public Core::igAsset {
  IG_DECLARE_META(igAssetTexture)

 public:
  // Reflected fields, after igAsset's, in registration order.
  uint16_t _width = 0;
  uint16_t _height = 0;
  IG_GFX_TEXTURE_FORMAT _format = IG_GFX_TEXTURE_FORMAT_RGBA_8888_32;
  IG_GFX_TEXTURE_STATE _state = IG_GFX_TEXTURE_STATE_NOT_DEFINED;
  IG_GFX_TEXTURE_SOURCE _source = IG_GFX_TEXTURE_SOURCE_IMAGE;
  IG_GFX_TEXTURE_MODE _mode = IG_GFX_TEXTURE_MODE_NONE;
  IG_GFX_TEXTURE_FILTER _minificationFilter = IG_GFX_TEXTURE_FILTER_LINEAR;
  IG_GFX_TEXTURE_FILTER _magnificationFilter = IG_GFX_TEXTURE_FILTER_LINEAR;
  IG_GFX_TEXTURE_WRAP _wrapU = IG_GFX_TEXTURE_WRAP_REPEAT;
  IG_GFX_TEXTURE_WRAP _wrapV = IG_GFX_TEXTURE_WRAP_REPEAT;
  uint8_t _redBits = 0;
  uint8_t _greenBits = 0;
  uint8_t _blueBits = 0;
  uint8_t _alphaBits = 0;
};

static_assert(sizeof(igAssetTexture) == 80, "igAsset, two shorts, eight enumerations and four bytes");

}  // namespace Gap::Gfx
