/*
 * Draws console frames into blocks of memory laid out like a window's pixels and compares them
 * with frameToRgb, the conversion the captures use. One test takes a new scaler for each mix of
 * pixel format, channel layout and window size, and expects every row to be written. The other
 * keeps one scaler and one window through a series of steps and checks which rows each draw
 * writes, using a marker value to tell written rows from skipped ones. Both draw from the same
 * console memory, which fillScreen maps and fills before the first draw.
 */
#include "platform/display/frame_scaler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/memory/console_memory.h"
#include "tests/platform/ge_test_support.h"

namespace {

namespace display = platform::display;
using display::FrameScaler;
using display::kScreenHeight;
using display::kScreenWidth;
using display::WindowLayout;
using display::WindowRows;
using ge_test::at;

// 0x88000 bytes is 512 x 272 pixels of 4 bytes, so the second buffer starts right where a 32-bit
// frame in the first one ends.
constexpr uint32_t kBuffers[2] = {platform::kEdramBase, platform::kEdramBase + 0x88000};
constexpr int kStride = 512;
// No drawn pixel can equal this in the layouts used here: their fixed or unused byte is 0 or 0xFF
// at the top, or 0xFF at the bottom.
constexpr uint32_t kUntouched = 0xDEADBEEFu;

// Pixels that differ from pixel to pixel and channel to channel, after the
// extremes of each channel in the first row.
void fillScreen(uint32_t address, int format) {
  platform::mapConsoleMemory();
  const size_t bytes = display::frameBytes(kStride, format);
  auto* at8 = reinterpret_cast<uint8_t*>(at(address));
  // A fixed seed for each format: runs repeat exactly, yet no two formats start from the same one.
  uint32_t seed = 7u + format;
  for (size_t i = 0; i < bytes; ++i) {
    // The product wraps at 32 bits by design. The top byte is taken because the low bits of such a
    // generator repeat quickly; the lowest merely alternates.
    seed = seed * 1664525u + 1013904223u;
    at8[i] = static_cast<uint8_t>(seed >> 24);
  }
  if (format == PSP_DISPLAY_PIXEL_FORMAT_8888) {
    // Red is the lowest byte, so 0x80FF0001 is red 1, green 0, blue 255. The differing top bytes
    // must not show in the window.
    const uint32_t extremes[] = {0x00000000, 0xFFFFFFFF, 0x80FF0001, 0x7F01FE00, 0x00FF00FF, 0xFF00FF00};
    std::memcpy(at8, extremes, sizeof extremes);
  } else {
    const uint16_t extremes[] = {0x0000, 0xFFFF, 0x8000, 0x7FFF, 0xF800, 0x07E0, 0x001F, 0x0F0F};
    std::memcpy(at8, extremes, sizeof extremes);
  }
}

// A window's pixels: rows `pitch` bytes apart, the first `offset` bytes into
// the block, every pixel kUntouched.
struct WindowPixels {
  int width;
  int height;
  // In bytes, padding included: 960 pixels and 1 of padding give 3844, so rows do not all start on
  // a 16-byte boundary.
  int pitch;
  size_t offset;
  std::vector<uint32_t> block;

  // The 64 spare bytes make room for the offset, which must not exceed them. pitch has to stay
  // declared before block, whose size is computed from it.
  WindowPixels(int w, int h, int padding, size_t off)
      : width(w), height(h), pitch((w + padding) * 4), offset(off), block(((h * pitch) + 64) / 4, kUntouched) {}
  void* pixels() { return reinterpret_cast<uint8_t*>(block.data()) + offset; }
  // x may run on into the padding, which is how a test sees whether a draw went past the row's
  // end.
  uint32_t at(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(block.data()) + offset + static_cast<size_t>(y) * pitch + x * 4,
                4);
    return v;
  }
  void setRow(int y, uint32_t value) {
    for (int x = 0; x < width; ++x)
      std::memcpy(reinterpret_cast<uint8_t*>(block.data()) + offset + static_cast<size_t>(y) * pitch + x * 4, &value,
                  4);
  }
  // Both windows must share size, pitch and offset, since one start position serves for both
  // blocks.
  void copyRow(const WindowPixels& from, int y) {
    const size_t start = offset + static_cast<size_t>(y) * pitch;
    std::memcpy(reinterpret_cast<uint8_t*>(block.data()) + start,
                reinterpret_cast<const uint8_t*>(from.block.data()) + start, width * 4);
  }
  bool rowIs(int y, uint32_t value) const {
    for (int x = 0; x < width; ++x)
      if (at(x, y) != value) return false;
    return true;
  }
  WindowRows draw(FrameScaler& scaler, const display::Frame& frame, const WindowLayout& layout) {
    return scaler.draw(frame, layout, pixels(), pitch, width, height);
  }
};

