/*
 * Linear travel of a three-float vector, with all state in the caller's record: starting fills it,
 * each step reads it and then advances it, and the arriving step clears it.
 */
#include "game/room/support/VRTimedMove.h"

namespace LumisongRoom {

void ResetTimedMove(VRTimedMove& move) { move = VRTimedMove{}; }

void StartTimedMove(VRTimedMove& move, const float from[3], const float to[3], float seconds) {
  for (int i = 0; i < 3; ++i) {
    move.start[i] = from[i];
    move.target[i] = to[i];
  }
  move.duration = seconds;
  move.elapsed = 0.0f;
  move.active = 1;
}

int32_t StepTimedMove(VRTimedMove& move, float frameTime, float out[3]) {
  if (move.active == 0) return 0;
  // No duration to divide by: the move is already at its end.
  const bool reached = move.duration <= 0.0f || move.elapsed >= move.duration;
  if (reached) {
    // The target is copied out first, because the reset zeroes it.
    for (int i = 0; i < 3; ++i) out[i] = move.target[i];
    ResetTimedMove(move);
    return 0;
  }
  const float t = move.elapsed / move.duration;
  // Elapsed grows only after this, so the first step gives the start: 0 to 10 over 2 s at 0.5 s a
  // frame gives 0, 2.5, 5, 7.5, then 10 with answer 0.
  for (int i = 0; i < 3; ++i) out[i] = move.start[i] + t * (move.target[i] - move.start[i]);
  move.elapsed += frameTime;
  return 1;
}

}  // namespace LumisongRoom
