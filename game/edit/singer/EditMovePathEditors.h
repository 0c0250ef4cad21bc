// The rules of the move group's point editors, apart from their sprites and
// the scene: a point on the stage floor (the x-z plane, y 0) and a facing
// in degrees. A point stays within 15 of the stage centre and, with a
// second singer, at least 4.2 from the other singer; a step that would
// break either is not taken.
#pragma once

#include <cstdint>

#include "engine/math/igVec3f.h"

inline constexpr float kStageRadius = 15.0f;
inline constexpr float kSingerGap = 4.2f;
// The point editors' top view height: L held with UP lowers it, with DOWN
// raises it, by 0.5 within these limits.
inline constexpr float kTopViewLow = 9.0f;
inline constexpr float kTopViewHigh = 31.0f;

// The whole degrees of angle + 360, modulo 360 (0 to 359 for angles above
// -360).
float NormalizeDegrees(float angle);

// Whether the editors take `point`: within the stage radius and, with
// `other`, at least the singer gap from it.
bool IsPointAllowed(const Gap::Math::igVec3f& point, const Gap::Math::igVec3f* other);

// The separation rules, applied twice in a row against the other singer's
// position: a point closer than the gap moves 4.2 along x, a point past the
// radius 4.2 along z, each toward the centre by the sign the coordinate had
// before the rules (+4.2 when it was at most 0).
Gap::Math::igVec3f SeparatePoint(const Gap::Math::igVec3f& point, const Gap::Math::igVec3f& other);

// The directions held and the stick of this frame, for the move tab.
struct PointInput {
  bool up, down, left, right;
  float stickX, stickY;
};
// The move tab's step at the map panel's `speed`: UP or DOWN move z by 0.2
// (with RIGHT or LEFT also x), else LEFT or RIGHT move x (with UP or DOWN
// also z), else a stick pushed past 0.8 (|x| + |y|) moves 0.4 (speed + 0.5)
// along it. The new point only when it is allowed, else `point`.
Gap::Math::igVec3f StepPoint(const Gap::Math::igVec3f& point, const PointInput& input, float speed,
                             const Gap::Math::igVec3f* other);

// The turn tab's step: `direction` +1 (RIGHT) or -1 (LEFT) one degree;
// with 0 a stick pushed past 0.8 sets 180 - its direction; else the angle.
float StepTurn(float angle, int32_t direction, float stickX, float stickY);

// SELECT's point: x -3 for singer slot 0 and 3 for slot 1 with two
// singers; the centre with one.
Gap::Math::igVec3f DefaultPoint(int32_t singer, bool twoSingers);

// The top view height after L held with UP or DOWN held.
float StepTopViewHeight(float height, bool lHeld, bool up, bool down);

// The point marker's alpha at the first blink timer: 255 - (255 x 1.2 x
// |0.5 - fraction of the timer|), whole.
int32_t MarkerPulseAlpha(float timer);
// The first timer after a frame: above 100 it drops by 90.
float StepPulseTimer(float timer, float frameTime);
// The tab highlight's alpha at the second timer: |255 - 510 t / 1.2|, whole.
int32_t TabBlinkAlpha(float timer);
// The second timer after a frame, kept below 1.2.
float StepTabTimer(float timer, float frameTime);
