// The system save record: the player's whole persistent progress, written
// to and read from the memory stick byte for byte, so its layout (286,040
// bytes, little-endian, every reserved area included) is a file format.
// Other code reaches it only through these operations. Every index, whether
// a caller's or one read from the record itself, is checked: out of range,
// a writer writes nothing and a reader reads 0 (null for a record pointer).
#pragma once

#include <cstdint>

#include "game/app/save/SaveRecords.h"
#include "game/app/save/UnlockKinds.h"
#include "game/app/save/tagProfileCard.h"
#include "platform/io/io.h"

inline constexpr int32_t kReceivedCards = 50;
// The received cards the player may protect.
inline constexpr int32_t kProtectedCardLimit = 10;
inline constexpr int32_t kSongSlots = 147;
inline constexpr int32_t kRoomSlotsPerSinger = 11;
inline constexpr int32_t kPlayLists = 3;
// 999 h 59 min 59.999999 s in microseconds: the cap of play and edit time.
inline constexpr uint64_t kTimeCap = 3599999999999ull;

class CKruSaveData {
 public:
  // Every sub-record reset, then the defaults.
  CKruSaveData();

  // Writes the defaults of a new game over the whole record; reads the local
  // clock and the wireless MAC address for the room stamp and the own card.
  void SetDefaults();

  // Unlock bit sets (see UnlockKinds.h). Set A writes mark new bits and
  // refresh the own card's percentage of the kind; set B writes mark new
  // bits and set the news flag; set C keeps no marks.
  int32_t SetUnlockA(UnlockKind kind, int32_t n, int32_t value);
  int32_t SetUnlockB(UnlockKind kind, int32_t n, int32_t value);
  int32_t SetUnlockC(UnlockKind kind, int32_t n, int32_t value);
  int32_t TestUnlockA(UnlockKind kind, int32_t n) const;
  int32_t TestUnlockB(UnlockKind kind, int32_t n) const;
  int32_t TestUnlockC(UnlockKind kind, int32_t n) const;
  int32_t IsNewA(UnlockKind kind, int32_t n) const;
  int32_t IsNewB(UnlockKind kind, int32_t n) const;
  // Sets or clears a set-A new mark without touching the set.
  int32_t SetNewMarkA(UnlockKind kind, int32_t n, int32_t value);
  // Sets or clears a set-B new mark (the catalogue's new mark) alone.
  int32_t SetNewMarkB(UnlockKind kind, int32_t n, int32_t value);
  int32_t SetSongDifficulty(int32_t difficulty, int32_t song, int32_t value);
  int32_t TestSongDifficulty(int32_t difficulty, int32_t song) const;
  // Owned counts of the kinds that keep them; layout types hold 0..9.
  void SetLayoutTypeCount(int32_t type, int32_t value);
  int32_t GetOwnedCount(UnlockKind kind, int32_t n) const;
  // Adds `delta` to an owned count, kept within 0..9.
  void AddOwnedCount(UnlockKind kind, int32_t n, int32_t delta);
  bool OwnedCountAtLeast(UnlockKind kind, int32_t n, int32_t value) const;
  // One of play condition `kind`'s six stock counters (0..9) goes down
  // by 1, not below 0.
  void UseConditionStock(int32_t kind);

  // Readers of set A.
  bool IsModuleOwned(int32_t module) const;
  bool IsSingerAvailable(int32_t singer) const;  // 1 outside 0..8
  bool IsSongOwned(int32_t song) const;          // 0..46 and extra songs 47..55
  bool IsSongNew(int32_t song) const;
  int32_t SetSongNewMark(int32_t song, int32_t value);
  bool IsCollectionOwned(int32_t entry) const;
  bool AnySongNew(int32_t group) const;
  bool AnyModuleNewForSinger(int32_t singer) const;

  // Song records.
  SaveSongRecord* GetSongRecord(int32_t slot);
  const SaveSongRecord* GetSongRecord(int32_t slot) const;
  SaveDifficultyRecord* GetDifficulty(int32_t slot, int32_t difficulty);
  const SaveDifficultyRecord* GetDifficulty(int32_t slot, int32_t difficulty) const;
  bool IsClearedFrom(int32_t slot, int32_t difficulty) const;
  bool AnyDifficultyCleared(int32_t slot) const;
  int32_t TotalClears(int32_t slot) const;
  uint16_t SumRanksFrom(int32_t slot, int32_t from) const;
  int32_t SingerClears(int32_t slot, int32_t singer) const;

