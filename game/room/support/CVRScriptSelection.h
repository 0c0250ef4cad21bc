// Which room script runs next: an idle script, common or the singer's own,
// or, one time in ten while conditions on the singers' affinity hold, the
// event script of one of those conditions. The conditions are 68 records of
// six signed bytes that the room scripts write.
#pragma once

#include <cstdint>

#include "game/app/Random.h"

class CKruSaveData;

namespace LumisongRoom {

inline constexpr int32_t kConditionRecords = 68;
inline constexpr int32_t kMaxCandidates = 10;
inline constexpr int32_t kFirstIdleScript = 216;
inline constexpr int32_t kFirstOwnIdleScript = 223;
inline constexpr int32_t kFirstEventScript = 232;
inline constexpr uint8_t kNoSinger = 255;

// A condition record: singer (-1 any), own low, own high, other singer (-1
// any but the room's), other low, other high. Own or other high of -1 makes
// it a rank condition on own low and other low.
struct tagVRCondition {
  int8_t singer, ownLow, ownHigh, other, otherLow, otherHigh;
};
static_assert(sizeof(tagVRCondition) == 6);

// A singer's affinity level (0 to 100) and rank (0 to 2).
class IVRAffinity {
 public:
  virtual int32_t GetLevel(int32_t singer) const = 0;
  virtual int32_t GetRank(int32_t singer) const = 0;

 protected:
  ~IVRAffinity() = default;
};

// The save record's affinity bytes and their ranks.
class CSaveAffinity final : public IVRAffinity {
 public:
  explicit CSaveAffinity(const CKruSaveData& save) : save_(save) {}
  int32_t GetLevel(int32_t singer) const override;
  int32_t GetRank(int32_t singer) const override;

 private:
  const CKruSaveData& save_;
};

class CVRScriptSelection {
 public:
  CVRScriptSelection() { Reset(); }

  // After set-up: no current or previous script, every condition byte 255.
  void Reset();
  // Seeds the selection's own generator from the local clock.
  void SeedFromClock() { SeedRandomFromClock(random_); }
  void Seed(uint32_t seed) { random_.Seed(seed); }
  void SetSetupWord(int32_t word) { setupWord_ = word; }
  int32_t GetSetupWord() const { return setupWord_; }

  // Bytes 0, 1, 3 and 4 of record `index` (own high and other high stay).
  // Nothing for an index outside 0 to 67.
  void SetRankCondition(int32_t index, int8_t singer, int8_t ownRank, int8_t other, int8_t otherRank);
  void SetCondition(int32_t index, const tagVRCondition& record);
  const tagVRCondition& GetCondition(int32_t index) const { return conditions_[index]; }

  // Whether record `index` holds for the room's singer; the other singer
  // found goes to `chosen`.
  bool TestCondition(int32_t index, int32_t singer, const IVRAffinity& affinity, uint8_t& chosen) const;
  // The first ten conditions that hold, in index order.
  void CollectCandidates(int32_t singer, const IVRAffinity& affinity);
  // Collects the candidates, then picks the next script id: it becomes the
  // current script, the old one the previous.
  int32_t ChooseNext(int32_t singer, const IVRAffinity& affinity);

  int32_t GetCurrentScript() const { return current_; }
  int32_t GetPreviousScript() const { return previous_; }
  // The other singer of the last condition chosen (255 none).
  uint8_t GetChosenSinger() const { return chosenSinger_; }
  int32_t GetCandidateCount() const { return candidateCount_; }
  int32_t GetCandidate(int32_t n) const { return candidates_[n]; }
  uint8_t GetCandidateSinger(int32_t n) const { return candidateSingers_[n]; }

  // lo + next mod (hi - lo + 1); lo when hi is below lo.
  int32_t RandomIn(int32_t lo, int32_t hi);

 private:
  int32_t current_ = -1;
  int32_t previous_ = -1;
  CRandom random_;
  int32_t setupWord_ = 0;
  tagVRCondition conditions_[kConditionRecords];
  int32_t candidates_[kMaxCandidates];
  uint8_t candidateSingers_[kMaxCandidates];
  uint8_t chosenSinger_ = kNoSinger;
  int32_t candidateCount_ = 0;
};

// The event index of a running script id: id - 232 for 232 to 298, else -1
// (299 is an event script but holds no event in progress).
int32_t EventIndexOfScript(int32_t id);

}  // namespace LumisongRoom
