/*
 * Works out the point editors' next point, facing, top view height and blink timers from the old
 * value and this frame's input. Nothing is kept here: each function returns its result and the
 * caller has to store it. A move is tried on a copy and put to the stage and gap test, so a
 * refused step hands back the old point. The marker and tab alphas are read from timers that have
 * step functions of their own to keep them bounded.
 */
#include <cmath>

#include "game/app/EditCurves.h"
#include "game/edit/singer/EditMovePathEditors.h"

using Gap::Math::igVec3f;

namespace {

constexpr float kWalkStep = 0.2f;
constexpr float kStickPush = 0.8f;
constexpr float kStickStep = 0.4f;
// A stick axis at exactly 0 would put the direction on an axis by the
// conversion's rule rather than the stick's.
constexpr float kStickZero = 0.00001f;

float FloorDistance(float x, float z) { return std::sqrt(x * x + z * z); }

float TowardCentre(float before) { return before <= 0.0f ? kSingerGap : -kSingerGap; }

}  // namespace

float NormalizeDegrees(float angle) { return static_cast<float>(static_cast<int32_t>(angle + 360.0f) % 360); }

bool IsPointAllowed(const igVec3f& point, const igVec3f* other) {
  if (FloorDistance(point.x, point.z) > kStageRadius) return false;
  return other == nullptr || FloorDistance(point.x - other->x, point.z - other->z) >= kSingerGap;
}

igVec3f SeparatePoint(const igVec3f& point, const igVec3f& other) {
  igVec3f p = point;
  // Both signs are fixed before the passes. With the other singer at the centre, x 1 goes to -3.2,
  // still too close, then to -7.4; a sign taken afresh would send it back to 1.
  const float stepX = TowardCentre(point.x);
  const float stepZ = TowardCentre(point.z);
  for (int32_t pass = 0; pass < 2; ++pass) {
    if (FloorDistance(p.x - other.x, p.z - other.z) < kSingerGap) p.x += stepX;
    if (FloorDistance(p.x, p.z) > kStageRadius) p.z += stepZ;
  }
  return p;
}

igVec3f StepPoint(const igVec3f& point, const PointInput& input, float speed, const igVec3f* other) {
  igVec3f p = point;
  // UP and DOWN lead (x follows RIGHT before LEFT); without them LEFT
  // leads RIGHT.
  if (input.up || input.down) {
    p.z += input.up ? -kWalkStep : kWalkStep;
    p.x += input.right ? kWalkStep : input.left ? -kWalkStep : 0.0f;
  } else if (input.left || input.right) {
    p.x += input.left ? -kWalkStep : kWalkStep;
  } else if (std::fabs(input.stickX) + std::fabs(input.stickY) > kStickPush) {
    const float step = kStickStep * (speed + 0.5f);
    p.x += step * input.stickX;
    p.z -= step * input.stickY;
  } else {
    return point;
  }
  // A step is refused whole: a diagonal that breaks a limit loses its z part too, so the point
  // does not slide along the edge.
  return IsPointAllowed(p, other) ? p : point;
}

float StepTurn(float angle, int32_t direction, float stickX, float stickY) {
  // Wraps both ways: 0 turned left is -1, which becomes 359, and 359 turned right becomes 0.
  if (direction != 0) return NormalizeDegrees(angle + static_cast<float>(direction > 0 ? 1 : -1));
  if (std::fabs(stickX) + std::fabs(stickY) <= kStickPush) return angle;
  const float x = stickX == 0.0f ? kStickZero : stickX;
  const float y = stickY == 0.0f ? kStickZero : stickY;
  return NormalizeDegrees(180.0f - VectorToDegrees(x, y));
}

igVec3f DefaultPoint(int32_t singer, bool twoSingers) {
  if (!twoSingers) return {0.0f, 0.0f, 0.0f};
  return {singer == 0 ? -3.0f : 3.0f, 0.0f, 0.0f};
}

float StepTopViewHeight(float height, bool lHeld, bool up, bool down) {
  if (!lHeld) return height;
  if (up) return height - 0.5f < kTopViewLow ? kTopViewLow : height - 0.5f;
  if (down) return height + 0.5f > kTopViewHigh ? kTopViewHigh : height + 0.5f;
  return height;
}

int32_t MarkerPulseAlpha(float timer) {
  const float fraction = timer - std::floor(timer);
  // Runs from 102 at fraction 0 (255 - 153) up to 255 at fraction 0.5.
  return 255 - static_cast<int32_t>(255.0f * 1.2f * std::fabs(0.5f - fraction));
}

float StepPulseTimer(float timer, float frameTime) {
  const float t = timer + frameTime;
  // 90 is a whole number, so the fraction and with it the pulse go on without a jump: 100.25
  // becomes 10.25.
  return t > 100.0f ? t - 90.0f : t;
}

int32_t TabBlinkAlpha(float timer) { return static_cast<int32_t>(std::fabs(255.0f - 510.0f * timer / 1.2f)); }

float StepTabTimer(float timer, float frameTime) {
  float t = timer + frameTime;
  while (t >= 1.2f) t -= 1.2f;
  return t;
}
