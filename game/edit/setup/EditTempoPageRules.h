// The tempo setup page's rules without its windows: the two values and
// their limits, the tap-tempo measurement, its timer and digits, and the
// metronome. The page (EditTempoPage.cpp) keeps them in the session and
// plays the sounds they ask for.
#pragma once

#include <cstdint>

inline constexpr int32_t kEditTempoMin = 60;
inline constexpr int32_t kEditTempoMax = 300;
inline constexpr int32_t kEditTempoStart = 120;
// Signature indices 1..3 (2/4, 3/4, 4/4): a page never offers 1/4.
inline constexpr int32_t kEditSignatureMin = 1;
inline constexpr int32_t kEditSignatureMax = 3;
inline constexpr int32_t kEditSignatureStart = 3;

// `value` one step in `direction` (-1 or 1) within [low, high]: a value at
// its limit stays.
int32_t StepTempoValue(int32_t value, int32_t direction, int32_t low, int32_t high);
// The arrow frames: 47 while the value stands at the arrow's own limit (the
// down arrow at `low`, the up arrow at `high`), else 46.
inline constexpr int32_t kTempoArrowFrame = 46;
inline constexpr int32_t kTempoArrowLimitFrame = 47;
int32_t TempoArrowFrame(int32_t value, int32_t limit);

// The digit sprites: frame 31 + digit, 41 blank.
inline constexpr int32_t kTapDigitFrame0 = 31;
inline constexpr int32_t kTapDigitBlank = 41;
// Hundreds, tens and ones frames of `bpm`; all blank for a negative value.
void TapDigitFrames(int32_t bpm, int32_t frames[3]);

// The BPM of `count` taps after the first over `seconds`, truncated and
// clamped to the tempo limits; -1 while no time has passed (two taps in
// one frame give no value).
int32_t TapTempoOf(int32_t count, float seconds);

// One tap-tempo measurement: the first tap starts it, every later tap
// counts; the frame time runs its clock; after 30 seconds it ends by itself
// and its value becomes the result. The result is only shown: the player
// copies it into the tempo row by hand.
struct TapTempo {
  static constexpr float kLimitSeconds = 30.0f;
  uint8_t started = 0;
  float seconds = 0.0f;       // since the first tap
  float milliseconds = 0.0f;  // the timer
  int32_t count = 0;          // taps after the first
  int32_t running = -1;       // BPM of this measurement, -1 none yet
  int32_t result = -1;        // BPM of the last completed one, -1 none

  void Tap();
  // The frame's time once a measurement runs; true when it has just ended
  // at the limit (its value taken).
  bool Advance(float frameTime);
  // Ends the measurement, `keep` taking its value as the result.
  void End(bool keep);
  // What the digits show: the running value while measuring, else the
  // result.
  int32_t Shown() const { return started != 0 ? running : result; }
};

// The timer "m:ss:mmm" of a measurement's milliseconds.
struct TapTimer {
  int32_t minutes, seconds, milliseconds;
};
TapTimer SplitTapTimer(float milliseconds);

// The metronome: on, it ticks at once and then every 60 / tempo seconds.
struct Metronome {
  uint8_t on = 0;
  float countdown = 0.0f;
  float period = 0.0f;
  // TRIANGLE: true when it has just been switched on (a tick is due).
  bool Toggle(int32_t tempo);
  void Off();
  // True when a tick is due this frame.
  bool Advance(float frameTime);
};