  // Percentages over the record's sets and song records.
  float ClearedPercent() const;
  float ClearedPercent(int32_t difficulty) const;
  float TopRankPercent() const;
  float TopRankPercent(int32_t difficulty) const;
  float RoomCollectionPercent() const;
  float ModulePercent() const;
  float CollectionPercent() const;
  float TitlePercent() const;
  float SongPercent() const;
  float SongPercentOfGroup(int32_t group) const;
  bool AllClearedFrom(int32_t difficulty) const;

  // Points and per-singer values.
  void SetPoints(uint32_t value);
  void AddPoints(int64_t delta);
  uint32_t GetPoints() const { return points_; }
  void SetTotalPoints(uint32_t value);
  void AddTotalPoints(int64_t delta);
  uint32_t GetTotalPoints() const { return totalPoints_; }
  void SetAffection(int32_t singer, uint32_t value);
  void AddAffection(int32_t singer, int32_t delta);
  int32_t GetAffection(int32_t singer) const;
  int32_t AffectionRank(int32_t singer) const;
  void SetSingerCounter(int32_t singer, uint32_t value);
  void AddSingerCounter(int32_t singer, int32_t delta);
  int32_t GetSingerCounter(int32_t singer) const;
  void SetPlayCounter(uint32_t value);
  void AddPlayCounter(uint32_t delta);
  uint32_t GetPlayCounter() const { return playCounter_; }

  // The hit sound the player chose for the judge: a sample 0 to 8, 9 off.
  // Stored as given; readers treat a value outside 0 to 8 as no sample.
  int32_t GetHitSoundChoice() const { return hitSoundChoice_; }
  void SetHitSoundChoice(int32_t choice) { hitSoundChoice_ = choice; }

  // Times, in microseconds unless named seconds.
  void SetPlayTime(uint64_t microseconds);
  uint64_t GetPlayTime() const { return playTime_; }
  // Adds the accumulated time since `mark` to the play time.
  void BookPlayTime(uint64_t mark);
  void SetEditTime(uint64_t microseconds);
  void AddEditTime(uint64_t microseconds);
  uint64_t GetEditTime() const { return editTime_; }
  // t as hours (mod 1000), minutes, seconds, milliseconds, microseconds.
  static void SplitTime(uint64_t t, uint32_t& hours, uint32_t& minutes, uint32_t& seconds, uint32_t& milliseconds,
                        uint32_t& microseconds);
  void StampRoomVisit();
  // The stamp in seconds; `date`, when given, receives it as a calendar date.
  uint64_t GetRoomVisit(ScePspDateTime* date) const;
  bool RoomVisitExpired() const;

  // Selections, room and theater.
  void SetFirstSelection(int32_t id, const SaveEntry& entry);
  void SetSecondSelection(int32_t id, const SaveEntry& entry);
  int32_t GetFirstSelectionId() const { return firstSelectionId_; }
  int32_t GetSecondSelectionId() const { return secondSelectionId_; }
  const SaveEntry& GetFirstSelectionEntry() const { return firstSelection_; }
  const SaveEntry& GetSecondSelectionEntry() const { return secondSelection_; }
  static int32_t GetEntrySinger(const SaveEntry& entry) { return entry.values[1]; }
  void SetRoomModule(int32_t module);  // at the index of the module's singer
  void SetRoomModuleAt(int32_t singer, int32_t module);
  int32_t GetRoomModule(int32_t singer) const;
  void SetRoomEntry(int32_t singer, const SaveEntry& entry);
  const SaveEntry* GetRoomEntry(int32_t singer) const;
  void SetRoomWord(int32_t singer, int32_t value);
  int32_t GetRoomWord(int32_t singer) const;
  SaveRoomSlot* GetRoomSlot(int32_t singer, int32_t slot);
  void SetTheaterFirst(int32_t id, const SaveEntry& entry);
  void SetTheaterSecond(int32_t id, const SaveEntry& entry);
  int32_t GetTheaterFirstId() const { return theaterFirstId_; }
  int32_t GetTheaterSecondId() const { return theaterSecondId_; }
  const SaveEntry& GetTheaterFirstEntry() const { return theaterFirst_; }
  const SaveEntry& GetTheaterSecondEntry() const { return theaterSecond_; }
  SaveMusicVideoList* GetMusicVideoList(int32_t n);
  SaveMp3List* GetMp3List(int32_t n);
  // Bytes 0..5: two flags, the predecessor bonus, autosave, installed data
  // and the news flag.
  void SetFlagByte(int32_t index, uint8_t value);
  uint8_t GetFlagByte(int32_t index) const;
  uint8_t GetNewsFlag() const { return flags_[5]; }
  void SetBgmVolume(int32_t percent) { bgmVolume_ = percent; }
  void SetSeVolume(int32_t percent) { seVolume_ = percent; }
  int32_t GetBgmVolume() const { return bgmVolume_; }
  int32_t GetSeVolume() const { return seVolume_; }

