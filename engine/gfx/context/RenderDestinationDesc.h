// What a render destination is made from (the argument of
// igVisualContext::createRenderDestination): eight 32-bit words.
#pragma once

#include <cstdint>

namespace Gap::Gfx {

struct RenderDestinationDesc {
  // IG_GFX_RENDERDESTINATION_TYPE: 1 is the double-buffered screen.
  int32_t type;
  int32_t width;
  int32_t height;
  int32_t colorBits;
  int32_t alphaBits;
  int32_t depthBits;
  int32_t stencilBits;
  // Stored with the destination and handed back, nothing more.
  float floatValue;
};

static_assert(sizeof(RenderDestinationDesc) == 32, "eight words");

}  // namespace Gap::Gfx
