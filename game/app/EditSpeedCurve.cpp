#include "game/app/EditSpeedCurve.h"

#include <cmath>

namespace {

constexpr float kPi = 3.1415927f;

}  // namespace

float SpeedCurve(float p, float s, float t) {
  if (s == 1.0f) return 1.0f;
  if (p == 0.0f) return 1.0f + std::cos(kPi * t) * (s - 1.0f);
  if (t < p) return 1.0f - std::cos(kPi * t / p) * (s - 1.0f);
  // A point at the end has no second half: the first half's curve runs
  // on, from 2 - s to s.
  if (p >= 1.0f) return 1.0f + std::cos(kPi * t + kPi) * (s - 1.0f);
  return 1.0f - std::cos(kPi * (t - p) / (1.0f - p)) * (1.0f - s);
}
