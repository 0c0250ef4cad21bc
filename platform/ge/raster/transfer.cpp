// Block transfer: copies a rectangle of 16- or 32-bit pixels between two buffers given by
// absolute addresses and strides.
#include <cstring>

#include "platform/ge/raster/machine.h"

namespace platform::ge {

void Machine::transfer(Machine& m, uint32_t argument) {
  const uint32_t* r = m.regs;
  uint32_t bytes = (argument & 1) ? 4 : 2;
  // The stride word also carries the address's top four bits: its bits 16 to 19 move up by 8 to
  // become bits 24 to 27.
  uint32_t source = (m.arg(0xB2) | (r[0xB3] & 0x0F0000u) << 8) & 0x0FFFFFFFu;
  uint32_t destination = (m.arg(0xB4) | (r[0xB5] & 0x0F0000u) << 8) & 0x0FFFFFFFu;
  uint32_t sourceStride = r[0xB3] & 0x7FF, destinationStride = r[0xB5] & 0x7FF;
  uint32_t sx = r[0xEB] & 0x3FF, sy = (r[0xEB] >> 10) & 0x3FF;
  uint32_t dx = r[0xEC] & 0x3FF, dy = (r[0xEC] >> 10) & 0x3FF;
  // Sizes are stored less one, so 0 means one pixel and 0x3FF means 1024; the rectangle is never
  // empty.
  uint32_t width = (r[0xEE] & 0x3FF) + 1, height = ((r[0xEE] >> 10) & 0x3FF) + 1;
  m.chargeWork(1 + width * height / 64);
  if (m.stopped) return;
  for (uint32_t row = 0; row < height; ++row) {
    // Strides and positions count pixels, hence the multiplication by bytes last.
    uint32_t from = source + ((sy + row) * sourceStride + sx) * bytes;
    uint32_t to = destination + ((dy + row) * destinationStride + dx) * bytes;
    const uint8_t* in = m.memory.span(from, width * bytes);
    uint8_t* out = m.memory.span(to, width * bytes);
    // Rows copied before the failing one stay written.
    if (!in || !out) return m.fault("block transfer outside console memory");
    std::memmove(out, in, width * bytes);
  }
}

}  // namespace platform::ge
