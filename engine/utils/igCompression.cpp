/*
 * Packs lists of float vectors into 16-bit codes on one linear scale shared by all components. The
 * compress methods measure minimum and range and hand them back, while the quantize methods take
 * them from the caller, so several lists can share a scale. A value is recovered approximately as
 * minimum + code * range / 65535.
 */
#include "engine/utils/igCompression.h"

#include "engine/core/object/igMetaObject.h"
#include "engine/math/igMathLists.h"

namespace Gap::Utils {

using namespace Core;

IG_DEFINE_META(igCompression, igObject)

namespace {

// The 32-bit truncation toward zero, cut to 16 bits; NaN and values beyond
// 32 bits give 0, as the processor's truncating conversion leaves them.
uint16_t toCode(float scaled) {
  // The test is negated because comparisons with NaN are false, which sends NaN into the return.
  if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
  // Values outside the code range wrap instead of clamping: 65536 gives 0 and -1 gives 65535.
  return static_cast<uint16_t>(static_cast<int32_t>(scaled));
}

// Components of `count` vectors of `width` floats at `stride` bytes apart.
struct Components {
  const char* data;
  int count;
  int width;
  int stride;
  float at(int vector, int component) const {
    return reinterpret_cast<const float*>(data + vector * stride)[component];
  }
};

// Needs at least one vector, since it starts from the first component.
void findRange(const Components& in, float& minimum, float& range) {
  float low = in.at(0, 0);
  float high = low;
  for (int v = 0; v < in.count; ++v)
    for (int c = 0; c < in.width; ++c) {
      const float value = in.at(v, c);
      if (value < low)
        low = value;
      else if (value > high)
        high = value;
    }
  minimum = low;
  range = high - low;
}

// Writes count * width codes without gaps, whatever the stride, so `codes` must have that much
// room.
void quantize(const Components& in, uint16_t* codes, float minimum, float range) {
  if (range == 0.0f) {
    // An infinite scale times a zero difference has no code.
    for (int i = 0; i < in.count * in.width; ++i) codes[i] = 0;
    return;
  }
  // With minimum -1 and range 2 the scale is 32767.5: -1 gives 0, 0 gives 32767 after truncation,
  // and 1 gives 65535.
  const float scale = 65535.0f / range;
  for (int v = 0; v < in.count; ++v)
    for (int c = 0; c < in.width; ++c) *codes++ = toCode(scale * (in.at(v, c) - minimum));
}

template <class List>
Components componentsOf(List* list) {
  return {static_cast<const char*>(list->_data), list->_count, List::kComponents, List::kElementSize};
}

}  // namespace

void igCompression::compressVec3fList(Math::igVec3fList* list, uint16_t* codes, float& minimum, float& range) {
  const Components in = componentsOf(list);
  // An empty list leaves `minimum` and `range` unwritten, so the caller must not rely on them
  // then.
  if (in.count <= 0) return;
  findRange(in, minimum, range);
  quantize(in, codes, minimum, range);
}

void igCompression::compressVec4fList(Math::igVec4fList* list, uint16_t* codes, float& minimum, float& range) {
  const Components in = componentsOf(list);
  if (in.count <= 0) return;
  findRange(in, minimum, range);
  quantize(in, codes, minimum, range);
}

void igCompression::quantizeVec3fList(Math::igVec3fList* list, uint16_t* codes, float minimum, float range) {
  quantize(componentsOf(list), codes, minimum, range);
}

void igCompression::quantizeVec4fList(Math::igVec4fList* list, uint16_t* codes, float minimum, float range) {
  quantize(componentsOf(list), codes, minimum, range);
}

}  // namespace Gap::Utils
