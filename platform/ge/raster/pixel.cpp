#include "platform/ge/raster/pixel.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/ge/raster/pixel_format.h"
#include "platform/ge/raster/texture.h"

namespace platform::ge {

namespace {

inline int channel(uint32_t c, int i) { return static_cast<int>((c >> (8 * i)) & 0xFF); }
inline uint32_t pack(int r, int g, int b, int a) {
  return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b) << 16 |
         static_cast<uint32_t>(a) << 24;
}
inline int mul255(int a, int b) { return (a * b + 127) / 255; }
inline int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline int toChannel(float v) {
  // (int)(v held in 0..255, NaN giving 0, + 0.5f). The hold is max then min in that order:
  // maxss gives its second operand (0) for a NaN.
  __m128 held = _mm_min_ss(_mm_max_ss(_mm_set_ss(v), _mm_setzero_ps()), _mm_set_ss(255.0f));
  return _mm_cvttss_si32(_mm_add_ss(held, _mm_set_ss(0.5f)));
}

// x / 255 in each 16-bit lane, for x below 65535, without a division: x 0x8081 / 2^23, whose error
// (x / 255 x 127 / 2^23, below 0.004) never reaches past a whole number (x / 255 is at most
// 254 / 255 past one).
inline __m128i divide255Lanes(__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(-0x7F7F)), 7); }

// A colour's channels in the low four 16-bit lanes, and back.
inline __m128i lanes(uint32_t c) {
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(c)), _mm_setzero_si128());
}
inline uint32_t packLanes(__m128i v) { return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))); }

// (src x weight + dst x (255 - weight) + 127) / 255 for red, green and blue; src's alpha.
// `weight` is 0..255. The sum is (src - dst) weight + 255 dst + 127, made modulo 2^16 (it lies
// in 0..65152).
inline uint32_t weighted(uint32_t src, uint32_t dst, uint32_t weight) {
  __m128i d = lanes(dst);
  __m128i sum =
      _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(lanes(src), d), _mm_set1_epi16(static_cast<int16_t>(weight))),
                    _mm_sub_epi16(_mm_slli_epi16(d, 8), d));
  uint32_t mixed = packLanes(divide255Lanes(_mm_add_epi16(sum, _mm_set1_epi16(127))));
  return (mixed & 0x00FFFFFFu) | (src & 0xFF000000u);
}

// (a t + 127) / 255 for each channel.
inline uint32_t modulated(uint32_t a, uint32_t t) {
  return packLanes(divide255Lanes(_mm_add_epi16(_mm_mullo_epi16(lanes(a), lanes(t)), _mm_set1_epi16(127))));
}

// toChannel of four values, packed as a colour (the first value in the low byte).
inline uint32_t channelsOf(__m128 v) {
  __m128 held = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(255.0f));
  __m128i whole = _mm_cvttps_epi32(_mm_add_ps(held, _mm_set1_ps(0.5f)));
  whole = _mm_packs_epi32(whole, whole);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(whole, whole)));
}
inline uint32_t toChannels(const float* v) { return channelsOf(_mm_loadu_ps(v)); }

// Red, green and blue of two colours added, each held at 255; a's alpha.
inline uint32_t addHeld(uint32_t a, uint32_t b) {
  return static_cast<uint32_t>(_mm_cvtsi128_si32(
      _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(a)), _mm_cvtsi32_si128(static_cast<int>(b & 0x00FFFFFFu)))));
}

template <int Format>
inline uint32_t readPixel(const uint8_t* row, int x) {
  if constexpr (Format == kFormat8888) {
    uint32_t c;
    std::memcpy(&c, row + x * 4, 4);
    return c;
  } else {
    uint16_t c;
    std::memcpy(&c, row + x * 2, 2);
    return decodeColor16(c, Format);
  }
}

template <int Format>
inline void writePixel(uint8_t* row, int x, uint32_t c) {
  if constexpr (Format == kFormat8888) {
    std::memcpy(row + x * 4, &c, 4);
  } else {
    uint16_t v = static_cast<uint16_t>(encodeColor16(c, Format));
    std::memcpy(row + x * 2, &v, 2);
  }
}

// Test functions: 0 never, 1 always, then =, !=, <, <=, >, >= of value against reference.
// Bit (less, equal, greater) of a function's entry: whether it passes for that order; the
// order found without a branch.
constexpr uint8_t kPassingOrders[8] = {0, 7, 2, 5, 1, 3, 4, 6};
inline bool ordersPass(uint32_t orders, int value, int reference) {
  int order = (value > reference) + (value >= reference);  // 0 less, 1 equal, 2 greater
  return (orders >> order) & 1;
}
inline bool passes(int function, int value, int reference) {
  return ordersPass(kPassingOrders[function & 7], value, reference);
}

