// The morph parts of the generated singer: flat pieces (quads facing +z)
// whose corners each morph target moves. A part is an igMorphInstance2
// drawing an igMorphedGeometryAttr2: the drawn geometry starts as the base
// shape, and target t holds, per vertex, how far weight 1 moves it.
#pragma once

#include <cstdint>
#include <span>

namespace Gap::Sg {
class igGroup;
class igMorphInstance2;
}  // namespace Gap::Sg

namespace Gap::Sg::discgen {

// One piece: the rectangle (x0, y0) to (x1, y1) in the plane z, drawn as two
// triangles (corners lower left, lower right, upper right; lower left,
// upper right, upper left), in one colour.
struct MorphQuad {
  float x0, y0, x1, y1, z;
  uint32_t colour;
};

// Corner bits of a quad, as the corners are numbered.
inline constexpr unsigned kLowerLeft = 1, kLowerRight = 2, kUpperRight = 4, kUpperLeft = 8;
inline constexpr unsigned kLowerCorners = kLowerLeft | kLowerRight;
inline constexpr unsigned kUpperCorners = kUpperLeft | kUpperRight;
inline constexpr unsigned kLeftCorners = kLowerLeft | kUpperLeft;
inline constexpr unsigned kRightCorners = kLowerRight | kUpperRight;
inline constexpr unsigned kAllCorners = kLowerCorners | kUpperCorners;

// Target `target` moves the chosen corners of piece `quad` by (dx, dy) at
// weight 1; a corner's moves within one target add up.
struct MorphMove {
  int target;
  int quad;
  unsigned corners;
  float dx, dy;
};

struct MorphPartSource {
  const char* name;
  std::span<const MorphQuad> quads;
  int targetCount;
  std::span<const MorphMove> moves;
};

// Vertices a part draws: six per piece.
inline constexpr int kMorphVerticesPerQuad = 6;

// A new morph instance named after the part, with targetCount weights (all
// 0) and targets, appended to `parent`, which holds it; null when a class
// is missing.
igMorphInstance2* makeMorphPart(const MorphPartSource& part, igGroup* parent);

}  // namespace Gap::Sg::discgen
