#include "platform/display/frame_scaler.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "platform/display/display.h"
#include "platform/ge/raster/pixel_format.h"

namespace platform::display {
namespace {

// How the GE's 8888 colours (red in the low byte, alpha in the high one)
// become the window's.
enum class Swizzle {
  kAsTheyLie,    // red, green, blue from the low byte up
  kSwapRedBlue,  // blue, green, red from the low byte up: the usual X window
  kShifts,       // any other place of each colour
};

struct Channels {
  __m128i alpha;
  __m128i redShift;
  __m128i greenShift;
  __m128i blueShift;
};

// Four GE colours in the window's layout.
template <Swizzle S>
inline __m128i toWindow(__m128i c, const Channels& k) {
  if constexpr (S == Swizzle::kAsTheyLie) {
    return _mm_or_si128(_mm_and_si128(c, _mm_set1_epi32(0x00FFFFFF)), k.alpha);
  } else if constexpr (S == Swizzle::kSwapRedBlue) {
    // Swapping the two halves of each pixel brings blue to the low byte and
    // red to the third; green stays where it is.
    const __m128i halvesSwapped = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xB1), 0xB1);
    const __m128i redBlue = _mm_and_si128(halvesSwapped, _mm_set1_epi32(0x00FF00FF));
    return _mm_or_si128(_mm_or_si128(redBlue, _mm_and_si128(c, _mm_set1_epi32(0x0000FF00))), k.alpha);
  } else {
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i red = _mm_sll_epi32(_mm_and_si128(c, low), k.redShift);
    const __m128i green = _mm_sll_epi32(_mm_and_si128(_mm_srli_epi32(c, 8), low), k.greenShift);
    const __m128i blue = _mm_sll_epi32(_mm_and_si128(_mm_srli_epi32(c, 16), low), k.blueShift);
    return _mm_or_si128(_mm_or_si128(red, green), _mm_or_si128(blue, k.alpha));
  }
}

inline __m128i load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// One screen row into the window's layout (the screen's width is a multiple
// of four).
template <Swizzle S>
void convertRow(const uint32_t* in, uint32_t* out, const Channels& k) {
  for (int x = 0; x < kScreenWidth; x += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), toWindow<S>(load4(in + x), k));
}

// The pixels of one screen row that differ from `kept` (all of them with
// `all`) into two window rows, each pixel twice, 16 at a time; `kept` takes
// them. True when any differed. Rows 16-byte aligned are written past the
// cache: the window system reads them next, not this program.
template <Swizzle S, bool kAligned>
bool doubleChangedPixels(const uint32_t* in, uint32_t* kept, uint32_t* top, uint32_t* bottom, const Channels& k,
                         bool all) {
  const auto store = [](uint32_t* at, __m128i v) {
    if constexpr (kAligned)
      _mm_stream_si128(reinterpret_cast<__m128i*>(at), v);
    else
      _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
  };
  static_assert(kScreenWidth % 16 == 0);
  bool changed = false;
  for (int x = 0; x < kScreenWidth; x += 16) {
    const __m128i c[4] = {load4(in + x), load4(in + x + 4), load4(in + x + 8), load4(in + x + 12)};
    if (!all) {
      const __m128i same = _mm_and_si128(
          _mm_and_si128(_mm_cmpeq_epi32(c[0], load4(kept + x)), _mm_cmpeq_epi32(c[1], load4(kept + x + 4))),
          _mm_and_si128(_mm_cmpeq_epi32(c[2], load4(kept + x + 8)), _mm_cmpeq_epi32(c[3], load4(kept + x + 12))));
      if (_mm_movemask_epi8(same) == 0xFFFF) continue;
    }
    changed = true;
    for (int i = 0; i < 4; ++i) {
      const int at = x + 4 * i;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + at), c[i]);
      const __m128i v = toWindow<S>(c[i], k);
      const __m128i left = _mm_unpacklo_epi32(v, v);
      const __m128i right = _mm_unpackhi_epi32(v, v);
      store(top + 2 * at, left);
      store(top + 2 * at + 4, right);
      store(bottom + 2 * at, left);
      store(bottom + 2 * at + 4, right);
    }
  }
  return changed;
}

using ConvertRow = void (*)(const uint32_t*, uint32_t*, const Channels&);
using DoubleRow = bool (*)(const uint32_t*, uint32_t*, uint32_t*, uint32_t*, const Channels&, bool);

struct RowWriters {
  ConvertRow convert;
  DoubleRow doubled;
  DoubleRow doubledAligned;
};

template <Swizzle S>
constexpr RowWriters kRowWriters{&convertRow<S>, &doubleChangedPixels<S, false>, &doubleChangedPixels<S, true>};

