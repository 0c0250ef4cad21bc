#include "platform/ge/raster/rasterize.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace platform::ge {

namespace {

// Under the emulator every float comparison and conversion is a helper call: the screen
// coordinates are looked at as bits, in integers (the same answers for every value).

// |v| below kMaxScreenCoordinate (false for NaN too).
bool usable(float v) {
  static_assert(kMaxScreenCoordinate == 1.0e6f);
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  return (bits & 0x7FFFFFFFu) < 0x49742400u;  // 1.0e6f
}

// A usable coordinate in whole 1/16 pixels, rounded to nearest (halves to even, the default
// rounding mode): 16 v is exact, and well inside the int range.
inline int sixteenths(float v) { return _mm_cvtss_si32(_mm_set_ss(v * 16.0f)); }

// The number of steps of d (> 0) that bring n (< 0) to 0 or above.
template <typename Int>
inline Int stepsToReach(Int n, Int d) {
  return (-n + d - 1) / d;
}

// The edges of a triangle (in whole 1/16 pixels) over its pixel rows. At pixel (x, y) an
// edge's value is a (x - x0) + value(y), inside when >= 0; value steps by b from row to row.
// Exact in `Int` while the products stay in its range (the caller picks the type).
template <typename Int>
struct Edges {
  Int a[3], b[3], value[3];

  Edges(const int X[3], const int Y[3], int x0, int y0) {
    for (int i = 0; i < 3; ++i) {
      int j = i == 2 ? 0 : i + 1;
      Int A = static_cast<Int>(Y[i]) - Y[j], B = static_cast<Int>(X[j]) - X[i];
      // Pixels on a top or left edge are inside; on the others outside.
      bool topLeft = A > 0 || (A == 0 && B > 0);
      a[i] = A * 16;
      b[i] = B * 16;
      value[i] =
          A * (static_cast<Int>(16) * x0 + 8 - X[i]) + B * (static_cast<Int>(16) * y0 + 8 - Y[i]) - (topLeft ? 0 : 1);
    }
  }

  // The pixels [lo, hi] of [x0, x1] inside all three edges on the current row (lo > hi when
  // none), then on to the next row.
  void row(int x0, int x1, int& lo, int& hi) {
    Int width = static_cast<Int>(x1) - x0;
    Int first = 0, last = width;
    for (int i = 0; i < 3; ++i) {
      Int v = value[i];
      value[i] += b[i];
      if (a[i] > 0) {
        if (v < 0) first = std::max(first, stepsToReach(v, a[i]));
      } else if (a[i] < 0) {
        last = v < 0 ? -1 : std::min(last, v / -a[i]);
      } else if (v < 0) {
        last = -1;
      }
    }
    lo = x0 + static_cast<int>(std::min(first, width + 1));
    hi = x0 + static_cast<int>(last);
  }
};

// The attributes over the screen, in pixels: at (x, y) an attribute is base + gx x + gy y,
// worked out in doubles and rounded to float.
struct Planes {
  alignas(16) double base[kAttrCount];
  alignas(16) double gx[kAttrCount];
  alignas(16) double gy[kAttrCount];
  // The attributes the pipeline uses; pairs with neither are 0 without a sum (under the
  // emulator every vector instruction costs a helper call).
  uint32_t attributes;

  // The attributes at (x, y), two at a time.
  void at(double x, double y, float* out) const {
    __m128d px = _mm_set1_pd(x), py = _mm_set1_pd(y);
    for (int i = 0; i < kAttrCount; i += 2) {
      if (((attributes >> i) & 3) == 0) {
        out[i] = out[i + 1] = 0.0f;
        continue;
      }
      __m128d v = _mm_add_pd(_mm_add_pd(_mm_load_pd(base + i), _mm_mul_pd(_mm_load_pd(gx + i), px)),
                             _mm_mul_pd(_mm_load_pd(gy + i), py));
      _mm_storel_pi(reinterpret_cast<__m64*>(out + i), _mm_cvtpd_ps(v));
    }
  }
};
static_assert(kAttrCount % 2 == 0);

// Attributes i and i + 1 of a vertex, as doubles.
inline __m128d attributePair(const ScreenVertex& v, int i) {
  return _mm_cvtps_pd(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(v.a + i)));
}

