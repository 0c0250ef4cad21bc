// What the screen shows after a frame drawn through a console context, as
// packed RGB (480 x 272), for comparing with reviewed pictures
// (tests/golden_image.h).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/psp/igPSPVisualContext.h"
#include "platform/display/display.h"
#include "platform/display/frame.h"

namespace Gap::Gfx::testing {

// Draws one frame with `draw` between beginScene and endScene, lets the
// vertical blank show it (one more, empty frame is drawn for that), and
// answers the screen. The context must run at 30 frames a second in lock
// step, as PSPContextFixture starts it.
template <typename Draw>
std::vector<uint8_t> shownFrame(igPSPVisualContext* context, Draw draw) {
  context->beginScene();
  draw();
  context->endScene();
  context->beginScene();
  context->endScene();
  void* address = nullptr;
  int width = 0, format = 0;
  sceDisplayGetFrameBuf(&address, &width, &format, 0);
  platform::display::Frame frame;
  frame.address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address));
  frame.width = width;
  frame.format = format;
  std::vector<uint8_t> rgb;
  platform::display::frameToRgb(frame, rgb);
  return rgb;
}

}  // namespace Gap::Gfx::testing
