// Operations on a song's difficulty record. Counters are 16-bit counts kept
// within 0..9,999; a record is cleared when its counters of ranks 2..5 sum
// above zero and has the top rank when its rank-5 counter is not zero. A
// rank, singer or maximum index out of range changes nothing and reads 0.
#pragma once

#include <cstdint>

#include "game/app/save/SaveRecords.h"

// Sum of counters from..5, within 0..9,999; `from` outside 0..5 gives 0.
int32_t SumCounters(const uint16_t (&counters)[kResultRanks], int32_t from);
// Extra plus all six counters, within 0..9,999.
int32_t SumWithExtra(const uint16_t (&counters)[kResultRanks], int32_t extra);
void SetCounter(uint16_t (&counters)[kResultRanks], int32_t rank, int32_t value);
void AddCounter(uint16_t (&counters)[kResultRanks], int32_t rank, int32_t delta);

bool IsCleared(const SaveDifficultyRecord& record);
bool IsClearedB(const SaveDifficultyRecord& record);
bool HasTopRank(const SaveDifficultyRecord& record);
bool HasTopRankB(const SaveDifficultyRecord& record);
// Add to counters A (B); 1 when the record (its counters B) became cleared.
int32_t AddResultA(SaveDifficultyRecord& record, int32_t rank, int32_t delta);
int32_t AddResultB(SaveDifficultyRecord& record, int32_t rank, int32_t delta);
void AddSingerResult(SaveDifficultyRecord& record, int32_t singer, int32_t rank, int32_t delta);
// Raise a value only upwards; 1 when it changed.
int32_t RaiseMax(SaveDifficultyRecord& record, int32_t index, uint16_t value);
int32_t RaiseBestScore(SaveDifficultyRecord& record, uint32_t value);
int32_t RaiseSecondBest(SaveDifficultyRecord& record, uint32_t value);
