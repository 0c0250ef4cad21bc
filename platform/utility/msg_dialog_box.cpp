#include "platform/utility/msg_dialog_box.h"

#include <cstdint>
#include <cstring>

#include "platform/ge/raster/pixel_format.h"

namespace platform::utility {
namespace {

// Colours as 8888, red in the low byte.
constexpr uint32_t kFrameColour = 0xFFE0E0E0u;
constexpr uint32_t kPanelColour = 0xFF402818u;
constexpr uint32_t kButtonColour = 0xFFC08040u;
constexpr int kFrameWidth = 2;
// The button bar: centred near the bottom of the box.
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 14;
constexpr int kButtonMargin = 10;

void fill(const display::Frame& frame, int x, int y, int width, int height, uint32_t colour) {
  const bool wide = frame.format == ge::kFormat8888;
  const uint32_t pixel = wide ? colour : ge::encodeColor16(colour, frame.format);
  const int bytes = wide ? 4 : 2;
  auto* base = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(frame.address));
  for (int row = y; row < y + height; ++row) {
    uint8_t* at = base + (static_cast<size_t>(row) * frame.width + x) * bytes;
    for (int column = 0; column < width; ++column, at += bytes) std::memcpy(at, &pixel, bytes);
  }
}

}  // namespace

void drawMsgDialogBox(const display::Frame& frame) {
  if (frame.address == 0) return;
  const MsgDialogBoxRect& box = kMsgDialogBox;
  fill(frame, box.x, box.y, box.width, box.height, kFrameColour);
  fill(frame, box.x + kFrameWidth, box.y + kFrameWidth, box.width - 2 * kFrameWidth, box.height - 2 * kFrameWidth,
       kPanelColour);
  fill(frame, box.x + (box.width - kButtonWidth) / 2, box.y + box.height - kButtonMargin - kButtonHeight, kButtonWidth,
       kButtonHeight, kButtonColour);
}

}  // namespace platform::utility
