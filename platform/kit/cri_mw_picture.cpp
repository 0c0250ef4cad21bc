/*
 * Turns one decoded Y'CbCr picture into the player's 512 x 272 frame of 32-bit pixels. For each
 * visible pixel it looks up a luma sample and the chroma sample that covers it, then converts them
 * in integer arithmetic. No state is kept between calls, and every pixel of the frame is written,
 * so whatever the frame held before is gone.
 */
#include <algorithm>

#include "platform/kit/cri_mw.h"
#include "platform/kit/cri_mw_stream.h"

namespace platform::kit {
namespace {

constexpr uint32_t kMovieBlack = 0xFF000000u;

uint32_t clampMovieByte(int value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); }

// Studio-range BT.601 to a pixel: red in the low byte, alpha 255.
uint32_t moviePixel(int y, int cb, int cr) {
  // Factors are scaled by 256, and the 128 added later rounds before the shift. White, y 235 with
  // neutral chroma, gives c = 65262, then (65262 + 128) >> 8 = 255.
  const int c = 298 * (y - 16);
  const int d = cb - 128;
  const int e = cr - 128;
  const uint32_t r = clampMovieByte((c + 409 * e + 128) >> 8);
  const uint32_t g = clampMovieByte((c - 100 * d - 208 * e + 128) >> 8);
  const uint32_t b = clampMovieByte((c + 516 * d + 128) >> 8);
  return r | g << 8 | b << 16 | kMovieBlack;
}

}  // namespace

void pictureToFrame(const th_ycbcr_buffer planes, const th_info& info, uint32_t* frame) {
  // The chroma planes are halved across for 4:2:0 and 4:2:2, down for 4:2:0.
  const int shiftX = info.pixel_fmt == TH_PF_444 ? 0 : 1;
  const int shiftY = info.pixel_fmt == TH_PF_420 ? 1 : 0;
  const int width = std::min<int>(static_cast<int>(info.pic_width), kMwPlyFramePitch);
  const int height = std::min<int>(static_cast<int>(info.pic_height), kMwPlyFrameLines);
  for (int line = 0; line < kMwPlyFrameLines; ++line) {
    uint32_t* out = frame + line * kMwPlyFramePitch;
    if (line >= height) {
      std::fill(out, out + kMwPlyFramePitch, kMovieBlack);
      continue;
    }
    // The offset is added before any halving, so chroma follows the coded position: in 4:2:0, y 3
    // reads chroma row 1.
    const int y = static_cast<int>(info.pic_y) + line;
    const unsigned char* luma = planes[0].data + static_cast<ptrdiff_t>(y) * planes[0].stride;
    const unsigned char* cb = planes[1].data + static_cast<ptrdiff_t>(y >> shiftY) * planes[1].stride;
    const unsigned char* cr = planes[2].data + static_cast<ptrdiff_t>(y >> shiftY) * planes[2].stride;
    for (int column = 0; column < width; ++column) {
      const int x = static_cast<int>(info.pic_x) + column;
      out[column] = moviePixel(luma[x], cb[x >> shiftX], cr[x >> shiftX]);
    }
    std::fill(out + width, out + kMwPlyFramePitch, kMovieBlack);
  }
}

}  // namespace platform::kit
