#include "platform/ge/raster/texture.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/ge/raster/machine.h"
#include "platform/ge/raster/pixel_format.h"

namespace platform::ge {

namespace {

constexpr int kBitsPerTexel[8] = {16, 16, 16, 32, 4, 8, 16, 32};

// A texel's byte offset is where its row starts plus where its byte column lies in a row (so
// texels of one row share the first). Swizzled textures store blocks of 16 bytes by 8 rows one
// after the other.
template <bool Swizzled>
[[gnu::always_inline]] inline uint32_t rowOffset(const TextureLevel& level, uint32_t y) {
  if constexpr (Swizzled) {
    uint32_t blocksPerRow = static_cast<uint32_t>(level.rowBytes) >> 4;
    return (y >> 3) * blocksPerRow * 128 + (y & 7) * 16;
  } else {
    return y * static_cast<uint32_t>(level.rowBytes);
  }
}
template <bool Swizzled>
[[gnu::always_inline]] inline uint32_t columnOffset(uint32_t xByte) {
  if constexpr (Swizzled) {
    return (xByte >> 4) * 128 + (xByte & 15);
  } else {
    return xByte;
  }
}

[[gnu::always_inline]] inline uint32_t paletteEntry(const Pipeline& p, uint32_t index) {
  index = ((index >> p.clutShift) & static_cast<uint32_t>(p.clutMask)) | static_cast<uint32_t>(p.clutStart) << 4;
  if (p.clutFormat == kFormat8888) {
    uint32_t c;
    std::memcpy(&c, p.clut + (index & 0xFF) * 4, 4);
    return c;
  }
  uint16_t c;
  std::memcpy(&c, p.clut + (index & 0x1FF) * 2, 2);
  return decodeColor16(c, p.clutFormat);
}

// The byte column of texel x in a row.
template <int Format>
[[gnu::always_inline]] inline uint32_t byteColumn(uint32_t x) {
  if constexpr (Format == 4) {
    return x >> 1;
  } else if constexpr (Format == 5) {
    return x;
  } else if constexpr (Format == 3 || Format == 7) {
    return x * 4;
  } else {
    return x * 2;
  }
}

// Texel x (whose bytes start at `bytes`) as 8888.
template <int Format>
[[gnu::always_inline]] inline uint32_t texelAt(const Pipeline& p, const uint8_t* bytes, uint32_t x) {
  if constexpr (Format <= 2) {
    uint16_t c;
    std::memcpy(&c, bytes, 2);
    return decodeColor16(c, Format);
  } else if constexpr (Format == 3) {
    uint32_t c;
    std::memcpy(&c, bytes, 4);
    return c;
  } else if constexpr (Format == 4) {
    uint8_t pair = *bytes;
    return p.smallPalette[(x & 1) ? pair >> 4 : pair & 15];
  } else if constexpr (Format == 5) {
    return p.smallPalette[*bytes];
  } else if constexpr (Format == 6) {
    uint16_t i;
    std::memcpy(&i, bytes, 2);
    return paletteEntry(p, i);
  } else {
    uint32_t i;
    std::memcpy(&i, bytes, 4);
    return paletteEntry(p, i);
  }
}

template <int Format, bool Swizzled>
[[gnu::always_inline]] inline uint32_t fetchTexel(const Pipeline& p, const TextureLevel& level, int x, int y) {
  uint32_t ux = static_cast<uint32_t>(x), uy = static_cast<uint32_t>(y);
  return texelAt<Format>(
      p, level.texels + rowOffset<Swizzled>(level, uy) + columnOffset<Swizzled>(byteColumn<Format>(ux)), ux);
}

// The four texels of a bilinear filter: columns xa and xb of rows ya and yb (each row's and
// column's offset worked out once).
template <int Format, bool Swizzled>
[[gnu::always_inline]] inline void fetchFour(const Pipeline& p, const TextureLevel& level, int xa, int xb, int ya,
                                             int yb, uint32_t c[4]) {
  uint32_t uxa = static_cast<uint32_t>(xa), uxb = static_cast<uint32_t>(xb);
  const uint8_t* rowA = level.texels + rowOffset<Swizzled>(level, static_cast<uint32_t>(ya));
  const uint8_t* rowB = level.texels + rowOffset<Swizzled>(level, static_cast<uint32_t>(yb));
  uint32_t columnA = columnOffset<Swizzled>(byteColumn<Format>(uxa));
  uint32_t columnB = columnOffset<Swizzled>(byteColumn<Format>(uxb));
  c[0] = texelAt<Format>(p, rowA + columnA, uxa);
  c[1] = texelAt<Format>(p, rowA + columnB, uxb);
  c[2] = texelAt<Format>(p, rowB + columnA, uxa);
  c[3] = texelAt<Format>(p, rowB + columnB, uxb);
}

template <bool Swizzled, int... Formats>
constexpr std::array<TexelFetch, 8> fetchTable(std::integer_sequence<int, Formats...>) {
  return {&fetchTexel<Formats, Swizzled>...};
}
constexpr std::array<TexelFetch, 8> kLinearFetch = fetchTable<false>(std::make_integer_sequence<int, 8>());
constexpr std::array<TexelFetch, 8> kSwizzledFetch = fetchTable<true>(std::make_integer_sequence<int, 8>());

// a and b mixed per channel; `weight` (0..256) is b's share.
[[gnu::always_inline]] inline uint32_t mix(uint32_t a, uint32_t b, int weight) {
  uint32_t w = static_cast<uint32_t>(weight), v = 256 - w;
  uint32_t redBlue = ((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8 & 0x00FF00FFu;
  uint32_t greenAlpha = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
  return redBlue | greenAlpha;
}

// The bilinear filter: c00 to c10 and c01 to c11 mixed by fx, then the two by fy.
[[gnu::always_inline]] inline uint32_t bilinear(uint32_t c00, uint32_t c10, uint32_t c01, uint32_t c11, int fx,
                                                int fy) {
  return mix(mix(c00, c10, fx), mix(c01, c11, fx), fy);
}

[[gnu::always_inline]] inline int wrap(int i, int size, bool clamp) {
  if (clamp) return std::clamp(i, 0, size - 1);
  return i & (size - 1);
}

// floor(v x 2^shift) for a finite v with |v| x 2^shift below 2^31, from its bits in integers
// (under the emulator each float conversion and comparison is a helper call).
[[gnu::always_inline]] inline int floorScaled(float v, int shift) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  uint32_t magnitude = bits & 0x7FFFFFFFu;
  if (magnitude == 0) return 0;
  bool negative = (bits >> 31) != 0;
  int exponent = static_cast<int>(magnitude >> 23) - 127 + shift;
  if (exponent < 0) return negative ? -1 : 0;  // below 1 (subnormals too)
  uint32_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
  if (exponent >= 23) {
    int32_t whole = static_cast<int32_t>(mantissa << (exponent - 23));
    return negative ? -whole : whole;
  }
  uint32_t whole = mantissa >> (23 - exponent);
  uint32_t fraction = (mantissa << (exponent + 9)) != 0 ? 1u : 0u;  // bits below the point
  return negative ? -static_cast<int32_t>(whole + fraction) : static_cast<int32_t>(whole);
}

// floor() for values well inside the int range (the callers keep them there).
[[gnu::always_inline]] inline int floorInt(float v) { return floorScaled(v, 0); }

// floor(v), and (v - floor(v)) x 256 truncated as the float operations give it, for |v| up to
// a little over 1.0e7. The difference is exact (so the weight is floor(256 v)'s low 8 bits)
// except for -0.5 < v < 0, where 1 - |v| is rounded: that is worked out in floats.
[[gnu::always_inline]] inline void floorAndWeight(float v, int& whole, int& weight) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  uint32_t magnitude = bits & 0x7FFFFFFFu;
  if ((bits >> 31) != 0 && magnitude != 0 && magnitude < 0x3F000000u) {
    whole = -1;
    weight = static_cast<int>((v + 1.0f) * 256.0f);
    return;
  }
  if (magnitude >= 0x4B000000u) {  // 2^23 and beyond: whole numbers
    whole = floorScaled(v, 0);
    weight = 0;
    return;
  }
  int scaled = floorScaled(v, 8);
  whole = scaled >> 8;
  weight = scaled & 255;
}

// A texel coordinate kept in int range: far outside the texture, clamping holds it beyond the
// edge it passed; repeating (and NaN) gives 0.
[[gnu::always_inline]] inline float bounded(float f, bool clamp) {
  uint32_t bits;  // |f| < 1.0e7f on the bits (false for NaN too), without a float comparison
  std::memcpy(&bits, &f, 4);
  if ((bits & 0x7FFFFFFFu) < 0x4B189680u) return f;
  return clamp && f == f ? std::copysign(1.0e7f, f) : 0.0f;
}

// Nearest or bilinear sample of one level; (u, v) normalised. The texels are read inline when
// `Format` is fixed at compile time (0-7), else (-1) by the pipeline's fetch routine.
template <bool Linear, int Format = -1, bool Swizzled = false>
inline uint32_t sampleLevelWith(const Pipeline& p, const TextureLevel& level, float u, float v) {
  auto fetch = [&p, &level](int x, int y) {
    if constexpr (Format >= 0) {
      return fetchTexel<Format, Swizzled>(p, level, x, y);
    } else {
      return p.fetch(p, level, x, y);
    }
  };
  if (!level.texels) return 0;
  float fu = bounded(u * static_cast<float>(level.width), p.clampU);
  float fv = bounded(v * static_cast<float>(level.height), p.clampV);
  if constexpr (!Linear) {
    int x = wrap(floorInt(fu), level.width, p.clampU);
    int y = wrap(floorInt(fv), level.height, p.clampV);
    return fetch(x, y);
  }
  fu -= 0.5f;
  fv -= 0.5f;
  int x0, y0, fx, fy;
  floorAndWeight(fu, x0, fx);
  floorAndWeight(fv, y0, fy);
  int xa = wrap(x0, level.width, p.clampU), xb = wrap(x0 + 1, level.width, p.clampU);
  int ya = wrap(y0, level.height, p.clampV);
  int yb = wrap(y0 + 1, level.height, p.clampV);
  uint32_t c[4];
  if constexpr (Format >= 0) {
    fetchFour<Format, Swizzled>(p, level, xa, xb, ya, yb, c);
  } else {
    c[0] = fetch(xa, ya), c[1] = fetch(xb, ya), c[2] = fetch(xa, yb), c[3] = fetch(xb, yb);
  }
  return bilinear(c[0], c[1], c[2], c[3], fx, fy);
}

uint32_t sampleLevel(const Pipeline& p, const TextureLevel& level, float u, float v, bool linear) {
  return linear ? sampleLevelWith<true>(p, level, u, v) : sampleLevelWith<false>(p, level, u, v);
}

// Per channel in 16-bit lanes: (a wa + b wb + 128) >> 8 (bilinear()'s mix, exactly: see
// linearRun).
[[gnu::always_inline]] inline __m128i mixLanes(__m128i a, __m128i b, __m128i wa, __m128i wb) {
  return _mm_srli_epi16(
      _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb)), _mm_set1_epi16(128)), 8);
}

