// Points, per-singer values, times, selections, room state and cards of the
// save record.
#include <algorithm>
#include <cstring>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/DefaultCardTexts.h"
#include "platform/rtc/rtc.h"

namespace {

constexpr uint32_t kPointsCap = 9999999;
constexpr uint32_t kTotalPointsCap = 99999999;
constexpr uint32_t kSingerCounterCap = 1111;
constexpr uint32_t kPlayCounterCap = 999;
constexpr uint64_t kVisitLifetime = 21600;  // six hours, in seconds

bool ValidSinger(int32_t singer) { return singer >= 0 && singer < kSingers; }

// Adds in 64 bits, so a negative delta stops at 0 instead of wrapping to a huge unsigned value:
// 100 with -250 gives 0. At the other end, 9,999,990 plus 50 under a cap of 9,999,999 gives
// 9,999,999.
uint32_t ClampedSum(uint32_t value, int64_t delta, uint32_t cap) {
  return static_cast<uint32_t>(std::clamp<int64_t>(int64_t{value} + delta, 0, cap));
}

// The local time as seconds since 1970; 0 when the clock cannot be read.
uint64_t LocalSeconds() {
  ScePspDateTime local{};
  SceUInt64 seconds = 0;
  if (sceRtcGetCurrentClockLocalTime(&local) != 0 || sceRtcGetTime64_t(&local, &seconds) != 0) return 0;
  return seconds;
}

// An entry copied field by field, its name bounded by its field.
void CopyEntry(SaveEntry& to, const SaveEntry& from) {
  to.contentId = from.contentId;
  to.catalogueIndex = from.catalogueIndex;
  std::memcpy(to.name, from.name, sizeof to.name);
  // The name is copied as raw bytes, so the last byte is set to zero to end a name that fills its
  // whole field.
  to.name[sizeof to.name - 1] = 0;
  std::copy(std::begin(from.values), std::end(from.values), std::begin(to.values));
}

}  // namespace

void CKruSaveData::SetPoints(uint32_t value) { points_ = std::min(value, kPointsCap); }
void CKruSaveData::AddPoints(int64_t delta) { points_ = ClampedSum(points_, delta, kPointsCap); }

// The card holds its own copy of the total, and it must get the clamped value. AddTotalPoints goes
// through here for that reason; code that changes totalPoints_ directly would leave the card
// behind.
void CKruSaveData::SetTotalPoints(uint32_t value) {
  totalPoints_ = std::min(value, kTotalPointsCap);
  ownCard_.SetPoints(totalPoints_);
}

void CKruSaveData::AddTotalPoints(int64_t delta) { SetTotalPoints(ClampedSum(totalPoints_, delta, kTotalPointsCap)); }

void CKruSaveData::SetAffection(int32_t singer, uint32_t value) {
  if (ValidSinger(singer)) affection_[singer] = static_cast<uint8_t>(std::min<uint32_t>(value, 100));
}

// Affection moves only while the singer's first module is owned, a condition SetAffection does not
// have. The singer is checked first because the module lookup and the array both use it.
void CKruSaveData::AddAffection(int32_t singer, int32_t delta) {
  if (!ValidSinger(singer) || !IsModuleOwned(FirstModuleOfSinger(singer))) return;
  affection_[singer] = static_cast<uint8_t>(ClampedSum(affection_[singer], delta, 100));
}

int32_t CKruSaveData::GetAffection(int32_t singer) const { return ValidSinger(singer) ? affection_[singer] : 0; }

int32_t CKruSaveData::AffectionRank(int32_t singer) const {
  const int32_t affection = GetAffection(singer);
  // Rank 0 covers 0 to 28, rank 1 covers 29 to 78 and rank 2 starts at 79. An invalid singer reads
  // as 0 and so has rank 0.
  return affection < 29 ? 0 : affection < 79 ? 1 : 2;
}

// Stores up to 1111 although GetSingerCounter shows no more than 999. The card gets the sum of the
// stored values: a counter of 1,050 reads as 999 but adds 1,050 to the total. The sum is rebuilt
// from all singers on each change, so it cannot drift.
void CKruSaveData::SetSingerCounter(int32_t singer, uint32_t value) {
  if (!ValidSinger(singer)) return;
  singerCounters_[singer] = static_cast<uint16_t>(std::min(value, kSingerCounterCap));
  uint32_t sum = 0;
  for (uint16_t counter : singerCounters_) sum += counter;
  ownCard_.SetCounterTotal(sum);
}

