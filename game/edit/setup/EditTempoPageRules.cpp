/*
 * Works out the tempo page's values and leaves drawing and sound to the caller. A tap measurement
 * starts and counts in Tap, gets its clock from Advance and is cleared by End; the metronome
 * counts its period down between Toggle and Off. Both clocks move only through Advance, which
 * takes the frame's time in seconds.
 */
#include "game/edit/setup/EditTempoPageRules.h"

#include <algorithm>
#include <cmath>

int32_t StepTempoValue(int32_t value, int32_t direction, int32_t low, int32_t high) {
  if (direction < 0 && value > low) return value - 1;
  if (direction > 0 && value < high) return value + 1;
  return value;
}

int32_t TempoArrowFrame(int32_t value, int32_t limit) {
  return value == limit ? kTempoArrowLimitFrame : kTempoArrowFrame;
}

void TapDigitFrames(int32_t bpm, int32_t frames[3]) {
  if (bpm < 0) {
    frames[0] = frames[1] = frames[2] = kTapDigitBlank;
    return;
  }
  frames[0] = kTapDigitFrame0 + bpm / 100 % 10;
  frames[1] = kTapDigitFrame0 + bpm / 10 % 10;
  frames[2] = kTapDigitFrame0 + bpm % 10;
}

int32_t TapTempoOf(int32_t count, float seconds) {
  if (!(seconds > 0.0f)) return -1;
  // 8 taps after the first in 4 seconds give 8 * 60 / 4 = 120.
  const float bpm = std::trunc(static_cast<float>(count) * 60.0f / seconds);
  // Compared as a float, so the huge quotient of a tiny time never reaches the integer cast.
  if (!(bpm < static_cast<float>(kEditTempoMax))) return kEditTempoMax;
  return std::max(kEditTempoMin, static_cast<int32_t>(bpm));
}

void TapTempo::Tap() {
  if (started == 0) {
    started = 1;
    seconds = 0.0f;
    count = 0;
    running = -1;
    return;
  }
  ++count;
  running = TapTempoOf(count, seconds);
}

bool TapTempo::Advance(float frameTime) {
  if (started == 0) return false;
  if (seconds >= kLimitSeconds) {
    End(true);
    return true;
  }
  seconds += frameTime;
  milliseconds += 1000.0f * frameTime;
  return false;
}

void TapTempo::End(bool keep) {
  if (keep) result = running;
  started = 0;
  seconds = 0.0f;
  milliseconds = 0.0f;
  count = 0;
  running = -1;
}

TapTimer SplitTapTimer(float milliseconds) {
  const int32_t m = milliseconds > 0.0f ? static_cast<int32_t>(milliseconds) : 0;
  // 83456 ms splits into 1 minute, 23 seconds and 456 milliseconds.
  const int32_t minutes = m / 60000;
  return {minutes, (m - minutes * 60000) / 1000, m % 1000};
}

bool Metronome::Toggle(int32_t tempo) {
  if (on != 0) {
    Off();
    return false;
  }
  on = 1;
  period = tempo > 0 ? 60.0f / static_cast<float>(tempo) : 0.0f;
  countdown = period;
  return true;
}

void Metronome::Off() {
  on = 0;
  countdown = 0.0f;
  period = 0.0f;
}

bool Metronome::Advance(float frameTime) {
  if (on == 0) return false;
  countdown -= frameTime;
  if (countdown > 0.0f) return false;
  // Adding the period instead of setting it keeps the overshoot, so late frames do not make the
  // beat drift.
  countdown += period;
  return true;
}
