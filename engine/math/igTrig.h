// Single-precision sine and cosine, exact at whole quarter turns.
#pragma once

namespace Gap::Math {

// The angle (radians) becomes q = angle x (2 / pi) quarter turns in single
// precision. A whole q answers exactly 0, 1 or -1, so that igCos (asinf (1))
// is exactly 0 (the Euler extraction's gimbal test relies on it); any other q
// answers the double-precision value rounded once.
float igSin(float angle);
float igCos(float angle);

}  // namespace Gap::Math