// The linear filter of one level at (u, v), both axes side by side: the texels and weights
// sampleLevelWith<true> finds (which takes a coordinate far out), mixed in 16-bit lanes.
template <int Format, bool Swizzled>
uint32_t sampleLinearPixel(const Pipeline& p, float u, float v) {
  const TextureLevel& level = p.levels[0];
  if (!level.texels) return 0;
  const __m128 size = _mm_setr_ps(static_cast<float>(level.width), static_cast<float>(level.height), 1.0f, 1.0f);
  __m128 f = _mm_mul_ps(_mm_setr_ps(u, v, 0.0f, 0.0f), size);
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  if ((_mm_movemask_ps(_mm_cmplt_ps(_mm_and_ps(f, magnitude), _mm_set1_ps(1.0e7f))) & 3) != 3) {
    return sampleLevelWith<true, Format, Swizzled>(p, level, u, v);
  }
  // floor(f - 1/2) and the weight above it, as linearTaps finds them.
  f = _mm_sub_ps(f, _mm_set1_ps(0.5f));
  __m128i whole = _mm_cvttps_epi32(f);
  whole = _mm_add_epi32(whole, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(whole), f)));
  const __m128i weight = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(f, _mm_cvtepi32_ps(whole)), _mm_set1_ps(256.0f)));
  // First x, first y, second x, second y, each wrapped.
  __m128i taps = _mm_unpacklo_epi64(whole, _mm_add_epi32(whole, _mm_set1_epi32(1)));
  const __m128i last = _mm_setr_epi32(level.width - 1, level.height - 1, level.width - 1, level.height - 1);
  const int clampU = p.clampU ? -1 : 0, clampV = p.clampV ? -1 : 0;
  const __m128i clamps = _mm_setr_epi32(clampU, clampV, clampU, clampV);
  __m128i held = _mm_andnot_si128(_mm_cmpgt_epi32(_mm_setzero_si128(), taps), taps);
  const __m128i beyond = _mm_cmpgt_epi32(held, last);
  held = _mm_or_si128(_mm_and_si128(beyond, last), _mm_andnot_si128(beyond, held));
  taps = _mm_or_si128(_mm_and_si128(clamps, held), _mm_andnot_si128(clamps, _mm_and_si128(taps, last)));
  alignas(16) int32_t at[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(at), taps);
  uint32_t c[4];
  fetchFour<Format, Swizzled>(p, level, at[0], at[2], at[1], at[3], c);
  // Left top and bottom in the low half, right in the high; mixed across, then down.
  const __m128i quad =
      _mm_setr_epi32(static_cast<int>(c[0]), static_cast<int>(c[2]), static_cast<int>(c[1]), static_cast<int>(c[3]));
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
  const __m128i right = _mm_shufflelo_epi16(_mm_shuffle_epi32(weight, 0), 0),
                below = _mm_shufflelo_epi16(_mm_shuffle_epi32(weight, 0x55), 0);
  const __m128i acrossRight = _mm_unpacklo_epi64(right, right), downBelow = _mm_unpacklo_epi64(below, below);
  const __m128i across = mixLanes(_mm_unpacklo_epi8(quad, zero), _mm_unpackhi_epi8(quad, zero),
                                  _mm_sub_epi16(full, acrossRight), acrossRight);
  const __m128i down = mixLanes(across, _mm_unpackhi_epi64(across, across), _mm_sub_epi16(full, downBelow), downBelow);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(down, down)));
}

