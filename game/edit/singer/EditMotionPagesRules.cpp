/*
 * Stateless arithmetic for the motion pages: it steps and bounds values and turns a fraction into
 * screen positions.
 */
#include "game/edit/singer/EditMotionPagesRules.h"

#include <algorithm>

namespace {

constexpr float kBarLeft = 125.0f;
constexpr float kBarWidth = 272.0f;

}  // namespace

int32_t MotionPercent(float fraction) { return static_cast<int32_t>(fraction * 100.0f); }

int32_t StepMotionSpeed(int32_t speed, int32_t direction, float heldSeconds) {
  const int32_t step = heldSeconds >= kMotionFastSpeedSeconds ? 5 : 1;
  // Any direction not above 0 steps down; 298 up by 5 stops at 300.
  return std::clamp(speed + (direction > 0 ? step : -step), kMotionSpeedMin, kMotionSpeedMax);
}

MotionStartStep StepMotionStart(int32_t start, int32_t direction) {
  const int32_t next = start + (direction > 0 ? 1 : -1);
  if (next <= kMotionStartMin) return {kMotionStartMin, false};
  if (next >= kMotionStartMax) return {kMotionStartMax, false};
  return {next, true};
}

MotionStartBar MotionStartBarAt(float fraction) {
  const float d = kBarWidth * fraction;
  // At 0.5, d is 136 and barX 193, half of d along, so the left edge stays at 125.
  return {kBarLeft + d / 2.0f, kBarWidth / 2.0f * fraction, 114.0f + d, kBarLeft + d, 101.0f + d, 139.0f + d};
}
