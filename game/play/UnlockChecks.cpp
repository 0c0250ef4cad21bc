// The rewards of a song's end: the checks over the song just played and the
// grants that mark rewards and queue their notices.
#include <cstring>

#include "game/app/CGameData.h"
#include "game/play/CPlayScene.h"
#include "game/play/SongTable.h"
#include "game/play/UnlockNames.h"

namespace play {
namespace {

// The value is stored as the notice's id, where -1 marks an empty slot.
enum NoticeKind : int32_t {
  kNoticeSong = 0,
  kNoticeFirstClear = 1,
  kNoticeHard = 2,
  kNoticeExtreme = 3,
  kNoticeModule = 4,
  kNoticeListedModule = 5,
  kNoticeList16 = 6,
  kNoticeList24 = 7,
  kNoticeItem = 8,
  kNoticeCollection9 = 9,
  kNoticeCollection10 = 10,
};

constexpr int32_t kFinalSong = 46;
constexpr int32_t kLastRewardSong = 45;
constexpr int32_t kHiddenFirstSong = 15;   // after songs 0 to 15
constexpr int32_t kHiddenSecondSong = 21;  // after any other song
constexpr int32_t kStaffRollEntry = 1;
constexpr int32_t kHard = 2;
constexpr int32_t kExtreme = 3;

// The collection's numbering of the two announced parts.
constexpr int32_t kCollection9Base = 1;
// RunGrant subtracts the base before it formats a range: entries 149 to 152 become 0 to 3.
constexpr int32_t kCollection10Base = 149;

// Gives an empty string, not null, for an id without a record, so the notice formatter gets a
// string either way.
const char* SongTitle(int32_t song) {
  const int32_t* record = GetSongRecord(song);
  if (record == nullptr) return "";
  const char* title = SongRecordPointer<char>(record, kSongText);
  return title != nullptr ? title : "";
}

// Tests songs first to last, both included. The song `skip` is left out, so that a hidden song is
// no condition of its own unlock; -1 leaves out none.
bool AllClearedFrom(const CKruSaveData& save, int32_t first, int32_t last, int32_t skip, int32_t difficulty) {
  for (int32_t song = first; song <= last; ++song) {
    if (song != skip && !save.IsClearedFrom(song, difficulty)) return false;
  }
  return true;
}

}  // namespace

// Every notice of this file passes through here. A full queue drops the new notice and returns
// false; a queued one also raises unlocked_.
bool CPlayScene::QueueNotice(int32_t kind, const char* text) {
  if (noticeCount_ >= kUnlockNotices) return false;
  UnlockNotice& notice = notices_[noticeCount_];
  notice.id = kind;
  std::memset(notice.text, 0, sizeof(notice.text));
  // Copies at most one byte less than the buffer, so the zeroes set above always leave a
  // terminator after a cut text.
  std::memcpy(notice.text, text, strnlen(text, sizeof(notice.text) - 1));
  ++noticeCount_;
  unlocked_ = 1;
  return true;
}

bool CPlayScene::QueueSongNotice(int32_t kind, int32_t song) {
  if (noticeCount_ >= kUnlockNotices) return false;
  char text[kNoticeTextBytes];
  FormatNameNotice(SongTitle(song), text, sizeof(text));
  return QueueNotice(kind, text);
}

// Resets the slots and the count but leaves unlocked_ as it is.
void CPlayScene::EmptyNotices() {
  for (UnlockNotice& notice : notices_) {
    notice.id = -1;
    std::memset(notice.text, 0, sizeof(notice.text));
  }
  noticeCount_ = 0;
}

// Resets the count and unlocked_ but leaves old ids and texts in the slots; QueueNotice overwrites
// them from slot 0.
void CPlayScene::ClearNoticeCount() {
  noticeCount_ = 0;
  unlocked_ = 0;
}

// The result tells whether a notice was queued, not just whether the song opened: the song is
// opened first, and a full queue still gives false.
bool CPlayScene::GrantSong(int32_t song) { return GetGameData().OpenSong(song) && QueueSongNotice(kNoticeSong, song); }

bool CPlayScene::NoticeFirstClear(int32_t song) {
  CGameData& game = GetGameData();
  if (!game.GetFirstClearFlag()) return false;
  // Lowered before queueing, so one raise of the flag gives at most one notice.
  game.SetFirstClearFlag(false);
  return QueueSongNotice(kNoticeFirstClear, song);
}

bool CPlayScene::GrantDifficulty(int32_t song, int32_t difficulty) {
  if (difficulty != kHard && difficulty != kExtreme) return false;
  // Any result but 1 ends the grant without a notice.
  if (GetGameData().GetSaveData().SetSongDifficulty(difficulty, song, 1) != 1) return false;
  return QueueSongNotice(difficulty == kHard ? kNoticeHard : kNoticeExtreme, song);
}

// Applies one grant to the game data, and queues a notice only if that call reports a change. This
// lets the checks below offer the same grants after every song. The three item kinds share one
// notice kind; the collection kinds return from inside the switch, since their text is a number
// range and not a name.
bool CPlayScene::RunGrant(const Grant& grant) {
  CGameData& game = GetGameData();
  bool isNew = false;
  int32_t kind = kNoticeItem;
  switch (grant.kind) {
    case GrantKind::kModule:
      isNew = game.GiveModule(grant.first);
      kind = kNoticeModule;
      break;
    case GrantKind::kListModule:
      isNew = game.ListModule(grant.first);
      kind = kNoticeListedModule;
      break;
    case GrantKind::kList16:
      isNew = game.OpenList16(grant.first);
      kind = kNoticeList16;
      break;
    case GrantKind::kList24:
      isNew = game.OpenList24(grant.first);
      kind = kNoticeList24;
      break;
    case GrantKind::kItemA:
      isNew = game.OpenItemA(grant.first);
      break;
    case GrantKind::kItemB:
      isNew = game.OpenItemB(grant.first);
      break;
    case GrantKind::kItemC:
      isNew = game.OpenItemC(grant.first);
      break;
    case GrantKind::kCollection9:
    case GrantKind::kCollection10: {
      const bool first = grant.kind == GrantKind::kCollection9;
      if (!game.OpenCollectionRange(grant.first, grant.last)) return false;
      const int32_t base = first ? kCollection9Base : kCollection10Base;
      char text[kNoticeTextBytes];
      FormatRangeNotice(grant.first - base, grant.last - base, text, sizeof(text));
      return QueueNotice(first ? kNoticeCollection9 : kNoticeCollection10, text);
    }
  }
  if (!isNew) return false;
  char name[kNoticeTextBytes];
  char text[kNoticeTextBytes];
  FormatRewardName(grant.kind, grant.first, name, sizeof(name));
  FormatNameNotice(name, text, sizeof(text));
  return QueueNotice(kind, text);
}

// A single reward fills both ends of the grant's range with its number; RunGrant reads only the
// first for these kinds.
bool CPlayScene::GrantModule(int32_t module) {
  return RunGrant({GrantKind::kModule, static_cast<int16_t>(module), static_cast<int16_t>(module)});
}
bool CPlayScene::ListModule(int32_t module) {
  return RunGrant({GrantKind::kListModule, static_cast<int16_t>(module), static_cast<int16_t>(module)});
}
bool CPlayScene::GrantList16(int32_t n) {
  return RunGrant({GrantKind::kList16, static_cast<int16_t>(n), static_cast<int16_t>(n)});
}
bool CPlayScene::GrantList24(int32_t n) {
  return RunGrant({GrantKind::kList24, static_cast<int16_t>(n), static_cast<int16_t>(n)});
}
bool CPlayScene::GrantItemA(int32_t n) {
  return RunGrant({GrantKind::kItemA, static_cast<int16_t>(n), static_cast<int16_t>(n)});
}
bool CPlayScene::GrantItemB(int32_t n) {
  return RunGrant({GrantKind::kItemB, static_cast<int16_t>(n), static_cast<int16_t>(n)});
}
bool CPlayScene::GrantItemC(int32_t n) {
  return RunGrant({GrantKind::kItemC, static_cast<int16_t>(n), static_cast<int16_t>(n)});
}

bool CPlayScene::GrantCollection(int32_t first, int32_t last, int32_t kind) {
  if (kind != kNoticeCollection9 && kind != kNoticeCollection10) return false;
  return RunGrant({kind == kNoticeCollection9 ? GrantKind::kCollection9 : GrantKind::kCollection10,
                   static_cast<int16_t>(first), static_cast<int16_t>(last)});
}

// Play type 0 passes as well as type 1. With `needsClear` the rank must be 2 or more, so rank 1
// earns nothing here.
bool CPlayScene::RewardsAllowed(bool needsClear) const {
  const int32_t playType = GetGameData().GetPlayType();
  if (playType != 0 && playType != kPlaySong) return false;
  return !needsClear || clearRank_ >= 2;
}

bool CPlayScene::CheckNextSongUnlock() {
  if (!RewardsAllowed(true)) return false;
  const int32_t next = NextSongOf(songId_);
  // A negative number means that no song follows, and is tested before the grant.
  return next >= 0 && GrantSong(next);
}

// The song just played picks the group to test. After song 7, songs 0 to 14 must be cleared from
// difficulty 1 on to open song 15; after song 30, songs 16 to 45 except 21 must be, to open song
// 21.
bool CPlayScene::CheckHiddenSongUnlock() {
  const CKruSaveData& save = GetGameData().GetSaveData();
  constexpr int32_t kNormal = 1;
  if (songId_ >= 0 && songId_ <= kHiddenFirstSong) {
    return AllClearedFrom(save, 0, kHiddenFirstSong - 1, -1, kNormal) && GrantSong(kHiddenFirstSong);
  }
  return AllClearedFrom(save, kHiddenFirstSong + 1, kLastRewardSong, kHiddenSecondSong, kNormal) &&
         GrantSong(kHiddenSecondSong);
}

bool CPlayScene::CheckFirstClear() { return GetGameData().GetPlayType() == kPlaySong && NoticeFirstClear(songId_); }

bool CPlayScene::CheckHardUnlock() {
  // Playing at difficulty 1 or above opens level 2; the check below asks for 2 or above to open
  // level 3.
  return RewardsAllowed(true) && GetGameData().difficulty >= 1 && GrantDifficulty(songId_, kHard);
}

bool CPlayScene::CheckExtremeUnlock() {
  return RewardsAllowed(true) && GetGameData().difficulty >= kHard && GrantDifficulty(songId_, kExtreme);
}

// Needs no clear rank for the song just played, because the conditions come from the save data
// alone. Each difficulty is tested by itself, so one call can give the rewards of several.
bool CPlayScene::CheckCompletionRewards() {
  if (!RewardsAllowed(false)) return false;
  const CKruSaveData& save = GetGameData().GetSaveData();
  bool queued = false;
  for (int32_t difficulty = 0; difficulty < kDifficulties; ++difficulty) {
    if (!save.AllClearedFrom(difficulty)) continue;
    size_t count = 0;
    const Grant* grants = CompletionRewards(difficulty, count);
    // The |= runs each grant even after one has queued a notice; a short-circuiting "or" would
    // skip the rest.
    for (size_t i = 0; i < count; ++i) queued |= RunGrant(grants[i]);
  }
  return queued;
}

bool CPlayScene::CheckSongRewards() {
  if (!RewardsAllowed(true) || songId_ < 0 || songId_ > kLastRewardSong) return false;
  const CKruSaveData& save = GetGameData().GetSaveData();
  size_t count = 0;
  const SongReward* rewards = SongRewards(count);
  bool queued = false;
  for (size_t i = 0; i < count; ++i) {
    const SongReward& reward = rewards[i];
    // The save data decides, not the difficulty just played, so a reward for an earlier clear of
    // this song is also given here.
    if (reward.song != songId_ || !save.IsClearedFrom(songId_, reward.difficulty)) continue;
    queued |= RunGrant(reward.grant);
  }
  return queued;
}

// Needs songs 0 to 45 cleared from difficulty 0 on. It queues no notice: staffRoll_ is raised only
// when the collection entry newly opens, and otherwise keeps its value.
void CPlayScene::CheckStaffRollUnlock() {
  if (!RewardsAllowed(true)) return;
  const CKruSaveData& save = GetGameData().GetSaveData();
  if (!AllClearedFrom(save, 0, kLastRewardSong, -1, 0)) return;
  if (GetGameData().OpenCollection(kStaffRollEntry)) staffRoll_ = 1;
}

}  // namespace play
