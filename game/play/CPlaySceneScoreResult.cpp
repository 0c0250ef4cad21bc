// The result of a finished song: clear rank, points, the play's record and
// best values in the save record, the save's points and affections.
#include <algorithm>

#include "game/app/CGameData.h"
#include "game/app/save/DifficultyRecord.h"
#include "game/play/CPlayScene.h"

namespace play {
namespace {

constexpr int32_t kFinalSong = 46;
constexpr int32_t kCounterMax = 9999;

}  // namespace

// A failed song still earns the rank 0 entry of its difficulty, since rank 0 is a valid column of
// the table.
int32_t CPlayScene::ComputePoints(int32_t difficulty, int32_t rank, int32_t songId) {
  // Edit play and the final song earn nothing.
  if (GetGameData().GetPlayType() >= kPlayEditTest || songId == kFinalSong) {
    pointsEarned_ = 0;
    return 0;
  }
  pointsEarned_ = PointsForLevel(PointsTableEntry(difficulty, rank), GetDifficultyLevel(difficulty));
  return pointsEarned_;
}

// Rank, points and cap are worked out before anything is stored, because the save calls below use
// their results. With completed at 0 the rank stays 0.
void CPlayScene::ComputePlayResult(int32_t completed) {
  CGameData& game = GetGameData();
  CKruSaveData& save = game.GetSaveData();
  const int32_t playType = game.GetPlayType();
  const int32_t difficulty = game.difficulty;

  clearRank_ = 0;
  if (completed != 0) {
    // Widened to 64 bits so that the product with 100 cannot overflow; 45 hits of 60 notes give
    // 75.
    bonus_.percent = bonus_.notes[1] > 0 ? static_cast<int32_t>(int64_t{bonus_.hits} * 100 / bonus_.notes[1]) : 0;
    clearRank_ =
        ClearRankFor(noteCount_, gradeCounts_[0] + gradeCounts_[1], combo_, referenceNotes_, gradeCounts_[4] > 0);
  }
  pointsEarned_ = 0;
  if (playType < kPlayEditTest) ComputePoints(difficulty, clearRank_, songId_);
  // The cap below comes after the points, so points and the first singer's affection follow the
  // uncapped rank. A protected play of rank 4 is recorded as rank 1, yet brings the first singer
  // 4, while the others get -1 from the capped rank.
  uncappedRank_ = clearRank_;
  if (condition_.protect != 0 && clearRank_ > 1) clearRank_ = 1;

  if (playType == kPlaySong) {
    // Read before RecordResult receives the save, so that this play cannot count as an earlier
    // clear.
    const bool clearedBefore = save.AnyDifficultyCleared(songId_);
    RecordResult(save, game.GetSaveNotes(), firstModule_, songId_, difficulty, clearRank_, condition_.active, 1);
    if (clearedBefore) game.GetSaveNotes().firstClear = 0;
    CheckStaffRollUnlock();
  }

  // Limited only after the rank is known, and before the casts to 16 bits below, which would wrap
  // larger counts.
  for (int32_t& count : gradeCounts_) count = std::clamp(count, 0, kCounterMax);
  noteCount_ = std::clamp(noteCount_, 0, kCounterMax);
  maxCombo_ = std::clamp(maxCombo_, 0, kCounterMax);

  // Extra songs keep their records through the extra-content loader; edit
  // play has no song record.
  const bool builtIn = songSource_ != -1 && songId_ >= 0 && songId_ < kFinalSong;
  SaveDifficultyRecord* record = builtIn ? save.GetDifficulty(songId_, difficulty) : nullptr;
  if (record != nullptr) {
    // A negative score would turn into a huge unsigned value, so it is raised to 0 first.
    if (RaiseBestScore(*record, static_cast<uint32_t>(std::max(score_, 0))) != 0) newRecord_ = 1;
    RaiseSecondBest(*record, static_cast<uint32_t>(maxCombo_));
    for (int32_t grade = 0; grade < kGrades; ++grade) {
      RaiseMax(*record, grade, static_cast<uint16_t>(gradeCounts_[grade]));
    }
  }

  if (playType < kPlayEditTest) {
    save.AddPoints(pointsEarned_);
    save.AddTotalPoints(pointsEarned_);
    // The final song leaves the first singer's affection alone, but the other characters still
    // change.
    const bool firstChanges = songId_ != kFinalSong;
    const int32_t first = characterIndexes_[0];
    affectionChange_ = firstChanges ? FirstSingerAffection(uncappedRank_) : 0;
    for (int32_t singer = 0; singer < kSingers; ++singer) {
      if (singer == first) {
        if (firstChanges) save.AddAffection(singer, affectionChange_);
      } else {
        save.AddAffection(singer, OtherSingerAffection(clearRank_));
      }
    }
  }
}

}  // namespace play
