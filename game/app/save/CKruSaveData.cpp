/*
 * Fixes the save record's layout at compile time and fills it with the state of a new game. The
 * constructor zeroes the object, resets its sub-records and calls SetDefaults, which goes through
 * the record block by block. The unlock sets come near the end, because ResetUnlockSets writes
 * them through the normal unlock writers, which also refresh the own card's percentages and set
 * the news flag. The card must therefore be initialized earlier, and the news flag cleared
 * afterwards.
 */
#include "game/app/save/CKruSaveData.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "game/app/save/ContentTables.h"
#include "platform/rtc/rtc.h"

// The record is stored byte for byte: its size and the places of its fields
// are the save file's layout.
struct SaveLayoutCheck {
  // Needed for copying the record to and from the file as raw bytes; standard layout is what makes
  // offsetof dependable below.
  static_assert(std::is_trivially_copyable_v<CKruSaveData>);
  static_assert(std::is_standard_layout_v<CKruSaveData>);
  // The last reserved area ends at 286,038; two padding bytes round the size up to a multiple of
  // 8.
  static_assert(sizeof(CKruSaveData) == 286040);
  static_assert(offsetof(CKruSaveData, firstSelectionId_) == 8);
  static_assert(offsetof(CKruSaveData, secondSelectionId_) == 60);
  static_assert(offsetof(CKruSaveData, bgmVolume_) == 112);
  static_assert(offsetof(CKruSaveData, playTime_) == 120);
  static_assert(offsetof(CKruSaveData, points_) == 128);
  static_assert(offsetof(CKruSaveData, affection_) == 236);
  static_assert(offsetof(CKruSaveData, singerCounters_) == 246);
  static_assert(offsetof(CKruSaveData, roomVisit_) == 1168);
  static_assert(offsetof(CKruSaveData, roomModules_) == 1176);
  static_assert(offsetof(CKruSaveData, roomEntries_) == 1212);
  static_assert(offsetof(CKruSaveData, roomWords_) == 1644);
  static_assert(offsetof(CKruSaveData, roomSlots_) == 1680);
  static_assert(offsetof(CKruSaveData, theaterFirstId_) == 3768);
  static_assert(offsetof(CKruSaveData, theaterSecondId_) == 3820);
  static_assert(offsetof(CKruSaveData, musicVideoLists_) == 3872);
  static_assert(offsetof(CKruSaveData, mp3Lists_) == 12692);
  static_assert(offsetof(CKruSaveData, editTime_) == 175336);
  static_assert(offsetof(CKruSaveData, ownCard_) == 175344);
  static_assert(offsetof(CKruSaveData, receivedCards_) == 175632);
  static_assert(offsetof(CKruSaveData, songFlag_) == 190132);
  static_assert(offsetof(CKruSaveData, playCounter_) == 190140);
  static_assert(offsetof(CKruSaveData, songs_) == 190144);
  static_assert(offsetof(CKruSaveData, unlockSets_) == 285500);
  static_assert(offsetof(CKruSaveData, reserved285938_) == 285938);
};