// One level, no mip levels: the filter and the texel format are fixed for the draw.
template <bool Linear, int Format, bool Swizzled>
uint32_t sampleSingleLevel(const Pipeline& p, float u, float v, float) {
  if constexpr (Linear) return sampleLinearPixel<Format, Swizzled>(p, u, v);
  return sampleLevelWith<Linear, Format, Swizzled>(p, p.levels[0], u, v);
}

template <bool Linear, bool Swizzled, int... Formats>
constexpr std::array<SamplerRoutine, 8> singleLevelTable(std::integer_sequence<int, Formats...>) {
  return {&sampleSingleLevel<Linear, Formats, Swizzled>...};
}
// By filter (linear or not), then swizzling, then format.
constexpr std::array<SamplerRoutine, 8> kSingleLevelSamplers[2][2] = {
    {singleLevelTable<false, false>(std::make_integer_sequence<int, 8>()),
     singleLevelTable<false, true>(std::make_integer_sequence<int, 8>())},
    {singleLevelTable<true, false>(std::make_integer_sequence<int, 8>()),
     singleLevelTable<true, true>(std::make_integer_sequence<int, 8>())},
};

// The fraction bits a finite value has (0 for whole numbers), or 64 for values that are not
// normal numbers (zero has none).
inline int fractionBits(float f) {
  if (f == 0.0f) return 0;
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  int exponent = static_cast<int>((bits >> 23) & 0xFF);
  if (exponent == 0 || exponent == 0xFF) return 64;
  int lowest = exponent - 150 + __builtin_ctz((bits & 0x7FFFFFu) | 0x800000u);
  return lowest >= 0 ? 0 : -lowest;
}

// A span's texel coordinates in fixed point: position and step of x and y in texels, with
// `shift` fraction bits.
struct FixedCoordinates {
  int32_t x, y, dx, dy;
  int shift;
};

