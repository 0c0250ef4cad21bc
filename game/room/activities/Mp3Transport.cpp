/*
 * Decides what a button press, a cursor move or the end of a piece does to the transport state,
 * without touching the player. Each rule changes the flags and position in the shared state and
 * returns the sound and player effect for the caller to carry out. A set `restart` asks the caller
 * to start the entry at `index`; nothing here clears it.
 */
#include "game/room/activities/Mp3Transport.h"

#include "game/room/activities/CVRPlayList.h"

namespace LumisongRoom {
namespace {

constexpr TransportOutcome Accept(TransportEffect effect = TransportEffect::kNone) {
  return {kTransportSoundAccept, 1, effect};
}
constexpr TransportOutcome kRefused = {kTransportSoundRefused, 0, TransportEffect::kNone};

TransportOutcome Stop(Mp3TransportState& state, int32_t sound) {
  state.stopped = 1;
  state.paused = 0;
  return {sound, 1, TransportEffect::kStop};
}

TransportOutcome SetPaused(Mp3TransportState& state, bool paused) {
  state.paused = paused ? 1 : 0;
  return Accept(paused ? TransportEffect::kPause : TransportEffect::kResume);
}

// At entry 0 there is nothing to go back to: stopped refuses, paused stops, playing starts the
// entry again. Further on, a stopped list only moves its selection, and a paused one stops on the
// same entry.
TransportOutcome Previous(Mp3TransportState& state, float playedSeconds) {
  if (state.index <= 0) {
    if (state.stopped != 0) return kRefused;
    if (state.paused != 0) return Stop(state, kTransportSoundAccept);
    state.restart = 1;
    return Accept();
  }
  if (state.stopped != 0) {
    --state.index;
    return Accept();
  }
  if (state.paused != 0) return Stop(state, kTransportSoundAccept);
  // With index 3, a press at 0.5 seconds starts entry 2, while one at exactly 1.0 starts entry 3
  // again.
  if (playedSeconds < kPreviousRestartSeconds) --state.index;
  state.restart = 1;
  return Accept();
}

TransportOutcome Next(Mp3TransportState& state) {
  if (state.index + 1 >= state.count) return kRefused;
  // Moved before the flags are tested, so unlike Previous a paused list stops on the neighbouring
  // entry: paused at 3, it stops at 4.
  ++state.index;
  if (state.stopped != 0) return Accept();
  if (state.paused != 0) return Stop(state, kTransportSoundAccept);
  state.restart = 1;
  return Accept();
}

}  // namespace

TransportOutcome PressTransportButton(Mp3TransportState& state, float playedSeconds, bool playerReady) {
  switch (state.cursor) {
    case kButtonRepeatOne:
      state.repeatOne = state.repeatOne != 0 ? 0 : 1;
      return Accept();
    case kButtonPrevious:
      return Previous(state, playedSeconds);
    case kButtonStop:
      return Stop(state, kTransportSoundStop);
    case kButtonPause:
      if (!playerReady) return SetPaused(state, true);
      if (state.paused != 0) return SetPaused(state, false);
      return {kTransportSoundRefused, 1, TransportEffect::kNone};
    case kButtonPlay:
      // Only a paused piece resumes; a playing or stopped one starts from its beginning.
      if (state.paused != 0) return SetPaused(state, false);
      state.restart = 1;
      return Accept();
    case kButtonNext:
      return Next(state);
    default:
      return {-1, 0, TransportEffect::kNone};
  }
}

TransportOutcome MoveTransportCursor(Mp3TransportState& state, int32_t step) {
  // Only the sign of `step` counts, and 0 moves right. The ends do not wrap.
  const int32_t to = state.cursor + (step < 0 ? -1 : 1);
  if (to < 0 || to >= kTransportButtons) return {-1, 0, TransportEffect::kNone};
  state.cursor = to;
  return {kTransportSoundMove, 1, TransportEffect::kNone};
}

AdvanceOutcome AdvanceTransport(Mp3TransportState& state, bool playerReady) {
  if (state.stopped != 0 || state.paused != 0 || !playerReady) return {0, false};
  // Repeat one comes before the position is touched, so it also holds on the last entry.
  if (state.repeatOne != 0) {
    state.restart = 1;
    return {0, false};
  }
  // With 3 entries, index 1 goes on to 2, and index 2 wraps to 0. The capacity test keeps the
  // index at 69 or below whatever `count` says.
  if (state.index + 1 < kPlayListCapacity && state.index + 1 < state.count) {
    ++state.index;
    state.restart = 1;
    return {1, false};
  }
  state.index = 0;
  if (state.repeat != 0) {
    state.restart = 1;
  } else {
    state.stopped = 1;
    state.paused = 0;
  }
  // Shuffle is reported on a wrap even when the list stops there.
  return {1, state.shuffle != 0};
}

}  // namespace LumisongRoom
