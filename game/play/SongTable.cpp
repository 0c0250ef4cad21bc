#include "game/play/SongTable.h"

#include <cstring>

#include "game/play/SongTableBillboards.h"
#include "game/stage/BuiltInSongRows.h"

namespace play {
namespace {

static_assert(kBuiltInSongs == stage::kBuiltInSongCount, "one record a built-in song row");
static_assert(sizeof(void*) == sizeof(int32_t), "pointer words hold 4-byte pointers");

inline constexpr int32_t kSongTextBlockBytes = 37;
inline constexpr int32_t kOneSinger = 106;
// The motion set of a duet's second singer lies this far after the first's.
inline constexpr int32_t kSecondMotionOffset = 4;
inline constexpr int32_t kCameraTableEntries = 18;

struct SongTable {
  int32_t records[kBuiltInSongs][kSongRecordWords];
  char texts[kBuiltInSongs][kSongTextBlockBytes];
  int32_t motionTables[kBuiltInSongs][6];
  int32_t cameraTables[kBuiltInSongs][kCameraTableEntries];
};

int32_t PointerWord(const void* pointer) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(pointer)); }

void BuildRecord(SongTable& table, int32_t id) {
  const stage::SongTableRow& row = stage::kBuiltInSongRows[id];
  int32_t* words = table.records[id];
  std::memset(words, 0, sizeof(table.records[id]));
  char* text = table.texts[id];
  std::memset(text, 0, kSongTextBlockBytes);
  std::memcpy(text, row.title, strnlen(row.title, kSongTextBlockBytes - 1));
  words[kSongText] = PointerWord(text);
  words[kSongMusic] = row.music;
  words[kSongStageGroupFile] = -1;
  words[kSongStageGroupCount] = 0;
  for (int32_t i = 0; i < kMaxStageModels; ++i) words[kSongStageModels + i] = -1;
  int32_t stageCount = 0;
  for (int32_t file : row.stages) {
    if (file >= 0) words[kSongStageModels + stageCount++] = file;
  }
  // The effect-model groups join the record once the disc carries them.
  words[kSongEffectGroupCount] = 0;
  words[kSongFirstModule] = row.firstModule;
  words[kSongSecondModule] = row.secondModule;
  words[kSongMotionSet] = row.motionSet;
  for (int32_t i = 0; i < kMaxHandItems; ++i) words[kSongHandItems + i] = -1;
  words[kSongCameraScenes] = row.cameras[0];
  words[kSongCameraScenes + 1] = row.cameras[1];
  words[kSongEyeTargets] = row.eyeTargets[0];
  words[kSongEyeTargets + 1] = row.eyeTargets[1];
  words[kSongScriptBase] = 4 * id;
  for (int32_t d = 0; d < 4; ++d) words[kSongLevels + d] = row.levels[d];
  words[kSongPropList] = 0;
  // Body types 2, 1, 0 of the first singer, then of the second.
  int32_t* motions = table.motionTables[id];
  for (int32_t i = 0; i < 3; ++i) {
    motions[i] = row.motionSet;
    motions[3 + i] = row.motionSet < 0 ? -1 : row.motionSet + kSecondMotionOffset;
  }
  words[kSongMotionTable] = PointerWord(motions);
  int32_t* cameras = table.cameraTables[id];
  for (int32_t i = 0; i < kCameraTableEntries; ++i) cameras[i] = i < 9 ? row.cameras[0] : row.cameras[1];
  words[kSongCameraTable] = PointerWord(cameras);

  WriteSongBillboards(id, words);
}

const SongTable& GetTable() {
  static const SongTable* table = [] {
    static SongTable built;
    for (int32_t id = 0; id < kBuiltInSongs; ++id) BuildRecord(built, id);
    return &built;
  }();
  return *table;
}

int32_t ModuleValue(int32_t word) { return word == kOneSinger ? -1 : word; }

}  // namespace

const int32_t* GetSongRecord(int32_t id) {
  if (id < 0 || id >= kBuiltInSongs) return nullptr;
  return GetTable().records[id];
}

int32_t GetSongValues(const CGameData& /*game*/, int32_t song, int32_t* first, int32_t* second) {
  // Extra songs read their record in the game data once the extra-content
  // catalogue arrives; until then they name no default singer.
  const int32_t* record = GetSongRecord(song);
  *first = record != nullptr ? ModuleValue(record[kSongFirstModule]) : -1;
  *second = record != nullptr ? ModuleValue(record[kSongSecondModule]) : -1;
  return 1;
}

}  // namespace play
