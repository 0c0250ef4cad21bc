// The built-in song table: 47 records of 316 words that the play scene's
// loader and the script player index. Words 0 and 313 to 315 hold pointers
// (4 bytes on this machine), the rest integers. Main thread only.
#pragma once

#include <cstdint>

class CGameData;

namespace play {

inline constexpr int32_t kSongRecordWords = 316;
inline constexpr int32_t kBuiltInSongs = 47;

// Words of a song record.
enum SongWord : int32_t {
  kSongText = 0,   // pointer to the song's text block (title first)
  kSongTempo = 1,  // beats a minute
  kSongMusic = 2,
  kSongStageGroupFile = 3,  // -1 none
  kSongStageGroupCount = 4,
  kSongStageGroupParams = 6,
  kSongStageModels = 110,         // -1 ends, at most 26
  kSongEffectGroupCount = 136,    // groups of effect file 1356 + id, 0 none
  kSongEffectGroupEntries = 138,  // a load descriptor (2 words) a group
  kSongEffectGroupFiles = 208,    // a pump selection (4 words) a group
  kSongFirstModule = 281,
  kSongSecondModule = 282,  // 106: one singer
  kSongMotionSet = 283,     // -1: by body type from the motion table
  kSongHandItems = 284,     // -1 ends, at most 20
  kSongCameraScenes = 304,  // two; -1: from the camera table
  kSongEyeTargets = 306,    // two; -1 none
  kSongScriptBase = 308,
  kSongLevels = 309,       // four
  kSongPropList = 313,     // pointer: 7-word entries, -1 ends; null none
  kSongMotionTable = 314,  // pointer: body types 2, 1, 0 of each singer
  kSongCameraTable = 315,  // pointer: 9 entries a camera slot
};
inline constexpr int32_t kMaxStageModels = 26;
inline constexpr int32_t kMaxHandItems = 20;
// The effect groups a record can describe, and the file of song s's groups.
inline constexpr int32_t kMaxSongEffectGroups = 17;
inline constexpr int32_t kSongEffectFileBase = 1356;

// One prop of a song's prop list (word 313); a list ends with a name of -1.
struct SongPropEntry {
  const char* nodeName;  // the stage transform the prop hangs under
  int32_t fileId;
  int32_t cloneSource;  // negative: load the file; else clone that prop slot
  int32_t stageSlot;    // the stage slot holding the transform
  int32_t billboard;
  int32_t billboardMode;
  int32_t randomStart;
};
static_assert(sizeof(SongPropEntry) == 28, "seven words an entry");
// The end entry's first word.
inline constexpr intptr_t kSongPropListEnd = -1;

// The record of song 0 to 46, null for any other id.
const int32_t* GetSongRecord(int32_t id);
// Polls the load of song `songId`'s effect-model groups (file 1356 + id)
// into the object pool's groups from 0, as its record lists them: 1 when
// done or when the record has none, 0 while loading.
int32_t LoadSongEffectGroups(int32_t songId, const int32_t* record);
// The record's pointer word as the pointer it holds.
template <typename T>
const T* SongRecordPointer(const int32_t* record, int32_t word) {
  return reinterpret_cast<const T*>(static_cast<intptr_t>(record[word]));
}
// The song's default singer modules (-1 for none): built-in songs from words
// 281 and 282 (106 reads as -1), extra songs from the game data's extra-song
// record. Returns 1.
int32_t GetSongValues(const CGameData& game, int32_t song, int32_t* first, int32_t* second);

}  // namespace play