  // Profile cards.
  tagProfileCard& GetOwnCard() { return ownCard_; }
  const tagProfileCard& GetOwnCard() const { return ownCard_; }
  tagProfileCard* GetReceivedCard(int32_t n);
  const tagProfileCard* GetReceivedCard(int32_t n) const;
  // 1 once kProtectedCardLimit of the received cards are protected.
  bool IsProtectLimitReached() const;
  // Put a card's text back to its default.
  static void ResetCardName(tagProfileCard& card);
  static void ResetCardSongText(tagProfileCard& card);
  static void ResetCardComment(tagProfileCard& card);
  static void ResetCardMemo(tagProfileCard& card);
  float GetCardTopRankPercent(int32_t difficulty) const { return ownCard_.DifficultyRate(difficulty); }
  float AverageTopRankPercent() const { return ownCard_.AverageDifficultyRate(); }
  // Refresh the own card's play rates from the song records.
  void RefreshCardRates(int32_t difficulty);

  // After a load of untrusted bytes: every text ends within its field and
  // every value lies in its range (volumes, points, affection, counters,
  // times, module and singer ids, finite card percentages 0..100).
  void ClampLoaded();

 private:
  friend struct SaveLayoutCheck;

  uint8_t* At(int32_t offset) { return reinterpret_cast<uint8_t*>(this) + offset; }
  const uint8_t* At(int32_t offset) const { return reinterpret_cast<const uint8_t*>(this) + offset; }
  // Bit n of the kind's set at `offset`; 0 when the kind has no such set.
  int32_t TestIn(int32_t offset, UnlockKind kind, int32_t n) const;
  void RefreshKindPercent(UnlockKind kind);
  void ResetUnlockSets();

  uint8_t flags_[6];
  uint8_t padding6_[2];
  int32_t firstSelectionId_;
  SaveEntry firstSelection_;
  int32_t secondSelectionId_;
  SaveEntry secondSelection_;
  int32_t bgmVolume_;
  int32_t seVolume_;
  alignas(8) uint64_t playTime_;
  uint32_t points_;
  uint32_t totalPoints_;
  uint8_t reserved136_[100];
  uint8_t affection_[kSingers];
  uint8_t padding245_;
  uint16_t singerCounters_[kSingers];
  uint8_t reserved264_[900];
  // 1164..1167: padding before the 8-aligned stamp.
  alignas(8) uint64_t roomVisit_;
  int32_t roomModules_[kSingers];
  SaveEntry roomEntries_[kSingers];
  int32_t roomWords_[kSingers];
  SaveRoomSlot roomSlots_[kSingers][kRoomSlotsPerSinger];
  uint8_t reserved2868_[900];
  int32_t theaterFirstId_;
  SaveEntry theaterFirst_;
  int32_t theaterSecondId_;
  SaveEntry theaterSecond_;
  SaveMusicVideoList musicVideoLists_[kPlayLists];
  SaveMp3List mp3Lists_[kPlayLists];
  uint8_t reserved175232_[100];
  // 175,332..175,335: padding before the 8-aligned edit time.
  alignas(8) uint64_t editTime_;
  tagProfileCard ownCard_;
  tagProfileCard receivedCards_[kReceivedCards];
  uint8_t reserved190032_[100];
  uint8_t songFlag_;
  uint8_t padding190133_[3];
  int32_t hitSoundChoice_;
  uint32_t playCounter_;
  SaveSongRecord songs_[kSongSlots];
  uint8_t reserved285400_[100];
  uint8_t unlockSets_[438];
  uint8_t reserved285938_[100];
  uint8_t padding286038_[2];
};