// Marks each of `count` pixels whose stored depth passes `function` against one depth `z`
// (as passes(function, z, depth[i])), sixteen at a time: the orders of z against each depth
// (compared as signed after moving both by 2^15), kept where the function passes them.
inline void markPassing(uint8_t* live, const uint16_t* depth, int count, int function, int z) {
  const uint32_t orders = kPassingOrders[function & 7];
  auto all = [](bool on) { return _mm_set1_epi32(on ? -1 : 0); };
  const __m128i less = all(orders & 1), equal = all(orders & 2), greater = all(orders & 4);
  const __m128i bias = _mm_set1_epi16(-0x8000), value = _mm_xor_si128(_mm_set1_epi16(static_cast<int16_t>(z)), bias);
  auto eight = [&](const uint16_t* at) {
    __m128i stored = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), bias);
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_cmpgt_epi16(stored, value), less),
                                     _mm_and_si128(_mm_cmpeq_epi16(stored, value), equal)),
                        _mm_and_si128(_mm_cmpgt_epi16(value, stored), greater));
  };
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i marks = _mm_and_si128(_mm_packs_epi16(eight(depth + i), eight(depth + i + 8)), _mm_set1_epi8(1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(live + i), marks);
  }
  for (; i < count; ++i) live[i] = ordersPass(orders, z, depth[i]);
}

// Factor of the blend, per channel, in 1/255 (up to 510 for the doubled alphas).
inline int blendFactor(int code, bool isSource, int ch, uint32_t src, uint32_t dst, uint32_t fix) {
  switch (code) {
    case 0:
      return channel(isSource ? dst : src, ch);
    case 1:
      return 255 - channel(isSource ? dst : src, ch);
    case 2:
      return channel(src, 3);
    case 3:
      return 255 - channel(src, 3);
    case 4:
      return channel(dst, 3);
    case 5:
      return 255 - channel(dst, 3);
    case 6:
      return 2 * channel(src, 3);
    case 7:
      return std::max(0, 255 - 2 * channel(src, 3));
    case 8:
      return 2 * channel(dst, 3);
    case 9:
      return std::max(0, 255 - 2 * channel(dst, 3));
    default:
      return channel(fix, ch);
  }
}

// The texture function; inlined into the span routines.
[[gnu::always_inline]] inline uint32_t combine(const Pipeline& p, uint32_t f, uint32_t t) {
  // Modulating, all four channels at once: a texel alpha of 255 gives the fragment's alpha.
  if (p.textureFunction == 0 && !p.colorDoubling) return modulated(f, p.textureAlpha ? t : t | 0xFF000000u);
  int r, g, b;
  int af = channel(f, 3), at = channel(t, 3);
  int a = p.textureAlpha ? mul255(af, at) : af;
  switch (p.textureFunction) {
    case 1:  // decal
      if (p.textureAlpha) {
        r = (channel(f, 0) * (255 - at) + channel(t, 0) * at + 127) / 255;
        g = (channel(f, 1) * (255 - at) + channel(t, 1) * at + 127) / 255;
        b = (channel(f, 2) * (255 - at) + channel(t, 2) * at + 127) / 255;
      } else {
        r = channel(t, 0), g = channel(t, 1), b = channel(t, 2);
      }
      a = af;
      break;
    case 2:  // blend with the environment colour
      r = (channel(f, 0) * (255 - channel(t, 0)) + channel(p.envColor, 0) * channel(t, 0) + 127) / 255;
      g = (channel(f, 1) * (255 - channel(t, 1)) + channel(p.envColor, 1) * channel(t, 1) + 127) / 255;
      b = (channel(f, 2) * (255 - channel(t, 2)) + channel(p.envColor, 2) * channel(t, 2) + 127) / 255;
      break;
    case 3:  // replace
      r = channel(t, 0), g = channel(t, 1), b = channel(t, 2);
      a = p.textureAlpha ? at : af;
      break;
    case 4:  // add
      r = std::min(channel(f, 0) + channel(t, 0), 255);
      g = std::min(channel(f, 1) + channel(t, 1), 255);
      b = std::min(channel(f, 2) + channel(t, 2), 255);
      break;
    default:  // modulate
      r = mul255(channel(f, 0), channel(t, 0));
      g = mul255(channel(f, 1), channel(t, 1));
      b = mul255(channel(f, 2), channel(t, 2));
  }
  if (p.colorDoubling) { r = std::min(r * 2, 255), g = std::min(g * 2, 255), b = std::min(b * 2, 255); }
  return pack(r, g, b, a);
}

// What stays the same along a span, worked out once before its pixels.
struct SpanConstants {
  bool flatColor;  // the primary colour does not change: `color` is its channels
  uint32_t color;
  bool flatExtras;  // nor do the secondary colour and fog: `extras` are their channels
  uint32_t extras;
  bool untinted;  // the texture function gives the texel itself (or with alpha 255 ORed in)
  uint32_t texelAlpha;
};

// Four values all zero (of either sign), tested on their bits: under the emulator each float
// comparison is a helper call.
inline bool flat(const float* dx, int first) {
  uint32_t bits[4];
  std::memcpy(bits, dx + first, sizeof(bits));
  return ((bits[0] | bits[1] | bits[2] | bits[3]) & 0x7FFFFFFFu) == 0;
}

