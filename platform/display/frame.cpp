#include "platform/display/frame.h"

#include "platform/ge/raster/frame_image.h"
#include "platform/memory/console_memory.h"

namespace platform::display {

uint32_t frameBytes(int width, int format) {
  const uint32_t pixelBytes = format == 3 ? 4 : 2;
  return (static_cast<uint32_t>(width) * (kScreenHeight - 1) + kScreenWidth) * pixelBytes;
}

const void* framePixels(const Frame& frame) {
  // sceDisplaySetFrameBuf admits only frames inside console memory; checked
  // again here, as the display reads whatever lies there.
  if (frame.address == 0 || !inConsoleMemory(frame.address, frameBytes(frame.width, frame.format))) return nullptr;
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(frame.address));
}

void frameToRgb(const Frame& frame, std::vector<uint8_t>& rgb) {
  rgb.assign(static_cast<size_t>(kScreenWidth) * kScreenHeight * 3, 0);
  if (const void* pixels = framePixels(frame))
    ge::frameToRgb(pixels, frame.width, kScreenWidth, kScreenHeight, frame.format, rgb.data());
}

}  // namespace platform::display