// The first of the window rows [first, end) that differs from the frame as
// the capture's RGB conversion shows it, each window pixel the nearest
// screen pixel; `end` when none does.
int firstWrongRow(const WindowPixels& window, const display::Frame& frame, const WindowLayout& layout, int first,
                  int end) {
  std::vector<uint8_t> rgb;
  display::frameToRgb(frame, rgb);
  for (int y = first; y < end; ++y) {
    for (int x = 0; x < window.width; ++x) {
      // Multiplying before dividing rounds down to a screen pixel that exists: row 299 of 300
      // gives 299 * 272 / 300 = 271, the last one.
      const uint8_t* c = &rgb[(static_cast<size_t>(y * kScreenHeight / window.height) * kScreenWidth +
                               x * kScreenWidth / window.width) *
                              3];
      const uint32_t want = static_cast<uint32_t>(c[0]) << layout.redShift |
                            static_cast<uint32_t>(c[1]) << layout.greenShift |
                            static_cast<uint32_t>(c[2]) << layout.blueShift | layout.alpha;
      if (window.at(x, y) != want) return y;
    }
  }
  return end;
}

TEST(FrameScaler, EachWindowPixelIsItsNearestScreenPixelInTheWindowsLayout) {
  const WindowLayout layouts[] = {
      {16, 8, 0, 0},            // X's usual 24-bit window: red and blue swapped from the GE's
      {0, 8, 16, 0xFF000000u},  // the GE's own order, opaque
      {24, 16, 8, 0xFFu},       // any other
  };
  const struct {
    int width;
    int height;
    int padding;  // pixels past each row
    size_t offset;
  } windows[] = {
      {960, 544, 0, 0},   // twice the screen, rows 16-byte aligned
      {960, 544, 1, 4},   // twice, unaligned
      {480, 272, 3, 0},   // the screen's size
      {1000, 300, 0, 8},  // no whole multiple
      {1440, 816, 0, 0},  // three times
  };
  const int formats[] = {PSP_DISPLAY_PIXEL_FORMAT_8888, PSP_DISPLAY_PIXEL_FORMAT_565, PSP_DISPLAY_PIXEL_FORMAT_5551,
                         PSP_DISPLAY_PIXEL_FORMAT_4444};
  for (int format : formats) {
    fillScreen(kBuffers[0], format);
    const display::Frame frame{kBuffers[0], kStride, format};
    for (const WindowLayout& layout : layouts) {
      for (const auto& w : windows) {
        SCOPED_TRACE("format " + std::to_string(format) + ", red at " + std::to_string(layout.redShift) + ", " +
                     std::to_string(w.width) + " x " + std::to_string(w.height) + " from byte " +
                     std::to_string(w.offset));
        WindowPixels window(w.width, w.height, w.padding, w.offset);
        // A new scaler has no earlier draw to compare with, so it must write the full height.
        FrameScaler scaler;
        const WindowRows rows = window.draw(scaler, frame, layout);
        EXPECT_EQ(rows.first, 0);
        EXPECT_EQ(rows.end, w.height);
        EXPECT_EQ(firstWrongRow(window, frame, layout, 0, w.height), w.height);
        // Nothing is written past each row.
        if (w.padding > 0) { EXPECT_EQ(window.at(w.width, 0), kUntouched); }
      }
    }
  }
}

