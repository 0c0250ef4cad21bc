// The MP3 theater's transport bar as rules: six buttons (repeat one,
// previous, stop, pause, play, next) under a cursor, the playing list's
// position, and what happens when a piece ends. Deciding is kept apart
// from playing: the theater applies the outcome (the sound effect, the
// player's stop, pause or resume) and starts the entry when `restart` is
// set.
//
// Playback is told apart by two flags: stopped (1, 0), paused (0, 1),
// playing (0, 0); starting an entry leaves (0, 0).
#pragma once

#include <cstdint>

namespace LumisongRoom {

enum Mp3Button : int32_t {
  kButtonRepeatOne = 0,
  kButtonPrevious = 1,
  kButtonStop = 2,
  kButtonPause = 3,
  kButtonPlay = 4,
  kButtonNext = 5,
};
inline constexpr int32_t kTransportButtons = 6;

// Sound effects of the bar: cursor move, accepted, stop, refused.
inline constexpr int32_t kTransportSoundMove = 2;
inline constexpr int32_t kTransportSoundAccept = 3;
inline constexpr int32_t kTransportSoundStop = 4;
inline constexpr int32_t kTransportSoundRefused = 5;
// A piece that has played this long restarts on "previous" instead of
// going back one.
inline constexpr float kPreviousRestartSeconds = 1.0f;

struct Mp3TransportState {
  // The entry now playing or selected, and the playing list's entries.
  int32_t index = 0;
  int32_t count = 0;
  int32_t cursor = kButtonPlay;
  uint8_t restart = 0;
  uint8_t stopped = 0;
  uint8_t paused = 0;
  uint8_t repeatOne = 0;
  // The list's modes: start again after the last entry, reshuffle when it
  // wraps.
  uint8_t repeat = 0;
  uint8_t shuffle = 0;
};

// What the player must do besides the flags, which the rules set.
enum class TransportEffect : int32_t {
  kNone,
  kStop,    // stopped: the music and the extra-content checker end
  kPause,   // paused: the music pauses
  kResume,  // the music goes on
};

struct TransportOutcome {
  int32_t sound;  // -1 none
  // Non-zero when something changed for the bar; the refusals of previous
  // and next answer 0 (the refused pause answers 1).
  int32_t result;
  TransportEffect effect;
};

// CIRCLE on the button under the cursor. `playedSeconds` is the piece's
// playing time; `playerReady` that the music player is idle (a piece that
// has ended reports ready).
TransportOutcome PressTransportButton(Mp3TransportState& state, float playedSeconds, bool playerReady);
// LEFT (-1) or RIGHT (+1): the cursor moves unless at its end.
TransportOutcome MoveTransportCursor(Mp3TransportState& state, int32_t step);

struct AdvanceOutcome {
  // Non-zero when the list position changed.
  int32_t result;
  // The list wrapped with shuffle on: the playing list is to be shuffled
  // again (before the entry at index 0 starts).
  bool reshuffle;
};
// Once a frame while playing: nothing while stopped, paused or while the
// piece still plays; then repeat one starts the entry again, a next entry
// starts, or the list wraps to entry 0 (started with repeat, else stopped).
AdvanceOutcome AdvanceTransport(Mp3TransportState& state, bool playerReady);

}  // namespace LumisongRoom
