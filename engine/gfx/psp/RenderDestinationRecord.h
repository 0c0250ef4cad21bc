// One render destination of the console's context, a record of the context's
// render-destination handle pool: what the GE draws into (the screen or a
// texture in video memory) and the textures that receive a texture
// destination's colour and depth.
#pragma once

#include <cstdint>

#include "engine/gfx/igGfxEnums.h"

namespace Gap::Gfx {

struct RenderDestinationRecord {
  // Pixels; at most the context's largest screen (480 x 272).
  int32_t width;
  int32_t height;
  // Taken from the description; configure rewrites them for the screen.
  int32_t colorBits;
  int32_t depthBits;
  int32_t alphaBits;
  int32_t stencilBits;
  // The description's float value, stored and handed back only.
  float floatValue;
  // 0 single-buffered screen, 1 double-buffered screen, 2 texture.
  IG_GFX_RENDERDESTINATION_TYPE type;
  // width x height.
  int32_t pixelCount;
  // 4 when colorBits is 24, 32 or below 1, else 2.
  int32_t bytesPerPixel;
  // The GE's frame-buffer pixel format: 3 with 4 bytes per pixel, else 0.
  int32_t pixelFormat;
  // width rounded up to a multiple of 64 pixels.
  int32_t stride;
  // Texture handle that receives the colour; -1: the screen buffer being drawn.
  int32_t colorTexture;
  // Texture handle that holds the depth; -1: the screen's depth buffer.
  int32_t depthTexture;
};

static_assert(sizeof(RenderDestinationRecord) == 56, "fourteen words");

}  // namespace Gap::Gfx