// For attributes i and i + 1: all bits of a double set when the attribute is in `attributes`,
// else none (a table by the two bits).
inline __m128d usedPair(uint32_t attributes, int i) {
  alignas(16) static constexpr uint64_t kMasks[4][2] = {{0, 0}, {~0ull, 0}, {0, ~0ull}, {~0ull, ~0ull}};
  return _mm_load_pd(reinterpret_cast<const double*>(kMasks[(attributes >> i) & 3]));
}

// The planes through the attributes of a triangle's vertices at (X, Y) (in 1/16 pixels;
// `area` is twice its area in those units, positive), two attributes at a time; attributes
// outside `attributes` get planes of 0 (and so the value 0). Also the change per pixel in x
// and, where `dy` is given, in y, as floats.
void fitPlanes(const ScreenVertex* const v[3], const double X[3], const double Y[3], double area, uint32_t attributes,
               Planes& planes, float* dx, float* dy) {
  double ax = X[0] / 16.0, ay = Y[0] / 16.0;
  __m128d e1x = _mm_set1_pd(X[1] / 16.0 - ax), e1y = _mm_set1_pd(Y[1] / 16.0 - ay);
  __m128d e2x = _mm_set1_pd(X[2] / 16.0 - ax), e2y = _mm_set1_pd(Y[2] / 16.0 - ay);
  __m128d inverseArea = _mm_set1_pd(256.0 / area);
  planes.attributes = attributes;
  for (int i = 0; i < kAttrCount; i += 2) {
    if (((attributes >> i) & 3) == 0) {
      for (int k = i; k < i + 2; ++k) {
        planes.base[k] = planes.gx[k] = planes.gy[k] = 0.0;
        dx[k] = 0.0f;
        if (dy) dy[k] = 0.0f;
      }
      continue;
    }
    __m128d used = usedPair(attributes, i);
    __m128d f0 = attributePair(*v[0], i);
    __m128d f1 = _mm_sub_pd(attributePair(*v[1], i), f0), f2 = _mm_sub_pd(attributePair(*v[2], i), f0);
    __m128d gx = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(f1, e2y), _mm_mul_pd(f2, e1y)), inverseArea);
    __m128d gy = _mm_mul_pd(_mm_sub_pd(_mm_mul_pd(f2, e1x), _mm_mul_pd(f1, e2x)), inverseArea);
    gx = _mm_and_pd(gx, used);
    gy = _mm_and_pd(gy, used);
    // The value at the pixel-space origin.
    __m128d base = _mm_sub_pd(_mm_sub_pd(f0, _mm_mul_pd(gx, _mm_set1_pd(ax))), _mm_mul_pd(gy, _mm_set1_pd(ay)));
    _mm_store_pd(planes.base + i, _mm_and_pd(base, used));
    _mm_store_pd(planes.gx + i, gx);
    _mm_store_pd(planes.gy + i, gy);
    _mm_storel_pi(reinterpret_cast<__m64*>(dx + i), _mm_cvtpd_ps(gx));
    if (dy) _mm_storel_pi(reinterpret_cast<__m64*>(dy + i), _mm_cvtpd_ps(gy));
  }
}

// The level of detail of a span (log2 of level-0 texels per pixel), from the change of u/w,
// v/w and 1/w across the screen.
float spanLod(const Pipeline& p, const float* a, const float* dx, const float* dy) {
  float w = a[kAttrIW];
  if (!(std::fabs(w) > 1.0e-20f)) return 0.0f;
  float u = a[kAttrU] / w, v = a[kAttrV] / w;
  float width = static_cast<float>(p.levels[0].width), height = static_cast<float>(p.levels[0].height);
  float dudx = (dx[kAttrU] - u * dx[kAttrIW]) / w * width, dvdx = (dx[kAttrV] - v * dx[kAttrIW]) / w * height;
  float dudy = (dy[kAttrU] - u * dy[kAttrIW]) / w * width, dvdy = (dy[kAttrV] - v * dy[kAttrIW]) / w * height;
  float scale = std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
  if (!(scale > 0.0f)) return 0.0f;
  return 0.5f * std::log2(scale);
}

