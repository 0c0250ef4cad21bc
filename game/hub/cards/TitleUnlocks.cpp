/*
 * Walks the condition table and unlocks the titles whose row holds on the save record.
 * CheckTitleUnlocks passes each locked title's row to IsTitleConditionMet, which picks a test by
 * kind; the helpers above it sum or scan the difficulty records and unlock bits. Evaluating a
 * condition only reads the save; the unlock call is what changes it.
 */
#include "game/hub/cards/TitleUnlocks.h"

#include "game/app/save/DifficultyRecord.h"
#include "game/app/save/SaveBits.h"
#include "game/app/save/SaveUnlocks.h"
#include "game/hub/cards/ReceivedCards.h"

namespace {

// The song slot 46 is the separator of the built-in order, not a song.
constexpr int32_t kSeparatorSong = 46;

// A percentage as the conditions compare it: truncated.
int32_t Truncated(float percent) { return static_cast<int32_t>(percent); }

// Percent of the kind's set-A entries 0..last that are set.
int32_t OwnedPercent(const CKruSaveData& save, UnlockKind kind, int32_t last) {
  // `last` is inclusive, so the divisor is last + 1. With last 46, 23 set entries of 47 are 48.9
  // percent, truncate to 48 and miss a threshold of 50; 24 reach 51.
  int32_t count = 0;
  for (int32_t n = 0; n <= last; ++n) count += save.TestUnlockA(kind, n) != 0 ? 1 : 0;
  return Truncated(Percent(count, last + 1));
}

// The sum over every song slot's four difficulty records.
template <class PerRecord>
int64_t SumOverRecords(const CKruSaveData& save, PerRecord perRecord) {
  int64_t sum = 0;
  for (int32_t slot = 0; slot < kSongSlots; ++slot) {
    for (int32_t d = 0; d < kDifficulties; ++d) sum += perRecord(*save.GetDifficulty(slot, d));
  }
  return sum;
}

bool AnyTopRank(const CKruSaveData& save, int32_t difficulty) {
  for (int32_t slot = 0; slot < kSongSlots; ++slot) {
    const SaveDifficultyRecord* record = save.GetDifficulty(slot, difficulty);
    if (slot != kSeparatorSong && record != nullptr && HasTopRank(*record)) return true;
  }
  return false;
}

}  // namespace

bool IsTitleConditionMet(const CKruSaveData& save, const TitleCondition& condition) {
  const int32_t p = condition.parameter;
  const int32_t kind = condition.kind;
  // The singer kinds carry the singer in the number itself: kind 9 is singer 2. The range is
  // tested ahead of the switch because the enum names only its first value.
  if (kind >= kTitleSingerClears && kind < kTitleSingerClears + kSingers) {
    const int32_t singer = kind - kTitleSingerClears;
    return SumOverRecords(save, [singer](const SaveDifficultyRecord& record) {
             return SumCounters(record.singerCounters[singer], 2);
           }) >= p;
  }
  switch (kind) {
    case kTitleAllCleared:
      return Truncated(save.ClearedPercent(p)) >= 100;
    case kTitleAllTopRank:
      return Truncated(save.GetOwnCard().DifficultyRate(p)) >= 100;
    case kTitleSongCleared: {
      // Here the parameter is the song, not a threshold: title 9 has 16 and needs song 16 cleared.
      const SaveDifficultyRecord* record = save.GetDifficulty(p, 3);
      return record != nullptr && IsCleared(*record);
    }
    case kTitleModuleRate:
      return Truncated(save.ModulePercent()) >= p;
    case kTitleRoomRate:
      return Truncated(save.RoomCollectionPercent()) >= p;
    case kTitleTotalPoints:
      // The cast keeps the comparison unsigned; it relies on the table's thresholds not being
      // negative.
      return save.GetTotalPoints() >= static_cast<uint32_t>(p);
    case kTitlePlayCounter:
      return save.GetPlayCounter() >= static_cast<uint32_t>(p);
    case kTitleCounterTotal:
      return save.GetOwnCard().counterTotal >= p;
    case kTitleReceivedCards:
      return CountReceivedCards(save) >= p;
    case kTitleSongsOwned:
      return OwnedPercent(save, UnlockKind::kSongs, 46) >= p;
    case kTitlePredecessorBonus:
      return save.GetFlagByte(2) != 0;
    case kTitlePlays:
      return SumOverRecords(save,
                            [](const SaveDifficultyRecord& record) { return SumCounters(record.countersA, 0); }) >= p;
    case kTitleEditHours: {
      uint32_t hours = 0, minutes = 0, seconds = 0, milliseconds = 0, microseconds = 0;
      CKruSaveData::SplitTime(save.GetEditTime(), hours, minutes, seconds, milliseconds, microseconds);
      return hours >= static_cast<uint32_t>(p);
    }
    case kTitleSixtySevenKind:
      // 66 is the last index of 67 entries; 66 set ones truncate to 98, so a threshold of 100
      // needs them all.
      return OwnedPercent(save, UnlockKind::kSixtySevenKind, 66) >= p;
    case kTitleAnyTopRank:
      return AnyTopRank(save, p);
    default:
      return false;
  }
}

int32_t CheckTitleUnlocks(CKruSaveData& save) {
  int32_t unlocked = 0;
  for (int32_t title = 0; title < kCardTitles; ++title) {
    // Titles already unlocked are passed over, so running the check again doesn't count them
    // twice.
    if (save.TestUnlockA(UnlockKind::kTitles, title) != 0) continue;
    if (IsTitleConditionMet(save, kTitleConditions[title])) unlocked += Unlock103Kind(save, title, 1) == 1 ? 1 : 0;
  }
  return unlocked;
}
