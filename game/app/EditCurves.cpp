/*
 * Cosine easing for the speed along a move, and an arctangent turned into a full-circle direction.
 */
#include "game/app/EditCurves.h"

#include <algorithm>
#include <cmath>

#include "engine/math/igTrig.h"

namespace {
constexpr float kPi = 3.1415927f;
}  // namespace

float SpeedCurve(float p, float s, float t) {
  p = std::clamp(p, 0.0f, 0.99f);
  s = std::clamp(s, 0.0f, 2.0f);
  if (s == 1.0f) return 1.0f;
  if (p == 0.0f) return 1.0f + Gap::Math::igCos(kPi * t) * (s - 1.0f);
  if (t < p) return 1.0f - Gap::Math::igCos(kPi * t / p) * (s - 1.0f);
  return 1.0f - Gap::Math::igCos(kPi * (t - p) / (1.0f - p)) * (1.0f - s);
}

float VectorToDegrees(float a, float b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return 0.0f;
  if (a == 0.0f) return b >= 0.0f ? 0.0f : 180.0f;
  const float e = std::atan(b / a) * (180.0f / kPi);
  // The arctangent repeats every 180 degrees, so the signs pick the quadrant: (1, -1) gives e =
  // -45 and 135, (-1, -1) gives e = 45 and 225.
  if (a >= 0.0f) return b >= 0.0f ? 90.0f - e : 90.0f + std::fabs(e);
  return b < 0.0f ? 270.0f - e : 270.0f + std::fabs(e);
}