// The secondary colour and the fog factor (x 255) as channels, from those attributes in order.
inline uint32_t extraChannels(__m128 extras) {
  return channelsOf(_mm_mul_ps(extras, _mm_setr_ps(1.0f, 1.0f, 1.0f, 255.0f)));
}
inline uint32_t extraChannels(const float* a) { return extraChannels(_mm_loadu_ps(a + kAttrSR)); }

template <bool Textured, bool Extras>
inline SpanConstants spanConstants(const Pipeline& p, const Span& s) {
  static_assert(kAttrG == kAttrR + 1 && kAttrB == kAttrR + 2 && kAttrA == kAttrR + 3);
  static_assert(kAttrSG == kAttrSR + 1 && kAttrSB == kAttrSR + 2 && kAttrFog == kAttrSR + 3);
  SpanConstants k{};
  // Adding a change of zero leaves a value as it is (a zero's sign aside, which the channel
  // conversion does not see).
  k.flatColor = flat(s.dx, kAttrR);
  if (k.flatColor) k.color = toChannels(s.a + kAttrR);
  if constexpr (Extras) {
    k.flatExtras = flat(s.dx, kAttrSR);
    if (k.flatExtras) k.extras = extraChannels(s.a);
  }
  if constexpr (Textured) {
    // Modulating by white gives the texel: (255 t + 127) / 255 = t.
    k.untinted = k.flatColor && k.color == 0xFFFFFFFFu && p.textureFunction == 0 && !p.colorDoubling;
    k.texelAlpha = p.textureAlpha ? 0u : 0xFF000000u;
  }
  return k;
}

// A pixel's attributes, four to a register: z, 1/w, u, v; the primary colour; the secondary
// colour and fog. Stepping adds the change per pixel lane by lane (the same sums as one by one).
struct Attributes {
  __m128 position, color, extras;
  static_assert(kAttrCount == 12 && kAttrR == 4 && kAttrSR == 8);
  explicit Attributes(const float* a)
      : position(_mm_loadu_ps(a)), color(_mm_loadu_ps(a + kAttrR)), extras(_mm_loadu_ps(a + kAttrSR)) {}
};

// The texel of one pixel from its attributes, through the pipeline's sampler.
inline uint32_t sampleAt(const Pipeline& p, const Span& s, const Attributes& a) {
  alignas(16) float position[4];
  _mm_store_ps(position, a.position);
  float w = position[kAttrIW];
  float lod = s.lod;
  if (p.levelMode == 2) lod = std::log2(std::max(p.levelSlope / w, 1.0e-20f));
  return p.sampler(p, position[kAttrU] / w, position[kAttrV] / w, lod);
}

// Spans of at least this many pixels sample their texels in one loop whatever they are.
constexpr int kLongSpan = 16;

// The colour a fragment takes before the tests: vertex colour, texture, secondary colour, fog.
template <bool Textured, bool Extras>
[[gnu::always_inline]] inline uint32_t fragmentColor(const Pipeline& p, const SpanConstants& k, const Attributes& a,
                                                     uint32_t texel) {
  uint32_t c = k.flatColor ? k.color : channelsOf(a.color);
  if constexpr (Textured) c = k.untinted ? texel | k.texelAlpha : combine(p, c, texel);
  if constexpr (Extras) {
    uint32_t extra = k.flatExtras ? k.extras : extraChannels(a.extras);
    c = addHeld(c, extra);
    if (p.fog) c = weighted(c, p.fogColor, extra >> 24);
  }
  return c;
}

// The depth of a fragment: its z held in 0..65535 (NaN gives 0), truncated. The hold is max
// then min in that order: maxss gives its second operand (0) for a NaN.
inline int depthValue(__m128 z) {
  return _mm_cvttss_si32(_mm_min_ss(_mm_max_ss(z, _mm_setzero_ps()), _mm_set_ss(65535.0f)));
}
inline int depthValue(float zf) { return depthValue(_mm_set_ss(zf)); }

// Stencil values live in the colour buffer's alpha bits; read as 8-bit alpha.
inline int stencilStep(int format) { return format == kFormat8888 ? 1 : (format == kFormat4444 ? 17 : 255); }

// How a span routine blends: not at all, the usual transparency (inline), or through the
// pipeline's blend routine.
enum BlendKind : int { kNoBlend, kTransparency, kOtherBlend };

// Source alpha and one minus source alpha, added: the usual transparency; the same results as
// the general routine.
// Opaque and fully transparent sources take one colour or the other whole.
inline uint32_t transparency(uint32_t src, uint32_t dst) {
  uint32_t alpha = src >> 24;
  if (alpha == 0xFF) return src;
  if (alpha == 0) return dst & 0x00FFFFFFu;
  return weighted(src, dst, alpha);
}
inline bool blendsTransparency(const Pipeline& p) { return p.blendSrc == 2 && p.blendDst == 3 && p.blendEquation == 0; }