void CKruSaveData::AddSingerCounter(int32_t singer, int32_t delta) {
  if (ValidSinger(singer)) SetSingerCounter(singer, ClampedSum(singerCounters_[singer], delta, kSingerCounterCap));
}

int32_t CKruSaveData::GetSingerCounter(int32_t singer) const {
  return ValidSinger(singer) ? std::min<int32_t>(singerCounters_[singer], 999) : 0;
}

void CKruSaveData::SetPlayCounter(uint32_t value) { playCounter_ = std::min(value, kPlayCounterCap); }

void CKruSaveData::AddPlayCounter(uint32_t delta) {
  // The sum is made in 64 bits so that a large delta meets the cap instead of wrapping past zero.
  playCounter_ = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{playCounter_} + delta, kPlayCounterCap));
}

void CKruSaveData::SetPlayTime(uint64_t microseconds) {
  playTime_ = microseconds;
  ownCard_.SetPlayTime(playTime_);
}

// Adds the time since the mark, or nothing if the mark lies ahead of the clock. Elapsed time is
// capped before the addition to keep the sum from overflowing, and the sum is capped again because
// SetPlayTime stores what it gets. The mark is not moved here: the caller must renew it, or the
// same stretch is booked twice.
void CKruSaveData::BookPlayTime(uint64_t mark) {
  const uint64_t now = sceRtcGetAccumulativeTime();
  const uint64_t elapsed = now > mark ? now - mark : 0;
  SetPlayTime(std::min(playTime_ + std::min(elapsed, kTimeCap), kTimeCap));
}

void CKruSaveData::SetEditTime(uint64_t microseconds) { editTime_ = std::min(microseconds, kTimeCap); }
// The added time is capped first so the sum cannot overflow before SetEditTime caps it.
void CKruSaveData::AddEditTime(uint64_t microseconds) { SetEditTime(editTime_ + std::min(microseconds, kTimeCap)); }

// Takes microseconds and cuts out each unit by division and remainder: 3,723,004,005 becomes 1 h,
// 2 min, 3 s, 4 ms and 5 us. Hours start again at 0 after 999.
void CKruSaveData::SplitTime(uint64_t t, uint32_t& hours, uint32_t& minutes, uint32_t& seconds, uint32_t& milliseconds,
                             uint32_t& microseconds) {
  hours = static_cast<uint32_t>(t / 3600000000ull % 1000);
  minutes = static_cast<uint32_t>(t / 60000000ull % 60);
  seconds = static_cast<uint32_t>(t / 1000000ull % 60);
  milliseconds = static_cast<uint32_t>(t / 1000ull % 1000);
  microseconds = static_cast<uint32_t>(t % 1000);
}

void CKruSaveData::StampRoomVisit() { roomVisit_ = LocalSeconds(); }

uint64_t CKruSaveData::GetRoomVisit(ScePspDateTime* date) const {
  // If the stored time cannot be converted, the caller gets a zeroed date rather than a
  // half-filled one. The return value is the stored seconds in either case.
  if (date != nullptr && sceRtcSetTime64_t(date, roomVisit_) != 0) *date = ScePspDateTime{};
  return roomVisit_;
}

// An unreadable clock gives 0 and a clock set back lies before the visit; both count as no time
// elapsed, so the visit has not expired. With a current clock, a stored visit of 0 has expired.
// The limit itself counts as expired: 21,600 seconds is enough.
bool CKruSaveData::RoomVisitExpired() const {
  const uint64_t now = LocalSeconds();
  const uint64_t elapsed = now > roomVisit_ ? now - roomVisit_ : 0;
  return elapsed >= kVisitLifetime;
}

void CKruSaveData::SetFirstSelection(int32_t id, const SaveEntry& entry) {
  firstSelectionId_ = id;
  CopyEntry(firstSelection_, entry);
}

void CKruSaveData::SetSecondSelection(int32_t id, const SaveEntry& entry) {
  secondSelectionId_ = id;
  CopyEntry(secondSelection_, entry);
}