const RowWriters& rowWriters(const WindowLayout& layout) {
  if (layout.redShift == 0 && layout.greenShift == 8 && layout.blueShift == 16) return kRowWriters<Swizzle::kAsTheyLie>;
  if (layout.redShift == 16 && layout.greenShift == 8 && layout.blueShift == 0)
    return kRowWriters<Swizzle::kSwapRedBlue>;
  return kRowWriters<Swizzle::kShifts>;
}

// True when the screen row `in` differs from `kept`, which then takes it;
// always true with `all`.
bool rowChanged(const uint32_t* in, uint32_t* kept, bool all) {
  const size_t bytes = kScreenWidth * sizeof(uint32_t);
  if (!all && std::memcmp(in, kept, bytes) == 0) return false;
  std::memcpy(kept, in, bytes);
  return true;
}

// The screen row `in` as 8888 colours: as it lies, or a 16-bit row decoded
// into `decoded`.
const uint32_t* screenColours(const uint8_t* in, int format, uint32_t* decoded) {
  if (format == PSP_DISPLAY_PIXEL_FORMAT_8888) return reinterpret_cast<const uint32_t*>(in);
  const auto* in16 = reinterpret_cast<const uint16_t*>(in);
  for (int x = 0; x < kScreenWidth; ++x) decoded[x] = ge::decodeColor16(in16[x], format);
  return decoded;
}

}  // namespace

WindowRows FrameScaler::draw(const Frame& frame, const WindowLayout& layout, void* pixels, int pitch, int width,
                             int height) {
  if (!pixels || width <= 0 || height <= 0) return {};
  if (!(layout == _layout) || pixels != _pixels || pitch != _pitch || width != _width || height != _height) {
    forget();
    _layout = layout;
    _pixels = pixels;
    _pitch = pitch;
    _width = width;
    _height = height;
    _columns.resize(width);
    for (int x = 0; x < width; ++x) _columns[x] = static_cast<uint16_t>(x * kScreenWidth / width);
  }
  auto* base = static_cast<uint8_t*>(pixels);
  const auto windowRow = [&](int y) { return reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * pitch); };
  const auto* screen = static_cast<const uint8_t*>(framePixels(frame));
  if (!screen) {
    if (_keptFormat == kBlackKept) return {};
    for (int y = 0; y < height; ++y) std::fill_n(windowRow(y), width, layout.alpha);
    _keptFormat = kBlackKept;
    return {0, height};
  }
  const int bytes = frame.format == PSP_DISPLAY_PIXEL_FORMAT_8888 ? 4 : 2;
  const bool all = frame.format != _keptFormat;
  _kept.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  _keptFormat = frame.format;
  const auto screenRow = [&](int s) { return screen + static_cast<size_t>(s) * frame.width * bytes; };
  const auto keptRow = [&](int s) { return _kept.data() + static_cast<size_t>(s) * kScreenWidth; };

  const RowWriters& writers = rowWriters(layout);
  const Channels k{_mm_set1_epi32(static_cast<int>(layout.alpha)), _mm_cvtsi32_si128(layout.redShift),
                   _mm_cvtsi32_si128(layout.greenShift), _mm_cvtsi32_si128(layout.blueShift)};
  alignas(16) uint32_t decoded[kScreenWidth];
  WindowRows rows{height, 0};
  const auto wrote = [&](int first, int end) {
    rows.first = std::min(rows.first, first);
    rows.end = end;
  };

  if (width == 2 * kScreenWidth && height == 2 * kScreenHeight) {
    const bool aligned = reinterpret_cast<uintptr_t>(base) % 16 == 0 && pitch % 16 == 0;
    const DoubleRow doubleRow = aligned ? writers.doubledAligned : writers.doubled;
    for (int s = 0; s < kScreenHeight; ++s) {
      const uint32_t* in = screenColours(screenRow(s), frame.format, decoded);
      if (doubleRow(in, keptRow(s), windowRow(2 * s), windowRow(2 * s + 1), k, all)) wrote(2 * s, 2 * s + 2);
    }
    if (aligned) _mm_sfence();
    return rows;
  }

  alignas(16) uint32_t converted[kScreenWidth];
  const uint16_t* columns = _columns.data();
  int source = -1;
  bool changed = false;
  const uint32_t* written = nullptr;
  for (int y = 0; y < height; ++y) {
    uint32_t* out = windowRow(y);
    const int s = y * kScreenHeight / height;
    if (s != source) {
      source = s;
      const uint32_t* in = screenColours(screenRow(s), frame.format, decoded);
      changed = rowChanged(in, keptRow(s), all);
      if (!changed) continue;
      if (width == kScreenWidth) {
        writers.convert(in, out, k);
      } else {
        writers.convert(in, converted, k);
        for (int x = 0; x < width; ++x) out[x] = converted[columns[x]];
      }
      written = out;
    } else if (changed) {
      std::memcpy(out, written, width * sizeof(uint32_t));
    } else {
      continue;
    }
    wrote(y, y + 1);
  }
  return rows;
}

}  // namespace platform::display