// Fills [first, last) with `value`, 16 bytes a store, four stores a step.
template <typename T>
inline void fillRun(T* first, T* last, T value) {
  constexpr size_t kPerStore = 16 / sizeof(T);
  T pattern[kPerStore];
  std::fill(pattern, pattern + kPerStore, value);
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern));
  auto* out = reinterpret_cast<__m128i*>(first);
  for (size_t steps = static_cast<size_t>(last - first) / (4 * kPerStore); steps != 0; --steps, out += 4) {
    _mm_storeu_si128(out, block);
    _mm_storeu_si128(out + 1, block);
    _mm_storeu_si128(out + 2, block);
    _mm_storeu_si128(out + 3, block);
  }
  first = reinterpret_cast<T*>(out);
  for (; static_cast<size_t>(last - first) >= kPerStore; first += kPerStore) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(first), block);
  }
  std::fill(first, last, value);
}

// --- four pixels at a time (8888, two pixels of 16-bit channels to a register) ---

// The modulating texture function with a fragment colour `f` (channels in 16-bit lanes, alpha
// 255 where the texture's alpha is not used) over four texels: (f t + 127) / 255 a channel.
inline __m128i modulateFour(__m128i texels, __m128i f) {
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(127);
  __m128i low = divide255Lanes(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), f), half));
  __m128i high = divide255Lanes(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(texels, zero), f), half));
  return _mm_packus_epi16(low, high);
}

// transparency() of four sources over four destinations. Each pixel's red and blue, and its
// green and alpha, go to two 16-bit lanes; s a + d (255 - a) + 127 is (s - d) a + 255 d + 127,
// made modulo 2^16 (the sum itself lies in 0..65152).
inline __m128i transparencyFour(__m128i src, __m128i dst) {
  const __m128i low = _mm_set1_epi32(0x00FF00FF);
  __m128i opaqueOrClear = _mm_srai_epi32(src, 24);  // -1 opaque, 0 clear
  int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(opaqueOrClear, _mm_set1_epi32(-1)));
  if (opaque == 0xFFFF) return src;
  int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(src, _mm_and_si128(src, _mm_set1_epi32(0x00FFFFFF))));
  if (clear == 0xFFFF) return _mm_and_si128(dst, _mm_set1_epi32(0x00FFFFFF));
  __m128i srcGreenAlpha = _mm_srli_epi16(src, 8), dstGreenAlpha = _mm_srli_epi16(dst, 8);
  __m128i srcRedBlue = _mm_and_si128(src, low), dstRedBlue = _mm_and_si128(dst, low);
  // Each pixel's alpha in both of its lanes.
  __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(srcGreenAlpha, 0xF5), 0xF5);
  const __m128i half = _mm_set1_epi16(127);
  auto weigh = [&](__m128i s, __m128i d) {
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(s, d), alpha), _mm_sub_epi16(_mm_slli_epi16(d, 8), d));
    return divide255Lanes(_mm_add_epi16(sum, half));
  };
  __m128i redBlue = weigh(srcRedBlue, dstRedBlue);
  __m128i green = _mm_and_si128(_mm_slli_epi32(weigh(srcGreenAlpha, dstGreenAlpha), 8), _mm_set1_epi32(0x0000FF00));
  return _mm_or_si128(_mm_or_si128(redBlue, green), _mm_andnot_si128(_mm_set1_epi32(0x00FFFFFF), src));
}

// A span whose colour does not change, with no depth and none of the extras: only the texels
// (if any) change along it. 8888 spans that modulate (or take the texel) and blend as
// transparency, or do not blend, go four pixels at a time; one colour and nothing else is a fill.
template <int Format, bool Textured, int Blend>
void drawFlatSpan(const Pipeline& p, const Span& s, const SpanConstants& k, const uint32_t* texels) {
  constexpr int kBytes = Format == kFormat8888 ? 4 : 2;
  uint8_t* row = p.color + static_cast<size_t>(s.y) * p.colorStride * kBytes;
  int count = s.x1 - s.x0;
  if constexpr (!Textured && Blend == kNoBlend) {
    if constexpr (Format == kFormat8888) {
      fillRun(reinterpret_cast<uint32_t*>(row) + s.x0, reinterpret_cast<uint32_t*>(row) + s.x1, k.color);
    } else {
      fillRun(reinterpret_cast<uint16_t*>(row) + s.x0, reinterpret_cast<uint16_t*>(row) + s.x1,
              static_cast<uint16_t>(encodeColor16(k.color, Format)));
    }
    return;
  }
  int i = 0;
  if constexpr (Format == kFormat8888 && Textured && Blend != kOtherBlend) {
    if (k.untinted || (p.textureFunction == 0 && !p.colorDoubling)) {
      // The fragment colour's channels, alpha 255 where the texture's alpha is not used (the
      // fragment's alpha goes in after).
      uint32_t f = k.untinted ? 0xFFFFFFFFu : (p.textureAlpha ? k.color : k.color | 0xFF000000u);
      const __m128i fragment = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(f)), _mm_setzero_si128());
      const __m128i alphaOr = _mm_set1_epi32(static_cast<int>(p.textureAlpha ? 0u : (k.color & 0xFF000000u)));
      const __m128i alphaKeep = _mm_set1_epi32(p.textureAlpha ? -1 : 0x00FFFFFF);
      uint8_t* out = row + static_cast<size_t>(s.x0) * 4;
      auto four = [&](auto colorOf) {
        for (; i + 4 <= count; i += 4) {
          __m128i c = colorOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + i)));
          if constexpr (Blend == kTransparency) {
            c = transparencyFour(c, _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i * 4)));
          }
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i * 4), c);
        }
      };
      if (k.untinted) {
        const __m128i texelAlpha = _mm_set1_epi32(static_cast<int>(k.texelAlpha));
        four([texelAlpha](__m128i t) { return _mm_or_si128(t, texelAlpha); });
      } else {
        four([&](__m128i t) { return _mm_or_si128(_mm_and_si128(modulateFour(t, fragment), alphaKeep), alphaOr); });
      }
    }
  }
  for (; i < count; ++i) {
    int x = s.x0 + i;
    uint32_t c = k.color;
    if constexpr (Textured) c = k.untinted ? texels[i] | k.texelAlpha : combine(p, c, texels[i]);
    if constexpr (Blend == kTransparency) c = transparency(c, readPixel<Format>(row, x));
    if constexpr (Blend == kOtherBlend) c = p.blender(p, c, readPixel<Format>(row, x));
    writePixel<Format>(row, x, c);
  }
}

