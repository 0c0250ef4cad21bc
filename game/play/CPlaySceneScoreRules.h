// The play scene's scoring rules as pure functions of their inputs: grade
// scores and gauge changes, the combo bonus, the rank indicator, the clear
// rank, the points table and the points a clear earns. The scene applies
// them note by note; a test can apply them to a chart alone and predict
// score, gauge and points without running a scene.
#pragma once

#include <cstdint>

namespace play {

inline constexpr int32_t kGrades = 5;   // 0 best to 4 miss
inline constexpr int32_t kNoGrade = 5;  // no judgement this frame
inline constexpr int32_t kGaugeStart = 127;
inline constexpr int32_t kGaugeMax = 255;
inline constexpr int32_t kClearRanks = 6;  // 0 failed to 5 perfect
inline constexpr int32_t kPointDifficulties = 4;
// The base a reference play (only grade 0, unbroken combo) earns a note.
inline constexpr int32_t kReferenceBase = 500;
// A hold's pop-up grows this much each tick of kHoldTickSeconds.
inline constexpr int32_t kHoldStep = 10;
inline constexpr float kHoldTickSeconds = 0.06f;
// The gauge a running refill adds a frame.
inline constexpr int32_t kRefillStep = 16;

// Score of a grade 0 to 4; 0 for any other value.
int32_t ScoreForGrade(int32_t grade);
// Gauge change of a grade 0 to 4; 0 for any other value.
int32_t GaugeChangeForGrade(int32_t grade);
// The bonus a continued combo of `combo` notes earns: 50 per full ten,
// at most 250 (combos 1 to 9 earn nothing).
int32_t ComboBonus(int32_t combo);

// One frame of a hold's tick timer: adds the frame time and answers the
// ticks it passed, the timer losing `interval` for each (none for an
// interval of 0 or less).
int32_t AdvanceHoldTimer(float& timer, float frameTime, float interval);
// The ticks of a hold held for `frames` frames of `frameTime`, the timer
// starting at 0 on the first of them, as the scene counts them.
int32_t HoldTickCount(int32_t frames, float frameTime);

// The rank indicator's mark 0 to 11 and the hit ratio it needed.
struct RankMark {
  int32_t mark;
  float threshold;
};
// By hit ratio hits / notes (1 without notes); a perfect ratio shows 11
// only when no grade 4 occurred.
RankMark RankMarkFor(int32_t noteCount, int32_t hits, bool anyMiss);

// Clear rank 1 to 5 of a completed song (failed songs are rank 0):
// 5 when no note reached the reference count or the combo spans every
// note without a grade 4, then 4, 3, 2 by 97, 95 and 85 percent hits.
int32_t ClearRankFor(int32_t noteCount, int32_t hits, int32_t combo, int32_t referenceNotes, bool anyMiss);

// Points table entry; 0 outside difficulty 0..3 or rank 0..5.
int32_t PointsTableEntry(int32_t difficulty, int32_t rank);
// The entry scaled by the song's difficulty level L: p + p x (0.1 L - 0.1),
// truncated; the second 0.1 is the single-precision one widened.
int32_t PointsForLevel(int32_t entry, int32_t level);

// Affection change of the first singer's character by clear rank, and of
// every other character; 0 outside 0..5.
int32_t FirstSingerAffection(int32_t rank);
int32_t OtherSingerAffection(int32_t rank);

}  // namespace play