// Automatic levels matter with mip levels, or with one level whose filters for minifying and
// magnifying differ.
bool wantsLod(const Pipeline& p) {
  return p.textured && p.levelMode == 0 && (p.maxLevel > 0 || (p.minFilter & 1) != (p.magFilter & 1));
}

}  // namespace

uint32_t rasterTriangle(const Pipeline& p, const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2) {
  const ScreenVertex* v[3] = {&v0, &v1, &v2};
  for (const ScreenVertex* s : v) {
    if (!usable(s->x) || !usable(s->y)) return 0;
  }
  int X[3], Y[3];
  for (int i = 0; i < 3; ++i) {
    X[i] = sixteenths(v[i]->x);
    Y[i] = sixteenths(v[i]->y);
  }
  int64_t area = static_cast<int64_t>(X[1] - X[0]) * (Y[2] - Y[0]) - static_cast<int64_t>(X[2] - X[0]) * (Y[1] - Y[0]);
  if (area == 0) return 0;
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
    area = -area;
  }
  int minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  int minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  // Only pixels whose centres (16 x + 8) lie within the bounding box can be inside.
  int x0 = std::max(p.clipX0, (minX - 8 + 15) >> 4);
  int x1 = std::min(p.clipX1, (maxX - 8) >> 4);
  int y0 = std::max(p.clipY0, (minY - 8 + 15) >> 4);
  int y1 = std::min(p.clipY1, (maxY - 8) >> 4);
  if (x0 > x1 || y0 > y1) return 0;

  Planes planes;
  Span span;
  float dy[kAttrCount];
  bool lod = wantsLod(p);
  // The planes are fitted at the first row that holds a pixel (many small triangles hold none).
  bool fitted = false;
  uint32_t covered = 0;
  auto rows = [&](auto edges) {
    for (int y = y0; y <= y1; ++y) {
      int lo, hi;
      edges.row(x0, x1, lo, hi);
      if (lo > hi) continue;
      if (!fitted) {
        const double fx[3] = {static_cast<double>(X[0]), static_cast<double>(X[1]), static_cast<double>(X[2])};
        const double fy[3] = {static_cast<double>(Y[0]), static_cast<double>(Y[1]), static_cast<double>(Y[2])};
        fitPlanes(v, fx, fy, static_cast<double>(area), p.attributes, planes, span.dx, lod ? dy : nullptr);
        fitted = true;
      }
      span.y = y;
      span.x0 = lo;
      span.x1 = hi + 1;
      planes.at(span.x0 + 0.5, y + 0.5, span.a);
      span.lod = 0.0f;
      if (lod) {
        float middle[kAttrCount];
        float half = 0.5f * static_cast<float>(span.x1 - span.x0 - 1);
        for (int i = 0; i < kAttrCount; ++i) middle[i] = span.a[i] + span.dx[i] * half;
        span.lod = spanLod(p, middle, span.dx, dy);
      }
      p.span(p, span);
      covered += static_cast<uint32_t>(span.x1 - span.x0);
    }
  };
  // The edge values are products of two spans of the box: in 32 bits while it is under 2^14
  // sixteenths (1024 pixels) a side, else in 64.
  if (maxX - minX < (1 << 14) && maxY - minY < (1 << 14)) {
    rows(Edges<int32_t>(X, Y, x0, y0));
  } else {
    rows(Edges<int64_t>(X, Y, x0, y0));
  }
  return covered;
}