// Whether stepping a span's u and v as floats, as the span steps its attributes, makes no
// rounding at any pixel: w is 1 all along (so u / w = u), and every sum is a multiple of
// 2^-shift small enough for a float's 24 bits. Then the texel coordinates are exactly those of
// fixed-point stepping, which answers them (at least 8 fraction bits, as the filter's weights
// take 8).
bool exactFixedPoint(const TextureLevel& level, const Span& s, int count, FixedCoordinates& out) {
  if (s.a[kAttrIW] != 1.0f || s.dx[kAttrIW] != 0.0f) return false;
  const float limit = 65536.0f;  // texels; far inside the sampler's own bounds
  float width = static_cast<float>(level.width), height = static_cast<float>(level.height);
  float u = s.a[kAttrU], v = s.a[kAttrV], du = s.dx[kAttrU], dv = s.dx[kAttrV];
  if (!(std::fabs(u) < limit && std::fabs(v) < limit && std::fabs(du) < limit && std::fabs(dv) < limit)) {
    return false;
  }
  // In texels (a power of two times: exact).
  float x = u * width, y = v * height, dx = du * width, dy = dv * height;
  int shift = std::max({8, fractionBits(x), fractionBits(y), fractionBits(dx), fractionBits(dy)});
  if (shift > 16) return false;
  // The sums lie between the first and the last; all must stay below 2^(24 - shift) with one
  // texel to spare (the filter's half-texel shift).
  double bound = static_cast<double>(1 << (24 - shift)) - 1.0;  // shift is 8 to 16
  double lastX = static_cast<double>(x) + static_cast<double>(dx) * count;
  double lastY = static_cast<double>(y) + static_cast<double>(dy) * count;
  if (!(std::fabs(static_cast<double>(x)) < bound && std::fabs(lastX) < bound &&
        std::fabs(static_cast<double>(y)) < bound && std::fabs(lastY) < bound)) {
    return false;
  }
  float scale = static_cast<float>(1 << shift);
  out = {static_cast<int32_t>(x * scale), static_cast<int32_t>(y * scale), static_cast<int32_t>(dx * scale),
         static_cast<int32_t>(dy * scale), shift};
  return true;
}

// The texels of a span whose coordinates step in fixed point (see exactFixedPoint), where they
// take one texel a pixel along one row all inside an 8888 level (the wrap leaves them where
// they are): the first one's bytes, else null.
const uint8_t* lyingRow(const TextureLevel& level, const FixedCoordinates& f, int count, bool clampV) {
  const int first = f.x >> f.shift;
  if (f.dy != 0 || f.dx != (1 << f.shift) || first < 0 || first + count > level.width) return nullptr;
  const int y = f.y >> f.shift;
  const uint32_t row = static_cast<uint32_t>(clampV ? std::clamp(y, 0, level.height - 1) : y & (level.height - 1));
  return level.texels + rowOffset<false>(level, row) + static_cast<size_t>(first) * 4;
}

// One axis of a level: texel coordinates from normalised ones, as sampleLevelWith finds them.
struct Axis {
  float size;
  int count;
  bool clamp;
  [[gnu::always_inline]] int nearest(float t) const { return wrap(floorInt(bounded(t * size, clamp)), count, clamp); }
  // The two texels a linear filter mixes, and the second's weight (of 256).
  [[gnu::always_inline]] void linear(float t, int& first, int& second, int& weight) const {
    float f = bounded(t * size, clamp) - 0.5f;
    int i;
    floorAndWeight(f, i, weight);
    first = wrap(i, count, clamp);
    second = wrap(i + 1, count, clamp);
  }
  // The same from a fixed-point coordinate of `shift` fraction bits (at least 8).
  [[gnu::always_inline]] int nearest(int32_t t, int shift) const { return wrap(t >> shift, count, clamp); }
  [[gnu::always_inline]] void linear(int32_t t, int shift, int& first, int& second, int& weight) const {
    t -= 1 << (shift - 1);
    int i = t >> shift;
    weight = (t & ((1 << shift) - 1)) >> (shift - 8);
    first = wrap(i, count, clamp);
    second = wrap(i + 1, count, clamp);
  }
};

// The nearest texels of a row whose v does not change, u stepped as floats from `u` by `du`:
// the sums made one after the other as ever, the texel columns of four worked out side by side
// (as Axis::nearest does; any four far out go one by one).
template <typename Wanted, typename Fetch>
[[gnu::always_inline]] inline void nearestRow(const Axis& across, int y, float u, float du, int count, Wanted wanted,
                                              Fetch fetch, uint32_t* __restrict out) {
  const __m128 size = _mm_set1_ps(across.size), limit = _mm_set1_ps(1.0e7f);
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128i last = _mm_set1_epi32(across.count - 1), zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    float u1 = u + du, u2 = u1 + du, u3 = u2 + du;
    __m128 t = _mm_mul_ps(_mm_setr_ps(u, u1, u2, u3), size);
    if (_mm_movemask_ps(_mm_cmplt_ps(_mm_and_ps(t, magnitude), limit)) != 0xF) break;
    u = u3 + du;
    __m128i whole = _mm_cvttps_epi32(t);
    whole = _mm_add_epi32(whole, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(whole), t)));  // floor
    if (across.clamp) {
      whole = _mm_andnot_si128(_mm_cmpgt_epi32(zero, whole), whole);
      __m128i beyond = _mm_cmpgt_epi32(whole, last);
      whole = _mm_or_si128(_mm_and_si128(beyond, last), _mm_andnot_si128(beyond, whole));
    } else {
      whole = _mm_and_si128(whole, last);
    }
    alignas(16) int32_t x[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(x), whole);
    for (int k = 0; k < 4; ++k) {
      if (wanted(i + k)) out[i + k] = fetch(x[k], y);
    }
  }
  for (; i < count; ++i, u += du) {
    int x = across.nearest(u);
    if (wanted(i)) out[i] = fetch(x, y);
  }
}

