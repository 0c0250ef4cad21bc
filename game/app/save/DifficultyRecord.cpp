/*
 * Updates and reads the counters and best values of one song's difficulty record, which the caller
 * owns. Counter changes go through ClampCount, and the cleared state is never stored but worked
 * out from the counters at each call. That lets AddResultA and AddResultB compare it before and
 * after an addition to report a first clear.
 */
#include "game/app/save/DifficultyRecord.h"

#include <algorithm>

namespace {

constexpr int32_t kCounterMax = 9999;

// Takes 64 bits so that a large sum or delta can't overflow before it is limited. The result also
// fits the 16-bit counters.
int32_t ClampCount(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, 0, kCounterMax)); }

bool ValidRank(int32_t rank) { return rank >= 0 && rank < kResultRanks; }

}  // namespace

// The total is limited like a single counter: two counters of 6,000 give 9,999, not 12,000.
int32_t SumCounters(const uint16_t (&counters)[kResultRanks], int32_t from) {
  if (from < 0 || from >= kResultRanks) return 0;
  int64_t sum = 0;
  for (int32_t rank = from; rank < kResultRanks; ++rank) sum += counters[rank];
  return ClampCount(sum);
}

int32_t SumWithExtra(const uint16_t (&counters)[kResultRanks], int32_t extra) {
  int64_t sum = extra;
  for (uint16_t count : counters) sum += count;
  return ClampCount(sum);
}

void SetCounter(uint16_t (&counters)[kResultRanks], int32_t rank, int32_t value) {
  if (ValidRank(rank)) counters[rank] = static_cast<uint16_t>(ClampCount(value));
}

// A negative delta stops at 0 and a positive one at the maximum: 9,990 + 20 is stored as 9,999.
void AddCounter(uint16_t (&counters)[kResultRanks], int32_t rank, int32_t delta) {
  if (ValidRank(rank)) counters[rank] = static_cast<uint16_t>(ClampCount(int64_t{counters[rank]} + delta));
}

bool IsCleared(const SaveDifficultyRecord& record) { return SumCounters(record.countersA, 2) != 0; }
bool IsClearedB(const SaveDifficultyRecord& record) { return SumCounters(record.countersB, 2) != 0; }
bool HasTopRank(const SaveDifficultyRecord& record) { return record.countersA[5] != 0; }
bool HasTopRankB(const SaveDifficultyRecord& record) { return record.countersB[5] != 0; }

// The state must be taken before the addition. A first result of rank 2 returns 1, a second
// returns 0, and rank 0 or 1 never clears a record.
int32_t AddResultA(SaveDifficultyRecord& record, int32_t rank, int32_t delta) {
  const bool before = IsCleared(record);
  AddCounter(record.countersA, rank, delta);
  return !before && IsCleared(record) ? 1 : 0;
}

int32_t AddResultB(SaveDifficultyRecord& record, int32_t rank, int32_t delta) {
  const bool before = IsClearedB(record);
  AddCounter(record.countersB, rank, delta);
  return !before && IsClearedB(record) ? 1 : 0;
}

// Touches only the singer's own counters, so it has no effect on IsCleared or IsClearedB.
void AddSingerResult(SaveDifficultyRecord& record, int32_t singer, int32_t rank, int32_t delta) {
  if (singer >= 0 && singer < kSingers) AddCounter(record.singerCounters[singer], rank, delta);
}

int32_t RaiseMax(SaveDifficultyRecord& record, int32_t index, uint16_t value) {
  // The index is tested first, so maxima is not read out of range. An equal value counts as no
  // change.
  if (index < 0 || index >= 5 || value <= record.maxima[index]) return 0;
  record.maxima[index] = value;
  return 1;
}

int32_t RaiseBestScore(SaveDifficultyRecord& record, uint32_t value) {
  if (value <= record.bestScore) return 0;
  record.bestScore = value;
  return 1;
}

int32_t RaiseSecondBest(SaveDifficultyRecord& record, uint32_t value) {
  if (value <= record.secondBest) return 0;
  record.secondBest = value;
  return 1;
}
