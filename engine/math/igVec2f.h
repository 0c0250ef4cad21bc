// A plain value of two floats, x then y (a position on a plane, a
// controller's stick).
#pragma once

namespace Gap::Math {

struct igVec2f {
  float x;
  float y;
};

static_assert(sizeof(igVec2f) == 8, "two floats, no padding");

}  // namespace Gap::Math
