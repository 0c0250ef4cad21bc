// Scan conversion: triangles (top-left fill rule at pixel centres, 1/16-pixel vertices),
// sprites (screen rectangles from two corners), lines and points, cut to the pipeline's
// drawing rectangle and handed to its span routine row by row.
#pragma once

#include <cstdint>

#include "platform/ge/raster/pipeline.h"

namespace platform::ge {

// Answers the number of pixels covered (work done), for the executor's bound.
uint32_t rasterTriangle(const Pipeline& p, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
uint32_t rasterSprite(const Pipeline& p, const ScreenVertex& a, const ScreenVertex& b);
uint32_t rasterLine(const Pipeline& p, const ScreenVertex& a, const ScreenVertex& b);
uint32_t rasterPoint(const Pipeline& p, const ScreenVertex& a);

// Screen coordinates beyond this many pixels are refused (nothing real lies there).
constexpr float kMaxScreenCoordinate = 1.0e6f;

}  // namespace platform::ge
