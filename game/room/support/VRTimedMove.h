// A vector that travels from a start to a target over a duration, stepped
// once a frame by the room's frame time. The room base moves characters
// and the camera with these.
#pragma once

#include <cstdint>

namespace LumisongRoom {

struct VRTimedMove {
  float target[3];
  float start[3];
  float duration;  // seconds
  float elapsed;   // seconds
  int32_t active;
};
static_assert(sizeof(VRTimedMove) == 36, "the move record's size");

// Inactive, vectors and times zero.
void ResetTimedMove(VRTimedMove& move);
// Starts a move from `from` to `to` over `seconds`.
void StartTimedMove(VRTimedMove& move, const float from[3], const float to[3], float seconds);
// Inactive: 0, `out` untouched. Active: `out` = start + t x (target -
// start), t = elapsed / duration capped at 1; the step that has reached
// the duration writes the target exactly, ends the move and answers 0,
// any earlier step adds `frameTime` to elapsed and answers 1. A duration
// of 0 or less jumps to the target in its first step.
int32_t StepTimedMove(VRTimedMove& move, float frameTime, float out[3]);

}  // namespace LumisongRoom
