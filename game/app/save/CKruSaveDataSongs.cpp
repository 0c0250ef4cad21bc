// The per-song result records of the save record.
#include "game/app/save/CKruSaveData.h"
#include "game/app/save/DifficultyRecord.h"

namespace {

// Valid difficulties run from 0 to kDifficulties - 1. The lookups below test this before they
// index the difficulties array.
bool ValidDifficulty(int32_t difficulty) { return difficulty >= 0 && difficulty < kDifficulties; }

}  // namespace

SaveSongRecord* CKruSaveData::GetSongRecord(int32_t slot) {
  return slot >= 0 && slot < kSongSlots ? &songs_[slot] : nullptr;
}

const SaveSongRecord* CKruSaveData::GetSongRecord(int32_t slot) const {
  return slot >= 0 && slot < kSongSlots ? &songs_[slot] : nullptr;
}

// Goes through GetSongRecord, so a bad slot and a bad difficulty both come back as null, and
// callers must test the pointer. The result points into this record; writing through it changes
// the save data directly.
SaveDifficultyRecord* CKruSaveData::GetDifficulty(int32_t slot, int32_t difficulty) {
  SaveSongRecord* song = GetSongRecord(slot);
  return song != nullptr && ValidDifficulty(difficulty) ? &song->difficulties[difficulty] : nullptr;
}

const SaveDifficultyRecord* CKruSaveData::GetDifficulty(int32_t slot, int32_t difficulty) const {
  const SaveSongRecord* song = GetSongRecord(slot);
  return song != nullptr && ValidDifficulty(difficulty) ? &song->difficulties[difficulty] : nullptr;
}

// True if the song is cleared on the given difficulty or a harder index: with 2 it looks at
// records 2, 3 and so on up to kDifficulties - 1. A negative difficulty is refused rather than
// read as "all", and one past the end leaves the loop empty, which also gives false.
bool CKruSaveData::IsClearedFrom(int32_t slot, int32_t difficulty) const {
  if (difficulty < 0) return false;
  for (int32_t d = difficulty; d < kDifficulties; ++d) {
    const SaveDifficultyRecord* record = GetDifficulty(slot, d);
    if (record != nullptr && IsCleared(*record)) return true;
  }
  return false;
}

bool CKruSaveData::AnyDifficultyCleared(int32_t slot) const { return IsClearedFrom(slot, 0); }

int32_t CKruSaveData::TotalClears(int32_t slot) const {
  const SaveSongRecord* song = GetSongRecord(slot);
  if (song == nullptr) return 0;
  int32_t sum = 0;
  for (const SaveDifficultyRecord& record : song->difficulties) sum += SumCounters(record.countersA, 2);
  return sum;
}

// The sum is made in 32 bits and returned in 16, so a total of 65,540 would come back as 4.
uint16_t CKruSaveData::SumRanksFrom(int32_t slot, int32_t from) const {
  const SaveSongRecord* song = GetSongRecord(slot);
  if (song == nullptr) return 0;
  int32_t sum = 0;
  for (const SaveDifficultyRecord& record : song->difficulties) sum += SumCounters(record.countersA, from);
  return static_cast<uint16_t>(sum);
}

// The singer is checked here because it indexes singerCounters directly in the loop.
int32_t CKruSaveData::SingerClears(int32_t slot, int32_t singer) const {
  const SaveSongRecord* song = GetSongRecord(slot);
  if (song == nullptr || singer < 0 || singer >= kSingers) return 0;
  int32_t sum = 0;
  for (const SaveDifficultyRecord& record : song->difficulties) sum += SumCounters(record.singerCounters[singer], 2);
  return sum;
}

// The overall rate is the share of cleared records, but the difficulty rate is the share of top
// ranks. Call this after the records change, since the card keeps only the values it is handed.
void CKruSaveData::RefreshCardRates(int32_t difficulty) {
  ownCard_.SetOverallRate(ClearedPercent());
  ownCard_.SetDifficultyRate(difficulty, TopRankPercent(difficulty));
}
