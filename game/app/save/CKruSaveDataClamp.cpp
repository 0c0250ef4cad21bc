/*
 * Brings a loaded record back within its limits, in place. ClampLoaded walks the fields in record
 * order and hands texts, entries, cards, lists and counters to the small helpers above it. Numbers
 * beyond a cap are cut to it, while ids that make no sense are replaced by a default. The unlock
 * bits themselves are left as loaded.
 */
#include <algorithm>
#include <cmath>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"

namespace {

constexpr uint32_t kPointsCap = 9999999;
constexpr uint32_t kTotalPointsCap = 99999999;
constexpr uint8_t kAffectionCap = 100;
constexpr uint16_t kSingerCounterCap = 1111;
constexpr uint32_t kPlayCounterCap = 999;
constexpr uint16_t kResultCounterCap = 9999;
constexpr int32_t kOwnedCountCap = 9;

template <size_t N>
void EndText(char (&text)[N]) {
  // A shorter text keeps its own earlier end; a text filling the field loses its last byte.
  text[N - 1] = '\0';
}

// A volume of 0..100 in steps of 10.
int32_t ClampVolume(int32_t percent) { return std::clamp(percent, 0, 100) / 10 * 10; }

// The finite test comes first because clamp would let NaN through. Infinity becomes 0 too, not
// 100.
float ClampPercent(float percent) { return std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f; }

void ClampEntry(SaveEntry& entry) {
  EndText(entry.name);
  // Value 1 is the entry's singer; -1 is accepted and replaces any id outside the singers' range.
  if (entry.values[1] < -1 || entry.values[1] >= kSingers) entry.values[1] = -1;
}

void ClampCard(tagProfileCard& card) {
  EndText(card.name);
  EndText(card.songText);
  EndText(card.comment);
  EndText(card.memo);
  card.playTime = std::min(card.playTime, kTimeCap);
  // A card is held to the total points cap, not the lower cap of spendable points_.
  card.points = std::min(card.points, kTotalPointsCap);
  card.overallRate = ClampPercent(card.overallRate);
  for (float& rate : card.difficultyRate) rate = ClampPercent(rate);
  card.roomRate = ClampPercent(card.roomRate);
  card.moduleRate = ClampPercent(card.moduleRate);
  card.collectionRate = ClampPercent(card.collectionRate);
  card.titleRate = ClampPercent(card.titleRate);
  card.counterTotal = std::min<uint16_t>(card.counterTotal, kResultCounterCap);
}

template <size_t N>
void ClampCounters(uint16_t (&counters)[N]) {
  for (uint16_t& counter : counters) counter = std::min(counter, kResultCounterCap);
}

template <class List>
void ClampPlayList(List& list) {
  EndText(list.name);
  for (auto& text : list.texts) EndText(text);
}

}  // namespace

void CKruSaveData::ClampLoaded() {
  // Bytes 0 and 1 stay as loaded; the other four become exactly 0 or 1.
  for (int32_t i = 2; i < 6; ++i) flags_[i] = flags_[i] != 0 ? 1 : 0;
  ClampEntry(firstSelection_);
  ClampEntry(secondSelection_);
  // Rounds down after limiting: 67 becomes 60, and 130 becomes 100.
  bgmVolume_ = ClampVolume(bgmVolume_);
  seVolume_ = ClampVolume(seVolume_);
  playTime_ = std::min(playTime_, kTimeCap);
  points_ = std::min(points_, kPointsCap);
  totalPoints_ = std::min(totalPoints_, kTotalPointsCap);
  for (uint8_t& affection : affection_) affection = std::min(affection, kAffectionCap);
  for (uint16_t& counter : singerCounters_) counter = std::min(counter, kSingerCounterCap);
  for (int32_t singer = 0; singer < kSingers; ++singer) {
    // A built-in module must be the singer's own; extra content counts from 106.
    const int32_t module = roomModules_[singer];
    // The tests run in this order so that ModuleSinger sees only built-in ids. Ids from
    // kBuiltInModules up are kept without a singer check.
    if (module < 0 || (module < kBuiltInModules && ModuleSinger(module) != singer))
      roomModules_[singer] = FirstModuleOfSinger(singer);
    ClampEntry(roomEntries_[singer]);
  }
  ClampEntry(theaterFirst_);
  ClampEntry(theaterSecond_);
  for (SaveMusicVideoList& list : musicVideoLists_) ClampPlayList(list);
  for (SaveMp3List& list : mp3Lists_) ClampPlayList(list);
  editTime_ = std::min(editTime_, kTimeCap);
  ClampCard(ownCard_);
  for (tagProfileCard& card : receivedCards_) ClampCard(card);
  playCounter_ = std::min(playCounter_, kPlayCounterCap);
  for (SaveSongRecord& song : songs_) {
    EndText(song.title);
    for (SaveDifficultyRecord& record : song.difficulties) {
      ClampCounters(record.countersA);
      ClampCounters(record.countersB);
      for (auto& counters : record.singerCounters) ClampCounters(counters);
    }
  }
  // Every kind's owned counts (layout types, both room item kinds, the
  // condition stock): the catalogue and the layout read them as 0 to 9.
  for (const UnlockKindLayout& layout : kUnlockKinds) {
    // A negative offset marks a kind that keeps no owned counts.
    if (layout.counts < 0) continue;
    for (int32_t n = 0; n < layout.entries; ++n) {
      uint8_t& count = *At(layout.counts + n);
      // The byte is read as signed, so 12 becomes 9, but 200 reads as -56 and becomes 0.
      count = static_cast<uint8_t>(std::clamp<int32_t>(static_cast<int8_t>(count), 0, kOwnedCountCap));
    }
  }
}
