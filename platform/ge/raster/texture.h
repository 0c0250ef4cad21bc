// Texture sampling: levels resolved in console memory, texel fetch per format (swizzled or
// linear, palettes), wrapping, nearest and linear filters, mip levels.
#pragma once

#include <cstdint>

#include "platform/ge/raster/pipeline.h"

namespace platform::ge {

class Machine;

// Resolves the texture levels and the fetch routine from the command words.
void prepareTexture(Machine& m, Pipeline& p);

// The texel colour (8888) at normalised coordinates (u, v) (1.0 = the width or height of
// level 0) for a pixel whose level of detail is `lod` (log2 of texels per pixel, before bias).
uint32_t sampleTexture(const Pipeline& p, float u, float v, float lod);

// The texels of a span that takes one texel a pixel along one row inside the texture (where the
// pipeline's texelsMayLie), as they lie in console memory: the same the span sampler gives. Null
// for any other span, and where the texels do not lie on a 4-byte boundary.
const uint32_t* texelsAsTheyLie(const Pipeline& p, const Span& s);

}  // namespace platform::ge