// --- The linear filter four pixels at a time ---
// bilinear() makes (a (256 - w) + b w + 128) >> 8 of each channel, across then down. In 16-bit
// lanes that sum stays below 2^16 (a (256 - w) + b w is at most 255 x 256), so the low halves
// of the products add up to it exactly: the same texels, bit for bit.

// The taps of `count` coordinates (normalised, along `axis`), as Axis::linear gives them: four
// side by side (a four with any far out goes one by one, as do the last under four). The taps
// past `count` up to the next four repeat the first (the filter reads them, nothing keeps them).
void linearTaps(const Axis& axis, const float* t, int count, FilterTaps& out) {
  const __m128 size = _mm_set1_ps(axis.size), limit = _mm_set1_ps(1.0e7f), half = _mm_set1_ps(0.5f);
  const __m128 scale = _mm_set1_ps(256.0f), magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
  const __m128i last = _mm_set1_epi32(axis.count - 1), zero = _mm_setzero_si128(), one = _mm_set1_epi32(1);
  auto wrapped = [&](__m128i i) {
    if (!axis.clamp) return _mm_and_si128(i, last);
    i = _mm_andnot_si128(_mm_cmpgt_epi32(zero, i), i);
    __m128i beyond = _mm_cmpgt_epi32(i, last);
    return _mm_or_si128(_mm_and_si128(beyond, last), _mm_andnot_si128(beyond, i));
  };
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    __m128 f = _mm_mul_ps(_mm_loadu_ps(t + i), size);
    if (_mm_movemask_ps(_mm_cmplt_ps(_mm_and_ps(f, magnitude), limit)) != 0xF) {
      for (int k = i; k < i + 4; ++k) axis.linear(t[k], out.first[k], out.second[k], out.weight[k]);
      continue;
    }
    // floor(f - 1/2) and the weight of what lies above it. The difference f - floor(f) is
    // exact, except for -1/2 < f < 0, where floorAndWeight rounds f + 1 as this does.
    f = _mm_sub_ps(f, half);
    __m128i whole = _mm_cvttps_epi32(f);
    whole = _mm_add_epi32(whole, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(whole), f)));
    __m128i weight = _mm_cvttps_epi32(_mm_mul_ps(_mm_sub_ps(f, _mm_cvtepi32_ps(whole)), scale));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.first + i), wrapped(whole));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.second + i), wrapped(_mm_add_epi32(whole, one)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.weight + i), weight);
  }
  for (; i < count; ++i) axis.linear(t[i], out.first[i], out.second[i], out.weight[i]);
  for (; (i & 3) != 0; ++i) out.first[i] = out.first[0], out.second[i] = out.second[0], out.weight[i] = out.weight[0];
}

// The same from fixed-point coordinates (see exactFixedPoint) from t by dt.
void linearTaps(const Axis& axis, int32_t t, int32_t dt, int shift, int count, FilterTaps& out) {
  int i = 0;
  for (; i < count; ++i, t += dt) axis.linear(t, shift, out.first[i], out.second[i], out.weight[i]);
  for (; (i & 3) != 0; ++i) out.first[i] = out.first[0], out.second[i] = out.second[0], out.weight[i] = out.weight[0];
}

// The taps of a span's columns whose u steps as floats from u by du (w = 1): the pipeline's memo
// of them, worked out again unless the last such span had the same.
const FilterTaps& floatColumns(const Pipeline& p, const Axis& across, float u, float du, int count) {
  ColumnMemo& memo = p.columnMemo;
  uint32_t from[5] = {0, 0, static_cast<uint32_t>(count), static_cast<uint32_t>(across.count), across.clamp ? 1u : 0u};
  std::memcpy(&from[0], &u, 4);
  std::memcpy(&from[1], &du, 4);
  if (memo.valid && std::equal(from, from + 5, memo.from)) return memo.taps;
  float t[FilterTaps::kRoom];
  for (int i = 0; i < count; ++i, u += du) t[i] = u;
  linearTaps(across, t, count, memo.taps);
  std::copy(from, from + 5, memo.from);
  memo.valid = true;
  return memo.taps;
}

// Weights w0 and w1 of two pixels, each in the four 16-bit lanes of its pixel.
[[gnu::always_inline]] inline __m128i pairWeights(const int32_t* w) {
  const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w));  // w0, w1 as 32-bit
  return _mm_shuffle_epi32(_mm_unpacklo_epi16(two, two), 0xA0);
}

