/*
 * Picks the room's next script by chance, setting idle scripts against event scripts whose
 * affinity conditions hold at that moment. ChooseNext has CollectCandidates rebuild the candidate
 * list through TestCondition, then draws from the selection's own generator and moves the current
 * id to previous_. Affinity comes in through IVRAffinity, which CSaveAffinity answers from the
 * save record.
 */
#include "game/room/support/CVRScriptSelection.h"

#include <algorithm>
#include <cstring>

#include "game/app/save/CKruSaveData.h"

namespace LumisongRoom {

namespace {

constexpr int32_t kSingers = 9;
constexpr int32_t kIdleChoices = 8;
constexpr int32_t kLastEventInProgress = 298;

// Rank condition: `rank` must be the singer's rank; level condition: the
// level must lie in lo..hi.
bool Passes(const IVRAffinity& affinity, int32_t singer, bool rank, int8_t lo, int8_t hi) {
  if (rank) return affinity.GetRank(singer) == lo;
  const auto level = static_cast<int8_t>(affinity.GetLevel(singer));
  return level >= lo && level <= hi;
}

}  // namespace

int32_t CSaveAffinity::GetLevel(int32_t singer) const { return save_.GetAffection(singer); }
int32_t CSaveAffinity::GetRank(int32_t singer) const { return save_.AffectionRank(singer); }

void CVRScriptSelection::Reset() {
  current_ = previous_ = -1;
  // Every field becomes -1, which makes a rank condition asking for rank -1; with ranks of 0 to 2
  // a blank record never holds.
  std::memset(conditions_, 0xff, sizeof conditions_);
  std::fill(std::begin(candidates_), std::end(candidates_), 0);
  std::fill(std::begin(candidateSingers_), std::end(candidateSingers_), kNoSinger);
  candidateCount_ = 0;
  chosenSinger_ = kNoSinger;
}

void CVRScriptSelection::SetRankCondition(int32_t index, int8_t singer, int8_t ownRank, int8_t other,
                                          int8_t otherRank) {
  if (index < 0 || index >= kConditionRecords) return;
  tagVRCondition& record = conditions_[index];
  record.singer = singer;
  record.ownLow = ownRank;
  record.other = other;
  record.otherLow = otherRank;
}

void CVRScriptSelection::SetCondition(int32_t index, const tagVRCondition& record) {
  if (index >= 0 && index < kConditionRecords) conditions_[index] = record;
}

bool CVRScriptSelection::TestCondition(int32_t index, int32_t singer, const IVRAffinity& affinity,
                                       uint8_t& chosen) const {
  const tagVRCondition& record = conditions_[index];
  // A single high of -1 puts both singers under the rank test, where only the lows are compared.
  const bool rank = record.ownHigh == -1 || record.otherHigh == -1;
  if (record.singer != -1 && record.singer != singer) return false;
  if (!Passes(affinity, singer, rank, record.ownLow, record.ownHigh)) return false;
  if (record.other == -1) {
    // The lowest-numbered other singer that passes is taken, even if several would.
    for (int32_t other = 0; other < kSingers; ++other) {
      if (other != singer && Passes(affinity, other, rank, record.otherLow, record.otherHigh)) {
        chosen = static_cast<uint8_t>(other);
        return true;
      }
    }
    return false;
  }
  // A named singer outside 0 to 8 has no affinity to pass.
  if (record.other < 0 || record.other >= kSingers) return false;
  if (!Passes(affinity, record.other, rank, record.otherLow, record.otherHigh)) return false;
  chosen = static_cast<uint8_t>(record.other);
  return true;
}

void CVRScriptSelection::CollectCandidates(int32_t singer, const IVRAffinity& affinity) {
  std::fill(std::begin(candidates_), std::end(candidates_), 0);
  std::fill(std::begin(candidateSingers_), std::end(candidateSingers_), kNoSinger);
  candidateCount_ = 0;
  for (int32_t index = 0; index < kConditionRecords && candidateCount_ < kMaxCandidates; ++index) {
    uint8_t chosen = kNoSinger;
    if (!TestCondition(index, singer, affinity, chosen)) continue;
    candidates_[candidateCount_] = index;
    candidateSingers_[candidateCount_] = chosen;
    ++candidateCount_;
  }
}

int32_t CVRScriptSelection::RandomIn(int32_t lo, int32_t hi) {
  if (hi < lo) return lo;
  return lo + static_cast<int32_t>(random_.Next() % static_cast<uint32_t>(hi - lo + 1));
}

int32_t CVRScriptSelection::ChooseNext(int32_t singer, const IVRAffinity& affinity) {
  CollectCandidates(singer, affinity);
  previous_ = current_;
  const int32_t n = candidateCount_;
  if (n >= 1) {
    // Drawing from ten times the candidate count keeps the event chance at one in ten for any
    // count, and p then serves as the index. With 3 candidates the draw is 0 to 29: 0 to 2 pick an
    // event, 3 to 29 an idle script.
    const int32_t p = RandomIn(0, 10 * n - 1);
    if (p < n) {
      current_ = kFirstEventScript + candidates_[p];
      chosenSinger_ = candidateSingers_[p];
      return current_;
    }
  }
  current_ = kFirstIdleScript + RandomIn(0, kIdleChoices - 1);
  // The draw gives 216 to 223, and 223 stands for the singer's own script: singer 4 gets 227.
  // Singers 0 to 8 fill 223 to 231, just below the first event script.
  if (current_ == kFirstOwnIdleScript) current_ = kFirstOwnIdleScript + singer;
  // Both ids lead to the one that fits the singer, so that script comes up for two of the eight
  // draws. On the idle path chosenSinger_ keeps the value of the last event.
  if (current_ == 220 || current_ == 221) current_ = singer == 2 || singer == 4 ? 221 : 220;
  return current_;
}

int32_t EventIndexOfScript(int32_t id) {
  return id >= kFirstEventScript && id <= kLastEventInProgress ? id - kFirstEventScript : -1;
}

}  // namespace LumisongRoom