// Untextured 8888 pixels with the depth test and nothing else, four at a time: the attributes
// stepped from pixel to pixel as ever, then the four depths and colours turned into integers
// side by side (as depthValue and channelsOf do), tested as ordersPass does, and written where
// the test passes. A pixel's test reads the depth stored before the span, which no other pixel
// of the span writes. Answers the first pixel left over, `a` holding its attributes.
inline int depthTestedFours(const Span& s, uint32_t flatColor, bool stepColor, uint32_t passingOrders, bool depthWrite,
                            Attributes& a, const Attributes& change, uint8_t* row, uint16_t* depthRow) {
  auto all = [](bool on) { return _mm_set1_epi32(on ? -1 : 0); };
  const __m128i less = all(passingOrders & 1), equal = all(passingOrders & 2), greater = all(passingOrders & 4);
  const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi32(0x8000), bias16 = _mm_set1_epi16(-0x8000);
  const __m128 noDepth = _mm_setzero_ps(), farthest = _mm_set1_ps(65535.0f);
  const __m128 noChannel = _mm_setzero_ps(), fullChannel = _mm_set1_ps(255.0f), half = _mm_set1_ps(0.5f);
  auto channels = [&](__m128 v) {
    return _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(v, noChannel), fullChannel), half));
  };
  int x = s.x0;
  for (; x + 4 <= s.x1; x += 4) {
    const __m128 p0 = a.position, p1 = _mm_add_ps(p0, change.position), p2 = _mm_add_ps(p1, change.position),
                 p3 = _mm_add_ps(p2, change.position);
    a.position = _mm_add_ps(p3, change.position);
    __m128i colors = _mm_set1_epi32(static_cast<int>(flatColor));
    if (stepColor) {
      const __m128 c0 = a.color, c1 = _mm_add_ps(c0, change.color), c2 = _mm_add_ps(c1, change.color),
                   c3 = _mm_add_ps(c2, change.color);
      a.color = _mm_add_ps(c3, change.color);
      colors =
          _mm_packus_epi16(_mm_packs_epi32(channels(c0), channels(c1)), _mm_packs_epi32(channels(c2), channels(c3)));
    }
    // The four depths (maxps gives its second operand, 0, for a NaN).
    const __m128 z = _mm_movelh_ps(_mm_unpacklo_ps(p0, p1), _mm_unpacklo_ps(p2, p3));
    const __m128i depth = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(z, noDepth), farthest));
    const __m128i storedDepths = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(depthRow + x));
    const __m128i stored = _mm_unpacklo_epi16(storedDepths, zero);
    const __m128i pass = _mm_or_si128(_mm_or_si128(_mm_and_si128(_mm_cmpgt_epi32(stored, depth), less),
                                                   _mm_and_si128(_mm_cmpeq_epi32(stored, depth), equal)),
                                      _mm_and_si128(_mm_cmpgt_epi32(depth, stored), greater));
    const int passing = _mm_movemask_epi8(pass);
    if (passing == 0) continue;
    auto* out = reinterpret_cast<__m128i*>(row + static_cast<size_t>(x) * 4);
    if (passing == 0xFFFF) {
      _mm_storeu_si128(out, colors);
    } else {
      _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(pass, colors), _mm_andnot_si128(pass, _mm_loadu_si128(out))));
    }
    if (depthWrite) {
      // To 16 bits: moved by 2^15 into the signed range, packed, moved back.
      const __m128i depths = _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(depth, bias), zero), bias16);
      const __m128i pass16 = _mm_packs_epi32(pass, zero);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(depthRow + x),
                       _mm_or_si128(_mm_and_si128(pass16, depths), _mm_andnot_si128(pass16, storedDepths)));
    }
  }
  return x;
}