uint32_t rasterSprite(const Pipeline& p, const ScreenVertex& a, const ScreenVertex& b) {
  if (!usable(a.x) || !usable(a.y) || !usable(b.x) || !usable(b.y)) return 0;
  float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  int x0 = std::max(p.clipX0, static_cast<int>(std::ceil(left - 0.5f)));
  int x1 = std::min(p.clipX1 + 1, static_cast<int>(std::ceil(right - 0.5f)));
  int y0 = std::max(p.clipY0, static_cast<int>(std::ceil(top - 0.5f)));
  int y1 = std::min(p.clipY1 + 1, static_cast<int>(std::ceil(bottom - 0.5f)));
  if (x0 >= x1 || y0 >= y1) return 0;
  // Colour, depth and fog of the second corner; texture coordinates run from corner to corner.
  Span span;
  std::copy(b.a, b.a + kAttrCount, span.a);
  std::fill(span.dx, span.dx + kAttrCount, 0.0f);
  float du = b.x != a.x ? (b.a[kAttrU] - a.a[kAttrU]) / (b.x - a.x) : 0.0f;
  float dv = b.y != a.y ? (b.a[kAttrV] - a.a[kAttrV]) / (b.y - a.y) : 0.0f;
  span.dx[kAttrU] = du;
  span.a[kAttrIW] = 1.0f;
  span.lod = 0.0f;
  if (wantsLod(p)) {
    float su = std::fabs(du) * static_cast<float>(p.levels[0].width);
    float sv = std::fabs(dv) * static_cast<float>(p.levels[0].height);
    float scale = std::max(su, sv);
    span.lod = scale > 0.0f ? std::log2(scale) : 0.0f;
  }
  for (int y = y0; y < y1; ++y) {
    span.y = y;
    span.x0 = x0;
    span.x1 = x1;
    span.a[kAttrU] = a.a[kAttrU] + du * (static_cast<float>(x0) + 0.5f - a.x);
    span.a[kAttrV] = a.a[kAttrV] + dv * (static_cast<float>(y) + 0.5f - a.y);
    p.span(p, span);
  }
  return static_cast<uint32_t>(x1 - x0) * static_cast<uint32_t>(y1 - y0);
}

uint32_t rasterPoint(const Pipeline& p, const ScreenVertex& a) {
  if (!usable(a.x) || !usable(a.y)) return 0;
  int x = static_cast<int>(std::floor(a.x)), y = static_cast<int>(std::floor(a.y));
  if (x < p.clipX0 || x > p.clipX1 || y < p.clipY0 || y > p.clipY1) return 0;
  Span span;
  span.y = y;
  span.x0 = x;
  span.x1 = x + 1;
  std::copy(a.a, a.a + kAttrCount, span.a);
  std::fill(span.dx, span.dx + kAttrCount, 0.0f);
  span.lod = 0.0f;
  p.span(p, span);
  return 1;
}

uint32_t rasterLine(const Pipeline& p, const ScreenVertex& a, const ScreenVertex& b) {
  if (!usable(a.x) || !usable(a.y) || !usable(b.x) || !usable(b.y)) return 0;
  float dxs = b.x - a.x, dys = b.y - a.y;
  // Only the part inside the drawing rectangle (with a pixel to spare) is stepped through.
  float t0 = 0.0f, t1 = 1.0f;
  auto cut = [&](float origin, float delta, float low, float high) {
    if (delta == 0.0f) {
      if (origin < low || origin > high) t1 = -1.0f;
      return;
    }
    float ta = (low - origin) / delta, tb = (high - origin) / delta;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  };
  cut(a.x, dxs, static_cast<float>(p.clipX0 - 1), static_cast<float>(p.clipX1 + 2));
  cut(a.y, dys, static_cast<float>(p.clipY0 - 1), static_cast<float>(p.clipY1 + 2));
  if (t0 >= t1) return 0;
  float length = std::max(std::fabs(dxs), std::fabs(dys));
  int first = static_cast<int>(std::floor(t0 * length)), last = static_cast<int>(std::ceil(t1 * length));
  uint32_t drawn = 0;
  ScreenVertex s;
  for (int i = first; i < last; ++i) {  // the end pixel belongs to the next segment
    float t = static_cast<float>(i) / length;
    s.x = a.x + dxs * t;
    s.y = a.y + dys * t;
    for (int k = 0; k < kAttrCount; ++k) s.a[k] = a.a[k] + (b.a[k] - a.a[k]) * t;
    drawn += rasterPoint(p, s) + 1;
  }
  return drawn;
}

}  // namespace platform::ge
