// Drawing state derived from the command words before a draw, and the records that travel
// between the stages: vertices after transform, screen vertices, pixel spans.
#pragma once

#include <cstdint>

namespace platform::ge {

// Interpolated attributes of a pixel, in this order.
enum Attribute : int {
  kAttrZ,   // depth, 0..65535
  kAttrIW,  // 1/w (1 in through mode)
  kAttrU,   // u/w, in texture widths
  kAttrV,   // v/w, in texture heights
  kAttrR,   // primary colour, 0..255
  kAttrG,
  kAttrB,
  kAttrA,
  kAttrSR,  // secondary (specular) colour, 0..255
  kAttrSG,
  kAttrSB,
  kAttrFog,  // 1 = no fog, 0 = all fog
  kAttrCount
};

// A vertex ready for rasterising: screen x, y in pixels and the attributes.
struct ScreenVertex {
  float x, y;
  float a[kAttrCount];
};

// A vertex after transform: clip-space position (screen position and w = 1 in through mode),
// texture coordinates (u, v, q: u and v are divided by q), colours and fog.
struct ClipVertex {
  float x, y, z, w;
  float u, v, q;
  float color[4];
  float specular[3];
  float fog;
};

// One texture level, resolved to host memory.
struct TextureLevel {
  const uint8_t* texels = nullptr;  // null: the level is not in console memory
  int width = 1, height = 1;        // in texels (powers of two)
  int widthShift = 0, heightShift = 0;
  int bufferWidth = 0;  // texels per row
  int rowBytes = 0;
};

struct Pipeline;
struct Span;

// Reads texel (x, y) of a level (already wrapped) as 8888.
using TexelFetch = uint32_t (*)(const Pipeline& p, const TextureLevel& level, int x, int y);
// Samples the texture at normalised (u, v) with a level of detail (see sampleTexture).
using SamplerRoutine = uint32_t (*)(const Pipeline& p, float u, float v, float lod);
// The texels of the pixels of a span, in order; where `live` is given, only those of the
// pixels it marks (the others are left as they are).
using SpanSamplerRoutine = void (*)(const Pipeline& p, const Span& span, const uint8_t* live, uint32_t* texels);
// Blends a source colour over a destination colour (8888).
using BlendRoutine = uint32_t (*)(const Pipeline& p, uint32_t source, uint32_t destination);
// Draws a run of pixels of one row.
using SpanRoutine = void (*)(const Pipeline& p, const Span& span);

// A span covers at most this many pixels (x is below 1024).
constexpr int kMaxSpanPixels = 1024;

// The two texels (columns or rows) a linear filter mixes for each pixel of a run, and the
// second's weight (of 256). Room for the longest span rounded up to four.
struct FilterTaps {
  static constexpr int kRoom = kMaxSpanPixels + 3;
  int32_t first[kRoom];
  int32_t second[kRoom];
  int32_t weight[kRoom];
};

// The linear filter's columns of the last span whose u stepped as floats with w = 1, kept for
// the next (every row of a sprite takes the same), and what they were found from: u and its
// step (their bits), the pixel count, the level's width and its wrap.
struct ColumnMemo {
  bool valid = false;
  uint32_t from[5] = {};
  FilterTaps taps;
};

struct Span {
  int y, x0, x1;         // pixels [x0, x1) of row y
  float a[kAttrCount];   // attributes at (x0 + 0.5, y + 0.5)
  float dx[kAttrCount];  // their change per pixel
  float lod;             // mip level of the span (before bias)
};

struct Pipeline {
  // Buffers and the pixels a draw may touch (inclusive rectangle).
  uint8_t* color = nullptr;
  uint16_t* depth = nullptr;
  int colorStride = 0, depthStride = 0;  // pixels
  int format = 0;                        // frame-buffer format 0-3
  int clipX0 = 0, clipY0 = 0, clipX1 = -1, clipY1 = -1;
  bool drawable = false;  // something may be drawn at all

  // Vertex processing.
  bool through = false;
  float offsetX = 0, offsetY = 0;  // screen offset in pixels
  float viewport[6] = {};          // x, y, z scale then x, y, z centre

  // Per-pixel state.
  bool clearMode = false;
  uint32_t clearFlags = 0;  // 0xD3 bits 8-10
  bool textured = false;
  bool depthTest = false;
  bool depthWrite = true;
  bool blend = false;
  bool alphaTest = false;
  bool stencil = false;
  bool fog = false;
  bool dither = false;
  bool colorDoubling = false;
  bool gouraud = true;
  bool secondary = false;  // lighting adds a separate specular colour after texturing
  int depthFunc = 1, alphaFunc = 1, stencilFunc = 1;
  int alphaRef = 0, alphaMask = 0xFF;
  int stencilRef = 0, stencilMask = 0xFF;
  int stencilOps[3] = {};  // fail, depth fail, pass
  int minZ = 0, maxZ = 0xFFFF;
  int blendSrc = 0, blendDst = 0, blendEquation = 0;
  uint32_t fixA = 0, fixB = 0, fogColor = 0;
  int ditherMatrix[16] = {};
  uint32_t colorMask = 0;  // set bits are kept (8888 layout, alpha included)
  int textureFunction = 0;
  bool textureAlpha = false;
  uint32_t envColor = 0;

  // Texturing.
  TextureLevel levels[8];
  int maxLevel = 0;
  int texFormat = 0;
  bool swizzled = false;
  int minFilter = 0, magFilter = 0;
  bool clampU = false, clampV = false;
  int levelMode = 0;
  float levelBias = 0, levelSlope = 0;
  int clutFormat = 0, clutShift = 0, clutMask = 0xFF, clutStart = 0;
  const uint8_t* clut = nullptr;
  uint32_t smallPalette[256] = {};  // colours of the 4- and 8-bit texel indices (8888)
  // What smallPalette was looked up from: the palette's version, the palette word and the
  // texel format; none yet when not valid.
  bool smallPaletteValid = false;
  uint32_t smallPaletteFrom[3] = {};
  // The texture is one 8888 level, not swizzled, sampled nearest: a span's texels may be read
  // where they lie (see texelsAsTheyLie).
  bool texelsMayLie = false;
  TexelFetch fetch = nullptr;
  SamplerRoutine sampler = nullptr;
  SpanSamplerRoutine spanSampler = nullptr;
  BlendRoutine blender = nullptr;

  // Worked out by the span sampler, for the spans after (the span routines are handed a const
  // pipeline; the memo says what it holds).
  mutable ColumnMemo columnMemo;

  SpanRoutine span = nullptr;
  uint32_t attributes = ~0u;  // bit n: attribute n is used by the span routine
};

}  // namespace platform::ge
