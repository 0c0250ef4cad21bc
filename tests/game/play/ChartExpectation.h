// What a play of a song script must end with, worked out from the chart
// alone: the notes the judge will see, and the score, combo, gauge, clear
// rank and points of a perfect run and of a run without presses. The rules
// are the scoring rules as written for the game (grade scores, combo bonus,
// bonus sections, hold ticks, gauge changes, points by level), applied
// again here independently of the play scene.
//
// Frame model: frame k (0 for the first frame after the start) runs the
// script up to k x frameNs, the judge after it; a press lands on the frame
// nearest its due time, a hold lets go on the frame nearest its end.
#pragma once

#include <cstdint>
#include <vector>

namespace play::testing {

struct ChartTiming {
  int64_t frameNs = 33333333;
  float frameSeconds = 1.0f / 30.0f;
};

// One note instruction of the chart.
struct ChartNote {
  int32_t instruction;  // index among the note instructions, 0 first
  int32_t kind;         // 0-3 single, 4-7 double, 8-11 hold
  double due;           // music seconds
  double holdSeconds;   // 0 but for holds
  bool endMarker;       // a hold's end: takes no press
};

struct PerfectRun {
  int32_t judgements = 0;  // presses plus hold releases: the final combo
  int32_t score = 0;
  int32_t comboBonus = 0;
  int32_t holdBonus = 0;
  int32_t bonusReward = 0;
  int32_t bonusNotes = 0;  // judgements inside the bonus section
  int32_t gauge = 0;
  int32_t rank = 0;
  int32_t points = 0;
};

struct MissRun {
  // The note whose miss empties the gauge (an index into `notes`), -1 when
  // the song survives.
  int32_t failingNote = -1;
  int32_t misses = 0;  // the grade-4 counter at the end
  int32_t gauge = 0;
  // The gauge after each judged miss, in order.
  std::vector<int32_t> gaugeTrail;
  int32_t rank = 0;
  int32_t points = 0;
};

struct ChartExpectation {
  std::vector<ChartNote> notes;
  int32_t noteInstructions = 0;
  int32_t pressedNotes = 0;  // notes that take a press
  int32_t holds = 0;
  // Frames at which the script opens and closes the bonus section of the
  // difficulty (-1 when it has none).
  int32_t bonusStartFrame = -1;
  int32_t bonusEndFrame = -1;
  PerfectRun perfect;
  MissRun allMiss;
};

// The expectation for the song script `words` played on `difficulty`,
// whose difficulty level is `level`.
ChartExpectation ExpectChart(const std::vector<int32_t>& words, int32_t difficulty, int32_t level,
                             const ChartTiming& timing);

}  // namespace play::testing