// The module decides the singer, so setting one replaces that singer's earlier module. Numbers
// outside the built-in modules are ignored, whereas SetRoomModuleAt stores any module number under
// a valid singer.
void CKruSaveData::SetRoomModule(int32_t module) {
  if (module >= 0 && module < kBuiltInModules) roomModules_[ModuleSinger(module)] = module;
}

void CKruSaveData::SetRoomModuleAt(int32_t singer, int32_t module) {
  if (ValidSinger(singer)) roomModules_[singer] = module;
}

int32_t CKruSaveData::GetRoomModule(int32_t singer) const { return ValidSinger(singer) ? roomModules_[singer] : 0; }

void CKruSaveData::SetRoomEntry(int32_t singer, const SaveEntry& entry) {
  if (ValidSinger(singer)) CopyEntry(roomEntries_[singer], entry);
}

const SaveEntry* CKruSaveData::GetRoomEntry(int32_t singer) const {
  return ValidSinger(singer) ? &roomEntries_[singer] : nullptr;
}

void CKruSaveData::SetRoomWord(int32_t singer, int32_t value) {
  if (ValidSinger(singer)) roomWords_[singer] = value;
}

int32_t CKruSaveData::GetRoomWord(int32_t singer) const { return ValidSinger(singer) ? roomWords_[singer] : 0; }

// Both indexes are checked before the two-level array is read. The pointer leads into the record
// itself, so changes made through it need no write-back.
SaveRoomSlot* CKruSaveData::GetRoomSlot(int32_t singer, int32_t slot) {
  return ValidSinger(singer) && slot >= 0 && slot < kRoomSlotsPerSinger ? &roomSlots_[singer][slot] : nullptr;
}

void CKruSaveData::SetTheaterFirst(int32_t id, const SaveEntry& entry) {
  theaterFirstId_ = id;
  CopyEntry(theaterFirst_, entry);
}

void CKruSaveData::SetTheaterSecond(int32_t id, const SaveEntry& entry) {
  theaterSecondId_ = id;
  CopyEntry(theaterSecond_, entry);
}

SaveMusicVideoList* CKruSaveData::GetMusicVideoList(int32_t n) {
  return n >= 0 && n < kPlayLists ? &musicVideoLists_[n] : nullptr;
}

SaveMp3List* CKruSaveData::GetMp3List(int32_t n) { return n >= 0 && n < kPlayLists ? &mp3Lists_[n] : nullptr; }

// There are six flag bytes, 0 to 5. Byte 5 is also raised by SetUnlockB, so its value does not
// come from this setter alone.
void CKruSaveData::SetFlagByte(int32_t index, uint8_t value) {
  if (index >= 0 && index < 6) flags_[index] = value;
}

uint8_t CKruSaveData::GetFlagByte(int32_t index) const { return index >= 0 && index < 6 ? flags_[index] : 0; }

tagProfileCard* CKruSaveData::GetReceivedCard(int32_t n) {
  return n >= 0 && n < kReceivedCards ? &receivedCards_[n] : nullptr;
}

const tagProfileCard* CKruSaveData::GetReceivedCard(int32_t n) const {
  return n >= 0 && n < kReceivedCards ? &receivedCards_[n] : nullptr;
}

// Counts the protected cards afresh on each call, so there is no counter to keep in step. Reaching
// the limit exactly already gives true.
bool CKruSaveData::IsProtectLimitReached() const {
  return std::count_if(std::begin(receivedCards_), std::end(receivedCards_),
                       [](const tagProfileCard& card) { return card.IsProtected(); }) >= kProtectedCardLimit;
}

// The four resets each put one default text on the card passed in and use nothing from this
// record.
void CKruSaveData::ResetCardName(tagProfileCard& card) { card.SetName(kDefaultCardName); }
void CKruSaveData::ResetCardSongText(tagProfileCard& card) { card.SetSongText(kDefaultCardSongText); }
void CKruSaveData::ResetCardComment(tagProfileCard& card) { card.SetComment(kDefaultCardComment); }
void CKruSaveData::ResetCardMemo(tagProfileCard& card) { card.SetMemo(kDefaultCardMemo); }