template <int Format, bool Textured, bool DepthTest, int Blend, bool Extras>
void drawSpan(const Pipeline& p, const Span& s) {
  constexpr int kBytes = Format == kFormat8888 ? 4 : 2;
  uint8_t* row = p.color + static_cast<size_t>(s.y) * p.colorStride * kBytes;
  uint16_t* depthRow = p.depth ? p.depth + static_cast<size_t>(s.y) * p.depthStride : nullptr;
  const SpanConstants k = spanConstants<Textured, Extras>(p, s);
  // The texels of the span's pixels first, in the sampler's own loop, where that pays: for
  // spans that need no divide per pixel, long spans, and those that go four pixels at a time.
  // Short spans in perspective sample pixel by pixel, as the tests let them through.
  uint32_t texelCopies[Textured ? kMaxSpanPixels : 1];
  const uint32_t* texels = texelCopies;
  bool batch = false;
  // The pixels that pass the depth test, where a flat depth marked them for the whole span.
  uint8_t live[DepthTest ? kMaxSpanPixels : 1];
  bool marked = false;
  if constexpr (Textured) {
    bool affine = s.a[kAttrIW] == 1.0f && s.dx[kAttrIW] == 0.0f;
    batch = affine || s.x1 - s.x0 >= kLongSpan || (!DepthTest && !Extras);
    // Texels as they lie in memory are read there, unless the span writes over them.
    const uint32_t* lying = batch && p.texelsMayLie ? texelsAsTheyLie(p, s) : nullptr;
    if (lying) {
      auto apart = [lying, &s](const void* buffer, int bytes) {
        auto first = reinterpret_cast<uintptr_t>(buffer) + static_cast<uintptr_t>(s.x0) * bytes;
        auto last = reinterpret_cast<uintptr_t>(buffer) + static_cast<uintptr_t>(s.x1) * bytes;
        auto texelsFirst = reinterpret_cast<uintptr_t>(lying);
        auto texelsLast = reinterpret_cast<uintptr_t>(lying + (s.x1 - s.x0));
        return texelsLast <= first || last <= texelsFirst;
      };
      if (apart(row, kBytes) && (!depthRow || apart(depthRow, 2))) {
        texels = lying;
      } else {
        lying = nullptr;
      }
    }
    if (!lying && batch && DepthTest && !(Extras && p.stencil)) {
      // Pixels that fail the depth test (or the depth range) need no texel. (The stencil
      // counts depth failures: with it, every pixel's.)
      if (!Extras && s.dx[kAttrZ] == 0.0f) {
        markPassing(live, depthRow + s.x0, s.x1 - s.x0, p.depthFunc, depthValue(s.a[kAttrZ]));
        marked = true;
      } else {
        float zf = s.a[kAttrZ];
        for (int x = s.x0; x < s.x1; ++x, zf += s.dx[kAttrZ]) {
          int z = depthValue(zf);
          bool inRange = !Extras || (z >= p.minZ && z <= p.maxZ);
          live[x - s.x0] = inRange && passes(p.depthFunc, z, depthRow[x]);
        }
      }
      p.spanSampler(p, s, live, texelCopies);
    } else if (!lying && batch) {
      p.spanSampler(p, s, nullptr, texelCopies);
    }
  }
  if constexpr (!DepthTest && !Extras) {
    // Without depth and extras, z matters not at all.
    if (k.flatColor) return drawFlatSpan<Format, Textured, Blend>(p, s, k, texels);
  }
  if constexpr (DepthTest && !Extras) {
    // One colour at one depth (2D drawn with the depth test on): nothing to step. Each run
    // of pixels that pass the test is drawn as a span without depth (four pixels at a time
    // where that goes): a pixel's test reads the depth stored before the span, which no
    // other pixel of the span writes.
    if (k.flatColor && (!Textured || batch) && s.dx[kAttrZ] == 0.0f) {
      const int z = depthValue(s.a[kAttrZ]);
      const int count = s.x1 - s.x0;
      if (!marked) markPassing(live, depthRow + s.x0, count, p.depthFunc, z);
      Span run = s;
      for (int i = 0; i < count;) {
        // The marks are 0 or 1.
        const void* passing = std::memchr(live + i, 1, static_cast<size_t>(count - i));
        if (!passing) break;
        i = static_cast<int>(static_cast<const uint8_t*>(passing) - live);
        const void* failing = std::memchr(live + i, 0, static_cast<size_t>(count - i));
        const int end = failing ? static_cast<int>(static_cast<const uint8_t*>(failing) - live) : count;
        if (p.depthWrite) std::fill(depthRow + s.x0 + i, depthRow + s.x0 + end, static_cast<uint16_t>(z));
        run.x0 = s.x0 + i;
        run.x1 = s.x0 + end;
        drawFlatSpan<Format, Textured, Blend>(p, run, k, texels + i);
        i = end;
      }
      return;
    }
  }
  // The colours step only where they are read per pixel (not flat).
  const bool stepColor = !k.flatColor, stepExtras = Extras && !k.flatExtras;
  Attributes a(s.a);
  const Attributes change(s.dx);
  // Read once: the buffers' stores could alias the pipeline for all the compiler knows.
  const uint32_t depthPasses = kPassingOrders[p.depthFunc & 7];
  const bool depthWrite = p.depthWrite;
  const int x1 = s.x1;
  int x = s.x0;
  if constexpr (Format == kFormat8888 && !Textured && DepthTest && Blend == kNoBlend && !Extras) {
    x = depthTestedFours(s, k.color, stepColor, depthPasses, depthWrite, a, change, row, depthRow);
  }
  for (; x < x1; ++x) {
    // This pixel's attributes; the next pixel's from here on.
    const Attributes here = a;
    int z = depthValue(a.position);
    a.position = _mm_add_ps(a.position, change.position);
    if (stepColor) a.color = _mm_add_ps(a.color, change.color);
    if (stepExtras) a.extras = _mm_add_ps(a.extras, change.extras);
    if constexpr (Extras) {
      if (z < p.minZ || z > p.maxZ) continue;
    }
    // A pixel that fails the depth test changes nothing (unless the stencil counts depth
    // failures): it is dropped before its colour is worked out.
    if constexpr (DepthTest) {
      if (!(Extras && p.stencil) && !ordersPass(depthPasses, z, depthRow[x])) continue;
    }
    uint32_t texel = 0;
    if constexpr (Textured) texel = batch ? texels[x - s.x0] : sampleAt(p, s, here);
    uint32_t c = fragmentColor<Textured, Extras>(p, k, here, texel);
    uint32_t dst = 0;
    bool haveDst = false;
    int stencilValue = 0;
    if constexpr (Extras) {
      if (p.alphaTest && !passes(p.alphaFunc, channel(c, 3) & p.alphaMask, p.alphaRef & p.alphaMask)) continue;
      if (p.stencil) {
        dst = readPixel<Format>(row, x);
        haveDst = true;
        stencilValue = channel(dst, 3);
        int op = -1;
        if (!passes(p.stencilFunc, p.stencilRef & p.stencilMask, stencilValue & p.stencilMask)) {
          op = 0;
        } else if constexpr (DepthTest) {
          if (!passes(p.depthFunc, z, depthRow[x])) op = 1;
        }
        if (op >= 0) {
          int next = stencilOperation(p.stencilOps[op], stencilValue, p.stencilRef, Format);
          uint32_t keep = (~p.colorMask & 0xFF000000u) | 0x00FFFFFFu;
          writePixel<Format>(row, x, (dst & keep) | (static_cast<uint32_t>(next) << 24 & ~keep));
          continue;
        }
        stencilValue = stencilOperation(p.stencilOps[2], stencilValue, p.stencilRef, Format);
      }
    }
    if constexpr (DepthTest) {
      if (depthWrite) depthRow[x] = static_cast<uint16_t>(z);
    }
    if constexpr (Blend != kNoBlend) {
      if (!haveDst) dst = readPixel<Format>(row, x);
      haveDst = true;
      c = Blend == kTransparency ? transparency(c, dst) : p.blender(p, c, dst);
    }
    if constexpr (Extras) {
      if (p.stencil) c = (c & 0x00FFFFFFu) | static_cast<uint32_t>(stencilValue) << 24;
      if (p.dither) {
        int d = p.ditherMatrix[(s.y & 3) * 4 + (x & 3)];
        c = pack(clamp255(channel(c, 0) + d), clamp255(channel(c, 1) + d), clamp255(channel(c, 2) + d), channel(c, 3));
      }
      if (p.colorMask != 0xFFFFFFFFu) {
        if (!haveDst) dst = readPixel<Format>(row, x);
        c = (c & p.colorMask) | (dst & ~p.colorMask);
      }
    }
    writePixel<Format>(row, x, c);
  }
}

