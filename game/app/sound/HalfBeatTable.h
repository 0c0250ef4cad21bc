// The times of an edit's half-beats: entry i is the time in seconds from the
// song start to half-beat i, walked measure by measure through the edit's
// tempo and time-signature change lists.
#pragma once

#include <cstdint>

inline constexpr int32_t kHalfBeatCount = 4800;
inline constexpr int32_t kHalfBeatMeasures = 600;

// The tempo and half-beats a measure starts with, as the walk reads them:
// a tempo of 0 or less keeps the previous one; codes 0 to 3 give 2, 4, 6 or
// 8 half-beats (8 for any other), as the edit's slots per measure.
struct HalfBeatMeasure {
  int32_t tempo = 60;
  int32_t code = 3;
  int32_t halfBeats = 8;
  // Reads measure `m` of the two change lists (600 start measures, then 600
  // values each).
  void Read(const int32_t* tempos, const int32_t* signatures, int32_t m);
  // Seconds of one half-beat, as the edit's slot lasts.
  float Step() const { return 60.0f / static_cast<float>(tempo) * 0.5f; }
};

void BuildHalfBeatTable(const int32_t* tempos, const int32_t* signatures, float (&table)[kHalfBeatCount]);
// The first entry not below `seconds`, -1 when none.
int32_t HalfBeatIndexOf(const float (&table)[kHalfBeatCount], float seconds);