// The filtered texels of a run of pixels whose columns are `across` and rows `down` (the same
// row pair for every pixel when OneRow: its first taps), two pixels to a register: their left
// texels in one half, the right in the other, mixed across for the top row and the bottom,
// then down. Pixels `live` does not mark keep what `out` held.
template <int Format, bool Swizzled, bool OneRow>
void linearRun(const Pipeline& p, const TextureLevel& level, const FilterTaps& across, const FilterTaps& down,
               int count, const uint8_t* live, uint32_t* __restrict out) {
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
  auto rowOf = [&level](int32_t y) { return level.texels + rowOffset<Swizzled>(level, static_cast<uint32_t>(y)); };
  const uint8_t* oneRowA = OneRow ? rowOf(down.first[0]) : nullptr;
  const uint8_t* oneRowB = OneRow ? rowOf(down.second[0]) : nullptr;
  const __m128i oneRowBottom = _mm_set1_epi16(static_cast<int16_t>(down.weight[0]));
  const __m128i oneRowTop = _mm_sub_epi16(full, oneRowBottom);
  // Pixel i's left and right texels of its top row (in `top`) and bottom row, as two 32-bit lanes.
  auto texels = [&](int i, __m128i& top, __m128i& bottom) {
    const uint8_t* rowA = OneRow ? oneRowA : rowOf(down.first[i]);
    const uint8_t* rowB = OneRow ? oneRowB : rowOf(down.second[i]);
    const uint32_t xa = static_cast<uint32_t>(across.first[i]), xb = static_cast<uint32_t>(across.second[i]);
    if (Format == 3 && !Swizzled && xb == xa + 1) {
      top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowA + xa * 4));
      bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rowB + xa * 4));
      return;
    }
    const uint32_t columnA = columnOffset<Swizzled>(byteColumn<Format>(xa));
    const uint32_t columnB = columnOffset<Swizzled>(byteColumn<Format>(xb));
    auto two = [](uint32_t left, uint32_t right) {
      return _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(left)), _mm_cvtsi32_si128(static_cast<int>(right)));
    };
    top = two(texelAt<Format>(p, rowA + columnA, xa), texelAt<Format>(p, rowA + columnB, xb));
    bottom = two(texelAt<Format>(p, rowB + columnA, xa), texelAt<Format>(p, rowB + columnB, xb));
  };
  // Pixels i and i + 1, as 16-bit lanes.
  auto pair = [&](int i) {
    __m128i top0, bottom0, top1, bottom1;
    texels(i, top0, bottom0);
    texels(i + 1, top1, bottom1);
    const __m128i right = pairWeights(across.weight + i), left = _mm_sub_epi16(full, right);
    const __m128i top = _mm_unpacklo_epi32(top0, top1), bottom = _mm_unpacklo_epi32(bottom0, bottom1);
    const __m128i upper = mixLanes(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), left, right);
    const __m128i lower = mixLanes(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), left, right);
    if constexpr (OneRow) return mixLanes(upper, lower, oneRowTop, oneRowBottom);
    const __m128i below = pairWeights(down.weight + i);
    return mixLanes(upper, lower, _mm_sub_epi16(full, below), below);
  };
  for (int i = 0; i < count; i += 4) {
    const __m128i four = _mm_packus_epi16(pair(i), pair(i + 2));
    if (!live && i + 4 <= count) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), four);
      continue;
    }
    alignas(16) uint32_t texels[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(texels), four);
    for (int k = 0; k < 4 && i + k < count; ++k) {
      if (!live || live[i + k]) out[i + k] = texels[k];
    }
  }
}

// The texels of a span from one level, with the texel format fixed. Coordinates step in fixed
// point where that is exact (see exactFixedPoint), else as floats exactly as the span steps its
// attributes, divided by w at each pixel unless w stays 1. A coordinate that does not change
// along the span is looked up once. The linear filter finds the taps of all pixels first, then
// mixes four pixels at a time.
template <bool Linear, int Format, bool Swizzled>
void sampleSingleLevelSpan(const Pipeline& p, const Span& s, const uint8_t* live, uint32_t* __restrict out) {
  const TextureLevel level = p.levels[0];
  const int count = s.x1 - s.x0;
  if (count <= 0) return;
  if (!level.texels) {
    std::fill(out, out + count, 0u);
    return;
  }
  const Axis across{static_cast<float>(level.width), level.width, p.clampU};
  const Axis down{static_cast<float>(level.height), level.height, p.clampV};
  auto fetch = [&p, &level](int x, int y) { return fetchTexel<Format, Swizzled>(p, level, x, y); };
  auto wanted = [live](int i) { return !live || live[i]; };
  // Nearest: each pixel's texel from its coordinates along both axes (as `across` and `down`
  // give them).
  auto emit = [&](auto xAt, auto yAt, bool rowFixed) {
    if (rowFixed) {
      int y = yAt(0);
      for (int i = 0; i < count; ++i) {
        int x = xAt(i);
        if (wanted(i)) out[i] = fetch(x, y);
      }
    } else {
      for (int i = 0; i < count; ++i) {
        int x = xAt(i), y = yAt(i);
        if (wanted(i)) out[i] = fetch(x, y);
      }
    }
  };
  // Linear: the rows' taps (one pair for the span when `rowFixed`: the first), then the texels.
  auto mixColumns = [&](const FilterTaps& columns, FilterTaps& rows, bool rowFixed) {
    if (rowFixed) return linearRun<Format, Swizzled, true>(p, level, columns, rows, count, live, out);
    linearRun<Format, Swizzled, false>(p, level, columns, rows, count, live, out);
  };
  FixedCoordinates f;
  if (exactFixedPoint(level, s, count, f)) {
    const int shift = f.shift;
    int32_t x = f.x, y = f.y;
    if constexpr (!Linear && !Swizzled && Format == 3) {
      if (const uint8_t* row = lyingRow(level, f, count, p.clampV)) {
        if (!live) {
          std::memcpy(out, row, static_cast<size_t>(count) * 4);
        } else {
          for (int i = 0; i < count; ++i)
            if (live[i]) std::memcpy(out + i, row + static_cast<size_t>(i) * 4, 4);
        }
        return;
      }
    }
    // Called with i = 0, 1, 2... in turn: the coordinates step as i does.
    if constexpr (!Linear) {
      emit(
          [&](int) {
            int t = across.nearest(x, shift);
            x += f.dx;
            return t;
          },
          [&](int) {
            int t = down.nearest(y, shift);
            y += f.dy;
            return t;
          },
          f.dy == 0);
    } else {
      FilterTaps columns, rows;
      linearTaps(across, x, f.dx, shift, count, columns);
      linearTaps(down, y, f.dy, shift, f.dy == 0 ? 1 : count, rows);
      mixColumns(columns, rows, f.dy == 0);
    }
    return;
  }
  float w = s.a[kAttrIW], u = s.a[kAttrU], v = s.a[kAttrV];
  const float dw = s.dx[kAttrIW], du = s.dx[kAttrU], dv = s.dx[kAttrV];
  if (w == 1.0f && dw == 0.0f) {
    // w stays 1 (u / 1 is u).
    if constexpr (!Linear) {
      if (dv == 0.0f) return nearestRow(across, down.nearest(v), u, du, count, wanted, fetch, out);
      emit(
          [&](int) {
            int t = across.nearest(u);
            u += du;
            return t;
          },
          [&](int) {
            int t = down.nearest(v);
            v += dv;
            return t;
          },
          dv == 0.0f);
    } else {
      FilterTaps rows;
      const FilterTaps& columns = floatColumns(p, across, u, du, count);
      if (dv == 0.0f) {
        down.linear(v, rows.first[0], rows.second[0], rows.weight[0]);
      } else {
        float t[FilterTaps::kRoom];
        for (int i = 0; i < count; ++i, v += dv) t[i] = v;
        linearTaps(down, t, count, rows);
      }
      mixColumns(columns, rows, dv == 0.0f);
    }
    return;
  }
  // Perspective: both coordinates change with w at every pixel.
  if constexpr (Linear) {
    float tu[FilterTaps::kRoom], tv[FilterTaps::kRoom];
    int i = 0;
    // The sums one after the other, the divisions four at a time.
    for (; i + 4 <= count; i += 4) {
      const float u1 = u + du, u2 = u1 + du, u3 = u2 + du, v1 = v + dv, v2 = v1 + dv, v3 = v2 + dv;
      const float w1 = w + dw, w2 = w1 + dw, w3 = w2 + dw;
      const __m128 ws = _mm_setr_ps(w, w1, w2, w3);
      _mm_storeu_ps(tu + i, _mm_div_ps(_mm_setr_ps(u, u1, u2, u3), ws));
      _mm_storeu_ps(tv + i, _mm_div_ps(_mm_setr_ps(v, v1, v2, v3), ws));
      u = u3 + du, v = v3 + dv, w = w3 + dw;
    }
    for (; i < count; ++i, w += dw, u += du, v += dv) tu[i] = u / w, tv[i] = v / w;
    FilterTaps columns, rows;
    linearTaps(across, tu, count, columns);
    linearTaps(down, tv, count, rows);
    mixColumns(columns, rows, false);
  } else {
    for (int i = 0; i < count; ++i, w += dw, u += du, v += dv) {
      if (wanted(i)) out[i] = fetch(across.nearest(u / w), down.nearest(v / w));
    }
  }
}

