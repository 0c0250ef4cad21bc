/*
 * Turns grades, combo lengths, hit counts and ranks into the numbers the play scene adds up. Most
 * values come from constant tables behind a range check, so a bad index yields 0 instead of
 * reading past the end. No state is kept between calls: the hold timer belongs to the caller, who
 * has to pass the same variable each frame. Points take two steps, first the table entry for
 * difficulty and rank, then its scaling by the song's level.
 */
#include "game/play/CPlaySceneScoreRules.h"

#include <algorithm>
#include <iterator>

namespace play {
namespace {

constexpr int32_t kScoreByGrade[kGrades] = {500, 300, 100, 50, 0};
// One grade 4 costs as much as ten notes of grade 0 or 1 bring in.
constexpr int32_t kGaugeByGrade[kGrades] = {1, 1, 0, -5, -10};

constexpr int32_t kComboBonusStep = 50;
constexpr int32_t kComboBonusSteps = 5;

// Marks by falling hit ratio; the ratio 1 row is decided apart (10 or 11).
struct MarkRow {
  float threshold;
  int32_t mark;
};
// Thresholds must keep falling, because RankMarkFor takes the first row the ratio reaches.
constexpr MarkRow kMarkRows[] = {{0.97f, 10}, {0.96333337f, 9}, {0.95666665f, 8}, {0.95f, 7},       {0.925f, 6},
                                 {0.9f, 5},   {0.875f, 4},      {0.85f, 3},       {0.56666666f, 2}, {0.28333333f, 1}};
static_assert(std::size(kMarkRows) == 10, "marks 10 down to 1");

// One row for each difficulty, one column for each clear rank: difficulty 2 at rank 4 gives 6000.
constexpr int32_t kPointsTable[kPointDifficulties][kClearRanks] = {
    {50, 200, 1000, 1500, 2500, 3000},
    {50, 300, 1500, 2500, 3500, 5000},
    {50, 400, 2500, 3500, 6000, 12000},
    {50, 500, 3500, 5500, 7500, 20000},
};

constexpr int32_t kFirstAffection[kClearRanks] = {-2, 1, 2, 3, 4, 5};
constexpr int32_t kOtherAffection[kClearRanks] = {-2, -1, 0, 0, 0, 0};

bool IsGrade(int32_t grade) { return grade >= 0 && grade < kGrades; }
bool IsRank(int32_t rank) { return rank >= 0 && rank < kClearRanks; }

}  // namespace

int32_t ScoreForGrade(int32_t grade) { return IsGrade(grade) ? kScoreByGrade[grade] : 0; }

int32_t GaugeChangeForGrade(int32_t grade) { return IsGrade(grade) ? kGaugeByGrade[grade] : 0; }

// A combo of 37 gives 3 steps and 150; one of 64 is cut from 6 steps to 5 and gives 250.
int32_t ComboBonus(int32_t combo) { return kComboBonusStep * std::clamp(combo / 10, 0, kComboBonusSteps); }

int32_t AdvanceHoldTimer(float& timer, float frameTime, float interval) {
  timer += frameTime;
  // Without this return the loop below would never end for such an interval.
  if (interval <= 0.0f) return 0;
  int32_t ticks = 0;
  while (timer >= interval) {
    timer -= interval;
    ++ticks;
  }
  return ticks;
}

int32_t HoldTickCount(int32_t frames, float frameTime) {
  float timer = 0.0f;
  int32_t ticks = 0;
  for (int32_t frame = 0; frame < frames; ++frame) ticks += AdvanceHoldTimer(timer, frameTime, kHoldTickSeconds);
  return ticks;
}

RankMark RankMarkFor(int32_t noteCount, int32_t hits, bool anyMiss) {
  // The ratio in single precision, as the thresholds are.
  const float ratio = noteCount > 0 ? static_cast<float>(hits) / static_cast<float>(noteCount) : 1.0f;
  if (ratio >= 1.0f) return {anyMiss ? 10 : 11, 1.0f};
  // 96 hits of 100 miss the 0.9633 row and reach 0.9567, which gives mark 8.
  for (const MarkRow& row : kMarkRows) {
    if (ratio >= row.threshold) return {row.mark, row.threshold};
  }
  return {0, 0.0f};
}

int32_t ClearRankFor(int32_t noteCount, int32_t hits, int32_t combo, int32_t referenceNotes, bool anyMiss) {
  // Here the combo is the one passed in for the song's end, so it equals the note count only if it
  // never broke. Without reference notes the rank is 5 even if a miss occurred.
  if (referenceNotes == 0 || (combo == noteCount && !anyMiss)) return 5;
  // Single precision: 97 of 100 reaches 0.97 x 100.
  const float n = static_cast<float>(noteCount);
  const float h = static_cast<float>(hits);
  if (h >= 0.97f * n) return 4;
  if (h >= 0.95f * n) return 3;
  if (h >= 0.85f * n) return 2;
  return 1;
}

int32_t PointsTableEntry(int32_t difficulty, int32_t rank) {
  if (difficulty < 0 || difficulty >= kPointDifficulties || !IsRank(rank)) return 0;
  return kPointsTable[difficulty][rank];
}

int32_t PointsForLevel(int32_t entry, int32_t level) {
  // The widened single-precision 0.1 is a little above the double one, so a
  // level-1 song earns one point less than its entry.
  const double p = entry;
  // Level 5 gives slightly less than 0.4, so an entry of 1000 comes to just under 1400 and is cut
  // to 1399.
  const double factor = 0.1 * level - static_cast<double>(0.1f);
  return static_cast<int32_t>(p + p * factor);
}

int32_t FirstSingerAffection(int32_t rank) { return IsRank(rank) ? kFirstAffection[rank] : 0; }

int32_t OtherSingerAffection(int32_t rank) { return IsRank(rank) ? kOtherAffection[rank] : 0; }

}  // namespace play
