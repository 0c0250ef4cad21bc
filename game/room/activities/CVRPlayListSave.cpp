// The play lists' records in the system save record. What is read comes
// from the memory stick: texts are taken within their fields, and an id
// that names no song ends the list.
#include <cstddef>
#include <cstring>

#include "game/app/save/CKruSaveData.h"
#include "game/app/system/CopyField.h"
#include "game/room/activities/CVRPlayList.h"

namespace LumisongRoom {
namespace {

// Game songs of the MP3 theater's list (0-55) and of the music videos
// (0-46); an extra-content song follows them as its item number (0-254).
constexpr int32_t kMp3GameSongs = 56;
constexpr int32_t kMusicVideoGameSongs = 47;
constexpr int32_t kExtraItems = 255;

bool IsListSong(int32_t id, int32_t gameSongs) { return id >= 0 && id < gameSongs + kExtraItems; }

// A saved text field as a terminated text of at most size - 1 bytes, as
// the field is written: the field may lack its NUL.
template <size_t N>
const char* FieldText(const char (&field)[N], char (&text)[N]) {
  const size_t length = strnlen(field, N - 1);
  std::memcpy(text, field, length);
  text[length] = 0;
  return text;
}

template <class List>
bool HasName(const List& list) {
  return list.name[0] != 0;
}

}  // namespace

int32_t CVRPlayList::ReadMusicVideoList(CKruSaveData& save, int32_t slot) {
  const SaveMusicVideoList* record = save.GetMusicVideoList(slot);
  if (!record || !HasName(*record)) return 0;
  char name[sizeof record->name];
  SetName(FieldText(record->name, name));
  for (int32_t i = 0; i < kPlayListEntries; ++i) {
    const int32_t id = record->ids[i];
    if (!IsListSong(id, kMusicVideoGameSongs)) break;
    char text[sizeof record->texts[i]];
    AddSongText(id, FieldText(record->texts[i], text));
  }
  return 1;
}

int32_t CVRPlayList::ReadMp3List(CKruSaveData& save, int32_t slot) {
  const SaveMp3List* record = save.GetMp3List(slot);
  if (!record || !HasName(*record)) return 0;
  char name[sizeof record->name];
  SetName(FieldText(record->name, name));
  for (int32_t i = 0; i < kPlayListEntries; ++i) {
    const int32_t id = record->ids[i];
    char text[sizeof record->texts[i]];
    FieldText(record->texts[i], text);
    if (id == -1) {
      if (text[0] == 0) break;
      AddFile(text);
    } else if (!IsListSong(id, kMp3GameSongs)) {
      break;
    } else if (id >= kMp3GameSongs) {
      AddSongText(id, text);
    } else {
      AddSong(id);
    }
  }
  return 1;
}

int32_t CVRPlayList::WriteMusicVideoList(CKruSaveData& save, int32_t slot) const {
  SaveMusicVideoList* record = save.GetMusicVideoList(slot);
  if (!record) return 0;
  record->Reset();
  CopyField(record->name, sizeof record->name, name_);
  for (int32_t i = 0; i < kPlayListCapacity; ++i) {
    record->ids[i] = entries_[i].id;
    CopyField(record->texts[i], sizeof record->texts[i], entries_[i].text);
  }
  return 1;
}

int32_t CVRPlayList::WriteMp3List(CKruSaveData& save, int32_t slot) const {
  SaveMp3List* record = save.GetMp3List(slot);
  if (!record) return 0;
  record->Reset();
  CopyField(record->name, sizeof record->name, name_);
  for (int32_t i = 0; i < kPlayListCapacity && IsEntryUsed(i); ++i) {
    const tagPlayListEntry& entry = entries_[i];
    if (entry.file) {
      CopyField(record->texts[i], sizeof record->texts[i], entry.text);
    } else {
      record->ids[i] = entry.id;
      if (entry.id >= kMp3GameSongs) CopyField(record->texts[i], sizeof record->texts[i], entry.text);
    }
  }
  return 1;
}

}  // namespace LumisongRoom