namespace {

// The members that the defaults put in each set of a kind, as ranges
// [first, last]; {0, -1} is no member.
struct Members {
  int32_t first, last;
  const int32_t* list;  // or these entries, when not null
  int32_t listSize;
};

// One row gives a kind's defaults for sets A, B and C. A column for a set the kind lacks has no
// effect, since ResetUnlockSets checks the set's offset first.
struct KindDefaults {
  UnlockKind kind;
  Members a, b, c;
};

constexpr Members kNone{0, -1, nullptr, 0};
constexpr int32_t kDefaultModules[] = {0, 61, 69, 75};
constexpr int32_t kDefaultSongs[] = {22, 23, 27, 39, 46};
constexpr int32_t kDefaultCollection[] = {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// The 4 must match the list's length, because IsMember reads that many entries.
constexpr Members kModules{0, -1, kDefaultModules, 4};
constexpr Members kFirst{0, 0, nullptr, 0};

// In the order of the kinds' table.
constexpr KindDefaults kKindDefaults[] = {
    {UnlockKind::kModules, kModules, kModules, kModules},
    {UnlockKind::kSingers, {0, 8, nullptr, 0}, kNone, kNone},
    {UnlockKind::kNineKind, kFirst, kFirst, kFirst},
    {UnlockKind::kLayoutCategories, {0, 8, nullptr, 0}, {0, 8, nullptr, 0}, {0, 8, nullptr, 0}},
    {UnlockKind::kLayoutTypes, kNone, kFirst, kFirst},
    {UnlockKind::kRoomItems, kNone, kFirst, kFirst},
    {UnlockKind::kSecondRoomItems, kNone, kFirst, kFirst},
    {UnlockKind::kSixtySevenKind, kNone, kNone, kNone},
    {UnlockKind::kSixKind, kNone, {0, 5, nullptr, 0}, {0, 5, nullptr, 0}},
    {UnlockKind::kSongs, {0, -1, kDefaultSongs, 5}, kNone, kNone},
    {UnlockKind::kExtraSongs, {0, 8, nullptr, 0}, kNone, kNone},
    {UnlockKind::kCollection, {0, -1, kDefaultCollection, 11}, kNone, kNone},
    {UnlockKind::kTitles, kFirst, kNone, kNone},
};

// A list takes precedence over the range, so kModules matches 61 through its list although its
// range 0 to -1 is empty.
bool IsMember(const Members& members, int32_t n) {
  if (members.list == nullptr) return n >= members.first && n <= members.last;
  for (int32_t i = 0; i < members.listSize; ++i) {
    if (members.list[i] == n) return true;
  }
  return false;
}

// Rounds the width in bits up to whole bytes: 9 bits clear 2 bytes, including the unused bits of
// the last one.
void ZeroSet(uint8_t* bytes, int32_t width) { std::memset(bytes, 0, static_cast<std::size_t>((width + 7) / 8)); }

}  // namespace

CKruSaveData::CKruSaveData() {
  // Comes first, as it would wipe anything set before it. It also clears the padding, so no stray
  // memory contents reach the file.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  firstSelection_.Reset();
  secondSelection_.Reset();
  for (SaveEntry& entry : roomEntries_) entry.Reset();
  for (auto& singer : roomSlots_) {
    for (SaveRoomSlot& slot : singer) slot.Reset();
  }
  theaterFirst_.Reset();
  theaterSecond_.Reset();
  for (SaveMusicVideoList& list : musicVideoLists_) list.Reset();
  for (SaveMp3List& list : mp3Lists_) list.Reset();
  ownCard_.Init();
  for (tagProfileCard& card : receivedCards_) card.Clear();
  std::memset(songs_, 0, sizeof songs_);
  SetDefaults();
}

// Also works over a record already in use, so it resets each sub-record itself instead of relying
// on the constructor's zeroing.
void CKruSaveData::SetDefaults() {
  // 1. General block.
  flags_[0] = 1;
  flags_[1] = 1;
  flags_[2] = flags_[3] = flags_[4] = flags_[5] = 0;
  firstSelectionId_ = 0;
  firstSelection_.Reset();
  secondSelectionId_ = 75;
  secondSelection_.Reset();
  bgmVolume_ = 70;
  seVolume_ = 70;
  SetPlayTime(0);
  points_ = 0;
  SetTotalPoints(0);
  std::memset(reserved136_, 0, sizeof reserved136_);
  // 2. Per-singer block.
  std::memset(affection_, 50, sizeof affection_);
  for (int32_t singer = 0; singer < kSingers; ++singer) SetSingerCounter(singer, 0);
  std::memset(reserved264_, 0, sizeof reserved264_);
  // 3. Room block.
  StampRoomVisit();
  // The same module that ClampLoaded falls back to when a loaded one does not fit the singer.
  for (int32_t singer = 0; singer < kSingers; ++singer) roomModules_[singer] = FirstModuleOfSinger(singer);
  for (SaveEntry& entry : roomEntries_) entry.Reset();
  std::memset(roomWords_, 0, sizeof roomWords_);
  for (auto& singer : roomSlots_) {
    for (SaveRoomSlot& slot : singer) slot.Reset();
  }
  std::memset(reserved2868_, 0, sizeof reserved2868_);
  // 4. Theater block.
  theaterFirstId_ = 0;
  theaterFirst_.Reset();
  theaterSecondId_ = 0;
  theaterSecond_.Reset();
  for (SaveMusicVideoList& list : musicVideoLists_) list.Reset();
  for (SaveMp3List& list : mp3Lists_) list.Reset();
  std::memset(reserved175232_, 0, sizeof reserved175232_);
  // 5. Card block.
  editTime_ = 0;
  // Has to precede ResetUnlockSets, whose set A writes store percentages in this card.
  ownCard_.Init();
  for (tagProfileCard& card : receivedCards_) card.Clear();
  std::memset(reserved190032_, 0, sizeof reserved190032_);
  // 6. Song block.
  songFlag_ = 1;
  // Choice 0 is the first sample, so hit sounds start switched on; 9 would be off.
  hitSoundChoice_ = 0;
  playCounter_ = 0;
  std::memset(songs_, 0, sizeof songs_);
  std::memset(reserved285400_, 0, sizeof reserved285400_);
  // 7. Bit sets, through the same writers as play, so that the card's
  // percentages agree with them; the marks are then cleared so that no
  // default shows as new.
  ResetUnlockSets();
  std::memset(reserved285938_, 0, sizeof reserved285938_);
  // 8.
  flags_[5] = 0;
}

// For each kind in the table, clears the sets and marks, writes each entry's default through the
// unlock writers, then clears the marks those writes left behind.
void CKruSaveData::ResetUnlockSets() {
  // The owned counts start at zero with their sets.
  std::memset(unlockSets_, 0, sizeof unlockSets_);
  for (const KindDefaults& defaults : kKindDefaults) {
    const UnlockKindLayout& layout = LayoutOf(defaults.kind);
    // A negative offset means that the kind has no such set or marks.
    for (int32_t offset : {layout.setA, layout.marksA, layout.setB, layout.marksB, layout.setC}) {
      if (offset >= 0) ZeroSet(At(offset), layout.width);
    }
    // Zeros are written as well as ones, so the writers run for each entry even when a kind has no
    // defaults.
    for (int32_t n = 0; n < layout.entries; ++n) {
      if (layout.setA >= 0) SetUnlockA(defaults.kind, n, IsMember(defaults.a, n) ? 1 : 0);
      if (layout.setB >= 0) SetUnlockB(defaults.kind, n, IsMember(defaults.b, n) ? 1 : 0);
      if (layout.setC >= 0) SetUnlockC(defaults.kind, n, IsMember(defaults.c, n) ? 1 : 0);
    }
    if (layout.marksA >= 0) ZeroSet(At(layout.marksA), layout.width);
    if (layout.marksB >= 0) ZeroSet(At(layout.marksB), layout.width);
    // The song-per-difficulty sets follow the songs.
    if (defaults.kind == UnlockKind::kSongs) {
      for (int32_t difficulty = 0; difficulty < kDifficulties; ++difficulty) {
        // The sets lie 6 bytes apart: difficulty 2 starts 12 bytes after kSongDifficultySets.
        ZeroSet(At(kSongDifficultySets + 6 * difficulty), kSongDifficultyWidth);
        // Difficulty 0 gets songs 0 to 46 and difficulty 1 songs 0 to 45; for the others -1 keeps
        // the loop from running.
        const int32_t last = difficulty == 0 ? 46 : difficulty == 1 ? 45 : -1;
        for (int32_t song = 0; song <= last; ++song) SetSongDifficulty(difficulty, song, 1);
      }
    }
  }
}