template <bool Linear, bool Swizzled, int... Formats>
constexpr std::array<SpanSamplerRoutine, 8> singleLevelSpanTable(std::integer_sequence<int, Formats...>) {
  return {&sampleSingleLevelSpan<Linear, Formats, Swizzled>...};
}
constexpr std::array<SpanSamplerRoutine, 8> kSingleLevelSpanSamplers[2][2] = {
    {singleLevelSpanTable<false, false>(std::make_integer_sequence<int, 8>()),
     singleLevelSpanTable<false, true>(std::make_integer_sequence<int, 8>())},
    {singleLevelSpanTable<true, false>(std::make_integer_sequence<int, 8>()),
     singleLevelSpanTable<true, true>(std::make_integer_sequence<int, 8>())},
};

// Mip levels: each pixel through sampleTexture, with the span's level of detail, or in slope
// mode the one its w gives.
void sampleLevelsSpan(const Pipeline& p, const Span& s, const uint8_t* live, uint32_t* out) {
  int count = s.x1 - s.x0;
  float w = s.a[kAttrIW], u = s.a[kAttrU], v = s.a[kAttrV];
  for (int i = 0; i < count; ++i, w += s.dx[kAttrIW], u += s.dx[kAttrU], v += s.dx[kAttrV]) {
    if (live && !live[i]) continue;
    float lod = s.lod;
    if (p.levelMode == 2) lod = std::log2(std::max(p.levelSlope / w, 1.0e-20f));
    out[i] = sampleTexture(p, u / w, v / w, lod);
  }
}

// 4- and 8-bit indices: their colours, looked up once for the draws, and again only when the
// palette, the palette word or the texel format changed (draws change other state far more often).
void lookUpSmallPalette(const Machine& m, Pipeline& p) {
  const uint32_t from[3] = {m.clutVersion, m.regs[0xC5], static_cast<uint32_t>(p.texFormat)};
  if (p.smallPaletteValid && std::equal(from, from + 3, p.smallPaletteFrom)) return;
  uint32_t count = p.texFormat == 4 ? 16 : 256;
  for (uint32_t i = 0; i < count; ++i) p.smallPalette[i] = paletteEntry(p, i);
  std::copy(from, from + 3, p.smallPaletteFrom);
  p.smallPaletteValid = true;
}

}  // namespace

