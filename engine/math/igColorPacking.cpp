// Colour words: four channel bytes placed by a layout code.
//   0  R G B A (top byte first)    1  A B G R (the graphics engine's)
//   2  B G R A                     3  0 R G B      4  0 B G R
//   5  not supported               6  A R G B
#include <cstdint>

#include "engine/math/igMathConstants.h"
#include "engine/math/igVec4f.h"

namespace Gap::Math {

namespace {

uint32_t channelByte(float value, float least, float most) {
  if (!(value <= most)) value = most;  // not-a-number too
  if (value < least) value = least;
  return static_cast<uint32_t>(value * 255.0f + 0.5f);
}

float channelValue(uint32_t word, int shift) { return static_cast<float>((word >> shift) & 0xffu) / 255.0f; }

}  // namespace

uint32_t igVec4f::packColor(const igVec4f& color, int layout) {
  const uint32_t r = channelByte(color.x, kIGColorMin.x, kIGColorMax.x);
  const uint32_t g = channelByte(color.y, kIGColorMin.y, kIGColorMax.y);
  const uint32_t b = channelByte(color.z, kIGColorMin.z, kIGColorMax.z);
  const uint32_t a = channelByte(color.w, kIGColorMin.w, kIGColorMax.w);
  switch (layout) {
    case 0:
      return r << 24 | g << 16 | b << 8 | a;
    case 1:
      return a << 24 | b << 16 | g << 8 | r;
    case 2:
      return b << 24 | g << 16 | r << 8 | a;
    case 3:
      return r << 16 | g << 8 | b;
    case 4:
      return b << 16 | g << 8 | r;
    case 6:
      return a << 24 | r << 16 | g << 8 | b;
    default:
      return 0;
  }
}

void igVec4f::unpackColor(igVec4f& color, int layout, uint32_t word) {
  // Shifts of red, green, blue and alpha; -1: no alpha (0).
  static constexpr int kShifts[7][4] = {
      {24, 16, 8, 0}, {0, 8, 16, 24}, {8, 16, 24, 0}, {16, 8, 0, -1}, {0, 8, 16, -1}, {}, {16, 8, 0, 24}};
  if (layout < 0 || layout > 6 || layout == 5) return;
  const int* shift = kShifts[layout];
  color = {channelValue(word, shift[0]), channelValue(word, shift[1]), channelValue(word, shift[2]),
           shift[3] < 0 ? 0.0f : channelValue(word, shift[3])};
}

}  // namespace Gap::Math