// Clear mode: the vertex colour and depth go straight to the buffers that the flags select.
template <int Format>
void clearSpan(const Pipeline& p, const Span& s) {
  constexpr int kBytes = Format == kFormat8888 ? 4 : 2;
  uint8_t* row = p.color + static_cast<size_t>(s.y) * p.colorStride * kBytes;
  uint16_t* depthRow = p.depth ? p.depth + static_cast<size_t>(s.y) * p.depthStride : nullptr;
  uint32_t keep = ((p.clearFlags & 0x100) ? 0u : 0x00FFFFFFu) | ((p.clearFlags & 0x200) ? 0u : 0xFF000000u);
  auto depthOf = [](float zf) { return static_cast<uint16_t>(depthValue(zf)); };
  bool flat = s.dx[kAttrR] == 0 && s.dx[kAttrG] == 0 && s.dx[kAttrB] == 0 && s.dx[kAttrA] == 0 && s.dx[kAttrZ] == 0;
  if (flat && keep == 0) {
    // One colour and one depth (a sprite, as clears are): a plain fill.
    uint32_t c = pack(toChannel(s.a[kAttrR]), toChannel(s.a[kAttrG]), toChannel(s.a[kAttrB]), toChannel(s.a[kAttrA]));
    if constexpr (Format == kFormat8888) {
      fillRun(reinterpret_cast<uint32_t*>(row) + s.x0, reinterpret_cast<uint32_t*>(row) + s.x1, c);
    } else {
      fillRun(reinterpret_cast<uint16_t*>(row) + s.x0, reinterpret_cast<uint16_t*>(row) + s.x1,
              static_cast<uint16_t>(encodeColor16(c, Format)));
    }
    if (depthRow && p.depthWrite) fillRun(depthRow + s.x0, depthRow + s.x1, depthOf(s.a[kAttrZ]));
    return;
  }
  float a[kAttrCount];
  std::memcpy(a, s.a, sizeof(a));
  for (int x = s.x0; x < s.x1; ++x) {
    uint32_t c = pack(toChannel(a[kAttrR]), toChannel(a[kAttrG]), toChannel(a[kAttrB]), toChannel(a[kAttrA]));
    if (keep != 0xFFFFFFFFu) {
      if (keep != 0) c = (c & ~keep) | (readPixel<Format>(row, x) & keep);
      writePixel<Format>(row, x, c);
    }
    if (depthRow && p.depthWrite) depthRow[x] = depthOf(a[kAttrZ]);
    for (int i = 0; i < kAttrCount; ++i) a[i] += s.dx[i];
  }
}