void prepareTexture(Machine& m, Pipeline& p) {
  const uint32_t* r = m.regs;
  p.texFormat = static_cast<int>(r[0xC3] & 15);
  if (p.texFormat > 7) p.texFormat = 3;  // compressed formats are not drawn by the engine
  p.swizzled = r[0xC2] & 1;
  p.maxLevel = static_cast<int>((r[0xC2] >> 16) & 7);
  p.minFilter = static_cast<int>(r[0xC6] & 7);
  p.magFilter = static_cast<int>((r[0xC6] >> 8) & 7);
  p.clampU = r[0xC7] & 1;
  p.clampV = (r[0xC7] >> 8) & 1;
  p.levelMode = static_cast<int>(r[0xC8] & 3);
  p.levelBias = static_cast<float>(static_cast<int8_t>((r[0xC8] >> 16) & 0xFF)) / 16.0f;
  p.levelSlope = m.float24(0xD0);
  p.clutFormat = static_cast<int>(r[0xC5] & 3);
  p.clutShift = static_cast<int>((r[0xC5] >> 2) & 31);
  p.clutMask = static_cast<int>((r[0xC5] >> 8) & 0xFF);
  p.clutStart = static_cast<int>((r[0xC5] >> 16) & 31);
  p.clut = m.clut;
  if (p.texFormat == 4 || p.texFormat == 5) lookUpSmallPalette(m, p);
  p.fetch = (p.swizzled ? kSwizzledFetch : kLinearFetch)[static_cast<size_t>(p.texFormat)];
  int bits = kBitsPerTexel[p.texFormat];
  for (int i = 0; i < 8; ++i) {
    TextureLevel& level = p.levels[i];
    level.texels = nullptr;
    level.widthShift = std::min(static_cast<int>(r[0xB8 + i] & 15), 9);
    level.heightShift = std::min(static_cast<int>((r[0xB8 + i] >> 8) & 15), 9);
    level.width = 1 << level.widthShift;
    level.height = 1 << level.heightShift;
    if (i > p.maxLevel) continue;
    level.bufferWidth = static_cast<int>(r[0xA8 + i] & 0x7FF);
    level.rowBytes = level.bufferWidth * bits / 8;
    int rows = level.height;
    if (p.swizzled) {
      level.rowBytes = (level.rowBytes + 15) & ~15;
      rows = (rows + 7) & ~7;
    }
    // Texels beyond the buffer width would read the next rows: the level must hold them all.
    if (level.bufferWidth < level.width || level.rowBytes == 0) continue;
    uint32_t address = (m.arg(0xA0 + i) | (r[0xA8 + i] & 0x0F0000u) << 8) & 0x0FFFFFFFu;
    level.texels = m.memory.span(address, static_cast<uint32_t>(level.rowBytes) * static_cast<uint32_t>(rows));
  }
  // Without mip levels, and with the minifying and magnifying filters alike, the level of
  // detail does not matter.
  bool singleLevel = p.maxLevel == 0 && p.levelMode == 0 && (p.minFilter & 1) == (p.magFilter & 1);
  p.texelsMayLie = singleLevel && p.texFormat == 3 && !p.swizzled && (p.magFilter & 1) == 0;
  if (singleLevel) {
    p.sampler = kSingleLevelSamplers[p.magFilter & 1][p.swizzled ? 1 : 0][static_cast<size_t>(p.texFormat)];
    p.spanSampler = kSingleLevelSpanSamplers[p.magFilter & 1][p.swizzled ? 1 : 0][static_cast<size_t>(p.texFormat)];
  } else {
    p.sampler = &sampleTexture;
    p.spanSampler = &sampleLevelsSpan;
  }
}

const uint32_t* texelsAsTheyLie(const Pipeline& p, const Span& s) {
  const TextureLevel& level = p.levels[0];
  const float width = static_cast<float>(level.width);
  // w stays 1 and u steps by one texel (a power of two: exactly) while v stays put.
  if (!p.texelsMayLie || !level.texels || s.a[kAttrIW] != 1.0f || s.dx[kAttrIW] != 0.0f || s.dx[kAttrV] != 0.0f ||
      s.dx[kAttrU] * width != 1.0f) {
    return nullptr;
  }
  // In texels (times a power of two: exact), x + i for each pixel i is a sum the float steps
  // make exactly when it keeps x's fraction bits below 2^24: it stays below the width (at most
  // 2^9), so 15 fraction bits are room enough. Then the texels are columns floor(x) + i.
  const float x = s.a[kAttrU] * width, y = s.a[kAttrV] * static_cast<float>(level.height);
  const int count = s.x1 - s.x0;
  if (!(x >= 0.0f && x < width && std::fabs(y) < 65536.0f) || fractionBits(x) > 15) return nullptr;
  const int first = static_cast<int>(x);
  if (first + count > level.width) return nullptr;
  const int row = wrap(floorInt(y), level.height, p.clampV);
  const uint8_t* texels =
      level.texels + rowOffset<false>(level, static_cast<uint32_t>(row)) + static_cast<size_t>(first) * 4;
  if ((reinterpret_cast<uintptr_t>(texels) & 3) != 0) return nullptr;
  return reinterpret_cast<const uint32_t*>(texels);
}

uint32_t sampleTexture(const Pipeline& p, float u, float v, float lod) {
  int filter = p.magFilter;
  // Constant mode: the bias alone; slope mode: the caller gives log2(slope x w) as `lod`.
  float level = p.levelMode == 1 ? p.levelBias : lod + p.levelBias;
  if (level > 0) filter = p.minFilter;
  bool linear = filter & 1;
  if (filter < 4 || p.maxLevel == 0) return sampleLevel(p, p.levels[0], u, v, linear);
  level = std::clamp(level, 0.0f, static_cast<float>(p.maxLevel));
  if (!(level == level)) level = 0;
  if (filter < 6) {
    int nearest = static_cast<int>(level + 0.5f);
    return sampleLevel(p, p.levels[nearest], u, v, linear);
  }
  int base = static_cast<int>(level);
  int weight = static_cast<int>((level - static_cast<float>(base)) * 256.0f);
  uint32_t a = sampleLevel(p, p.levels[base], u, v, linear);
  if (weight == 0 || base >= p.maxLevel) return a;
  return mix(a, sampleLevel(p, p.levels[base + 1], u, v, linear), weight);
}

}  // namespace platform::ge
