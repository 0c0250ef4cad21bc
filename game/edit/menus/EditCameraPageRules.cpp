/*
 * Works out the ease curve page's numbers from plain values, without touching menu or sprites, so
 * the limits and rounding are kept here.
 */
#include "game/edit/menus/EditCameraPageRules.h"

#include <algorithm>

#include "game/app/EditCurves.h"

namespace {
constexpr float kFastAfter = 3.0f;  // seconds held before steps of 5
}  // namespace

EditCameraStep StepEasePoint(int32_t point, int32_t direction) {
  // Any direction that is not negative counts as a step to the right.
  const int32_t next = std::clamp(point + (direction < 0 ? -1 : 1), 0, 99);
  return {next, next != point};
}

EditCameraStep StepEaseStrength(int32_t strength, int32_t direction, float heldSeconds) {
  const int32_t step = heldSeconds >= kFastAfter ? 5 : 1;
  const int32_t next = std::clamp(strength + (direction < 0 ? -step : step), 0, 200);
  return {next, next != strength};
}

float EaseCurveSample(int32_t point, int32_t strength, int32_t i) {
  return SpeedCurve(static_cast<float>(point) / 100.0f, static_cast<float>(strength) / 100.0f,
                    static_cast<float>(i) / 60.0f) -
         1.0f;
}

int32_t EaseMarkerSample(int32_t point) {
  // Integer division rounds down: point 3 gives 1, raised to 2, and point 99 gives 59, the last
  // dot.
  const int32_t k = point * 6 / 10;
  return point == 1 || point == 3 ? k + 1 : k;
}
