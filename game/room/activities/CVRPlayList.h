// The ordered list of up to 70 pieces that the MP3 and music-video theaters
// play from, and its place in the system save record (three lists of each
// kind). An entry is a game song (by id), a song with a stored text (an
// extra-content song and its name), or an MP3 file of the player (by path).
//
// The saved lists come from the memory stick: their texts are read within
// their fields, and an id that names no song ends the list when read, so a
// read entry always names a game song, an extra-content item below 255 or a
// file.
#pragma once

#include <cstdint>

class CKruSaveData;

namespace ui {
class IRandomSource;
}

namespace LumisongRoom {

inline constexpr int32_t kPlayListCapacity = 70;
inline constexpr int32_t kPlayListTextBytes = 769;
inline constexpr int32_t kPlayListNameBytes = 65;

struct tagPlayListEntry {
  int32_t id;                     // song id, -1 none
  char text[kPlayListTextBytes];  // NUL-terminated
  uint8_t file;                   // 1: the text is a file path, the id unused
};

class CVRPlayList {
 public:
  CVRPlayList() { Clear(); }
  virtual ~CVRPlayList() = default;

  // Every entry cleared (id -1, text zero, file flag 0), name zero, count 0.
  void Clear();

  // Appends {id, empty text, song}; 0 when the list is full.
  int32_t AddSong(int32_t id);
  // Appends {id, text, song}; 0 for a null text or a full list. Texts are
  // cut to 768 bytes.
  int32_t AddSongText(int32_t id, const char* text);
  // Appends {the slot's id (-1 for a cleared slot), path, file}; 0 for a
  // null path or a full list. Paths are cut to 768 bytes.
  int32_t AddFile(const char* path);
  // Entries behind `index` move forward, the last entry is cleared, the
  // count drops by one: 1. An index at or past the count changes nothing: 0.
  int32_t Remove(int32_t index);
  // Exchanges two whole entries (indices 0-69; others do nothing).
  void Swap(int32_t a, int32_t b);
  // Reorders the entries in use with the program's shared shuffle.
  void Shuffle(ui::IRandomSource& rng);
  // Entry `first` goes to position 0 and stays there; the others are
  // shuffled behind it. An index outside the count does nothing.
  void ShuffleKeepingFirst(int32_t first, ui::IRandomSource& rng);

  int32_t GetCount() const { return count_; }
  const char* GetName() const { return name_; }
  // The name zeroed, then at most 64 bytes of `text` (null: empty).
  void SetName(const char* text);
  // Entry queries; an index outside 0-69 answers id -1, an empty text, not
  // in use and not a file.
  int32_t GetEntryId(int32_t index) const;
  const char* GetEntryText(int32_t index) const;
  // An entry is in use when its id is not -1 or its text is not empty.
  bool IsEntryUsed(int32_t index) const;
  bool IsEntryFile(int32_t index) const;

  // Saved list `slot` (0-2) of the save record appended to this one, its
  // name taken: 1. A slot outside 0-2 or a saved list without a name: 0,
  // nothing changed.
  int32_t ReadMusicVideoList(CKruSaveData& save, int32_t slot);
  int32_t ReadMp3List(CKruSaveData& save, int32_t slot);
  // This list written over saved list `slot` (0-2): 1; another slot: 0.
  // A music-video list keeps 36 bytes of each text; an MP3 list keeps the
  // entries up to the first one not in use, and a game song's id alone.
  int32_t WriteMusicVideoList(CKruSaveData& save, int32_t slot) const;
  int32_t WriteMp3List(CKruSaveData& save, int32_t slot) const;

 private:
  static void ClearEntry(tagPlayListEntry& entry);
  tagPlayListEntry* NextSlot();

  tagPlayListEntry entries_[kPlayListCapacity];
  char name_[kPlayListNameBytes];
  int32_t count_ = 0;
};

}  // namespace LumisongRoom