// The span routine of key textured << 4 | depth test << 3 | blend kind << 1 | extras.
template <int Format, int Key>
constexpr SpanRoutine spanRoutine() {
  constexpr int kBlend = std::min((Key >> 1) & 3, static_cast<int>(kOtherBlend));
  return &drawSpan<Format, ((Key >> 4) & 1) != 0, ((Key >> 3) & 1) != 0, kBlend, (Key & 1) != 0>;
}
template <int Format, int... Keys>
constexpr std::array<SpanRoutine, sizeof...(Keys)> spanRoutines(std::integer_sequence<int, Keys...>) {
  return {spanRoutine<Format, Keys>()...};
}

template <int Format>
SpanRoutine selectForFormat(const Pipeline& p) {
  if (p.clearMode) return &clearSpan<Format>;
  bool extras = p.alphaTest || p.stencil || p.fog || p.dither || p.colorMask != 0xFFFFFFFFu || p.minZ != 0 ||
                p.maxZ != 0xFFFF || p.secondary;
  int blend = !p.blend ? kNoBlend : (blendsTransparency(p) ? kTransparency : kOtherBlend);
  int key = (p.textured ? 16 : 0) | (p.depthTest ? 8 : 0) | blend << 1 | (extras ? 1 : 0);
  static constexpr auto kRoutines = spanRoutines<Format>(std::make_integer_sequence<int, 32>());
  return kRoutines[static_cast<size_t>(key)];
}

}  // namespace

bool compare(int function, int value, int reference) { return passes(function, value, reference); }

namespace {

// Any factors and equation.
uint32_t blendAny(const Pipeline& p, uint32_t src, uint32_t dst) {
  int out[3];
  for (int ch = 0; ch < 3; ++ch) {
    int s = channel(src, ch), d = channel(dst, ch);
    int fa = blendFactor(p.blendSrc, true, ch, src, dst, p.fixA);
    int fb = blendFactor(p.blendDst, false, ch, src, dst, p.fixB);
    int v;
    switch (p.blendEquation) {
      case 1:
        v = (s * fa - d * fb) / 255;
        break;
      case 2:
        v = (d * fb - s * fa) / 255;
        break;
      case 3:
        v = std::min(s, d);
        break;
      case 4:
        v = std::max(s, d);
        break;
      case 5:
        v = std::abs(s - d);
        break;
      default:
        v = (s * fa + d * fb + 127) / 255;
    }
    out[ch] = clamp255(v);
  }
  return pack(out[0], out[1], out[2], channel(src, 3));
}

uint32_t blendAlpha(const Pipeline&, uint32_t src, uint32_t dst) { return transparency(src, dst); }

}  // namespace

BlendRoutine selectBlendRoutine(const Pipeline& p) {
  if (blendsTransparency(p)) return &blendAlpha;
  return &blendAny;
}

uint32_t textureCombine(const Pipeline& p, uint32_t f, uint32_t t) { return combine(p, f, t); }

uint32_t blendColors(const Pipeline& p, uint32_t src, uint32_t dst) { return p.blender(p, src, dst); }

int stencilOperation(int op, int value, int reference, int format) {
  int step = stencilStep(format);
  int stored;
  switch (op) {
    case 1:
      stored = 0;
      break;
    case 2:
      stored = reference;
      break;
    case 3:
      stored = 255 - value;
      break;
    case 4:
      stored = std::min(value + step, 255);
      break;
    case 5:
      stored = std::max(value - step, 0);
      break;
    default:
      stored = value;
  }
  // What the alpha bits of the format can hold, read back as 8-bit alpha.
  if (format == kFormat4444) return (stored >> 4) * 17;
  if (format == kFormat5551) return (stored & 0x80) ? 255 : 0;
  return stored;
}

SpanRoutine selectSpanRoutine(const Pipeline& p) {
  switch (p.format) {
    case kFormat565:
      return selectForFormat<kFormat565>(p);
    case kFormat5551:
      return selectForFormat<kFormat5551>(p);
    case kFormat4444:
      return selectForFormat<kFormat4444>(p);
    default:
      return selectForFormat<kFormat8888>(p);
  }
}

}  // namespace platform::ge