TEST(FrameScaler, OnlyRowsWhoseScreenBytesChangedAreWrittenAgain) {
  const WindowLayout layout{16, 8, 0, 0};
  fillScreen(kBuffers[0], PSP_DISPLAY_PIXEL_FORMAT_8888);
  const display::Frame frame{kBuffers[0], kStride, PSP_DISPLAY_PIXEL_FORMAT_8888};
  const display::Frame copy{kBuffers[1], kStride, PSP_DISPLAY_PIXEL_FORMAT_8888};
  const display::Frame as565{kBuffers[0], kStride, PSP_DISPLAY_PIXEL_FORMAT_565};
  const display::Frame nothing{0, kStride, PSP_DISPLAY_PIXEL_FORMAT_8888};
  // Adding 1 always changes the lowest byte, red, so the change is visible in the window and not
  // only in the alpha.
  const auto changePixel = [](int x, int y) { ++at(kBuffers[0])[y * kStride + x]; };
  const auto copyFrame = [] {
    std::memcpy(at(kBuffers[1]), at(kBuffers[0]), display::frameBytes(kStride, PSP_DISPLAY_PIXEL_FORMAT_8888));
  };

  for (const int height : {544, 300}) {
    SCOPED_TRACE("window height " + std::to_string(height));
    // The window rows that show screen row 100.
    int first = 0;
    while (first * kScreenHeight / height < 100) ++first;
    // The span is half open. At height 544 screen row 100 fills window rows 200 and 201, giving
    // 200 to 202; at height 300 it fills row 111 alone.
    int end = first;
    while (end * kScreenHeight / height == 100) ++end;
    WindowPixels window(960, height, 0, 0);
    FrameScaler scaler;
    // The order matters: what a step should write depends on what the step before it drew.
    const struct {
      const char* step;
      std::function<void()> before;
      const display::Frame& frame;
      WindowRows rows;
    } steps[] = {
        {"first draw", [] {}, frame, {0, height}},
        {"same bytes", [] {}, frame, {}},
        {"one pixel of screen row 100", [&] { changePixel(479, 100); }, frame, {first, end}},
        {"the same bytes at another address", copyFrame, copy, {}},
        {"another format", [] {}, as565, {0, height}},
        {"back to 8888", [] {}, frame, {0, height}},
        {"forgotten", [&] { scaler.forget(); }, frame, {0, height}},
        {"first and last rows",
         [&] {
           // Only the two outermost rows change, but a draw reports a single span, so it reaches
           // over the unchanged rows between them.
           changePixel(0, 0);
           changePixel(0, kScreenHeight - 1);
         },
         frame,
         {0, height}},
        {"nothing shown", [] {}, nothing, {0, height}},
        {"nothing shown again", [] {}, nothing, {}},
        {"shown again", [] {}, frame, {0, height}},
    };
    // Rows outside the span a step writes are marked before it and must
    // stay marked; afterwards the window, their picture put back, shows the
    // frame whole.
    for (const auto& s : steps) {
      SCOPED_TRACE(s.step);
      s.before();
      const WindowPixels before = window;
      const auto outside = [&](int y) { return s.rows.empty() || y < s.rows.first || y >= s.rows.end; };
      for (int y = 0; y < height; ++y)
        if (outside(y)) window.setRow(y, kUntouched);
      const WindowRows rows = window.draw(scaler, s.frame, layout);
      EXPECT_EQ(rows.empty(), s.rows.empty());
      if (!s.rows.empty()) {
        EXPECT_EQ(rows.first, s.rows.first);
        EXPECT_EQ(rows.end, s.rows.end);
      }
      for (int y = 0; y < height; ++y) {
        // Writing the same pixels again would go unnoticed without the marker; with it, any write
        // to a skipped row shows.
        if (outside(y)) { ASSERT_TRUE(window.rowIs(y, kUntouched)) << "row " << y << " written"; }
      }
      // The scaler goes on assuming that skipped rows hold their last picture, so the marks must
      // go before the next step.
      for (int y = 0; y < height; ++y)
        if (outside(y)) window.copyRow(before, y);
      if (s.frame.address != 0) {
        EXPECT_EQ(firstWrongRow(window, s.frame, layout, 0, height), height);
      } else {
        // With no address there is no frame to compare with; black is plain 0 here because the
        // layout's alpha is 0.
        for (int y = 0; y < height; ++y) ASSERT_TRUE(window.rowIs(y, 0)) << "row " << y << " not black";
      }
    }
  }
}

}  // namespace
