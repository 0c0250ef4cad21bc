/*
 * Reduces an angle to quarter turns within one full turn, answers whole quarters from a table of
 * cases and leaves the others to the double-precision library functions.
 */
#include "engine/math/igTrig.h"

#include <cmath>
#include <numbers>

namespace Gap::Math {

namespace {

constexpr float kTwoOverPi = static_cast<float>(2.0 / std::numbers::pi);

// q modulo 4, exact (fmod of a float in double precision rounds nothing).
double quarterTurns(float q) { return std::fmod(static_cast<double>(q), 4.0); }

}  // namespace

float igSin(float angle) {
  const float q = angle * kTwoOverPi;
  const double r = quarterTurns(q);
  if (r == std::trunc(r)) {
    // fmod keeps the sign of q, so the same quarter can appear as 1 or -3: q = 7 leaves 3 and
    // answers -1.
    if (r == 1.0 || r == -3.0) return 1.0f;
    if (r == -1.0 || r == 3.0) return -1.0f;
    return 0.0f;
  }
  return static_cast<float>(std::sin(r * (std::numbers::pi / 2)));
}

float igCos(float angle) {
  const float q = angle * kTwoOverPi;
  const double r = quarterTurns(q);
  if (r == std::trunc(r)) {
    if (r == 0.0) return 1.0f;
    if (r == 2.0 || r == -2.0) return -1.0f;
    return 0.0f;
  }
  return static_cast<float>(std::cos(r * (std::numbers::pi / 2)));
}

}  // namespace Gap::Math
