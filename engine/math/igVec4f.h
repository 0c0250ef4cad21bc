// A plain value of four floats; as a colour x is red, y green, z blue and
// w alpha, each nominally in [0, 1].
#pragma once

#include <cstdint>

namespace Gap::Math {

struct igMatrix44f;

struct alignas(16) igVec4f {
  float x;
  float y;
  float z;
  float w;

  igVec4f() = default;
  constexpr igVec4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  // x, y, z through the upper 3 x 3 of m; w copied.
  static void transformVector(igVec4f& dst, const igVec4f& src, const igMatrix44f& m);

  // The colour word of a colour in a layout 0 to 6 (igColorLayout.h): each
  // component limited to the colour maximum (not-a-number too), then to the
  // colour minimum, and made a byte as component x 255 + 0.5 truncated.
  // Layout 5 and codes above 6 answer 0.
  static uint32_t packColor(const igVec4f& color, int layout);
  // The colour of a word: each byte / 255; layouts 3 and 4 set alpha to 0;
  // layout 5 and codes above 6 leave the colour as it was.
  static void unpackColor(igVec4f& color, int layout, uint32_t word);
};

static_assert(sizeof(igVec4f) == 16, "four floats");

struct alignas(16) igVec4fAligned {
  float x;
  float y;
  float z;
  float w;
};

static_assert(sizeof(igVec4fAligned) == 16, "four floats");

}  // namespace Gap::Math
