// The per-pixel stage: tests, texturing, fog, blending, dither, masks and the write, as span
// routines chosen when the state changes, so the inner loop does not test the state.
#pragma once

#include <cstdint>

#include "platform/ge/raster/pipeline.h"

namespace platform::ge {

SpanRoutine selectSpanRoutine(const Pipeline& p);
BlendRoutine selectBlendRoutine(const Pipeline& p);

// The pieces of the per-pixel stage, exposed for tests. Colours are 8888 (red low).
bool compare(int function, int value, int reference);  // 0 never ... 7 greater or equal
uint32_t blendColors(const Pipeline& p, uint32_t source, uint32_t destination);
uint32_t textureCombine(const Pipeline& p, uint32_t fragment, uint32_t texel);
int stencilOperation(int op, int value, int reference, int format);

}  // namespace platform::ge
