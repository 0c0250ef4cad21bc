#include "game/play/SongTable.h"

#include <cstring>

#include "game/app/BuiltInSongRows.h"
#include "game/app/CGameData.h"
#include "game/app/CObjectPool.h"
#include "game/play/SongTableBillboards.h"

namespace play {
namespace {

static_assert(kBuiltInSongs == stage::kBuiltInSongCount, "one record a built-in song row");
static_assert(sizeof(void*) == sizeof(int32_t), "pointer words hold 4-byte pointers");

inline constexpr int32_t kSongTextBlockBytes = 37;
inline constexpr int32_t kOneSinger = 106;
// The motion set of a duet's second singer lies this far after the first's.
inline constexpr int32_t kSecondMotionOffset = 4;
inline constexpr int32_t kCameraTableEntries = 18;
// The most props a song's list holds, its end entry aside.
inline constexpr int32_t kMaxSongProps = 16;

// Records start on 8 bytes, so that the pump selections of words 208 on
// (an 8-byte end time) are aligned.
struct SongTable {
  alignas(8) int32_t records[kBuiltInSongs][kSongRecordWords];
  char texts[kBuiltInSongs][kSongTextBlockBytes];
  int32_t motionTables[kBuiltInSongs][6];
  int32_t cameraTables[kBuiltInSongs][kCameraTableEntries];
  SongPropEntry props[kBuiltInSongs][kMaxSongProps + 1];
};
static_assert(kSongRecordWords * sizeof(int32_t) % 8 == 0, "every record starts on 8 bytes");
static_assert(kSongEffectGroupEntries + 2 * kMaxSongEffectGroups <= kSongEffectGroupFiles, "descriptors fit");
static_assert(kSongEffectGroupFiles % 2 == 0 && kSongEffectGroupFiles + 4 * kMaxSongEffectGroups <= kSongFirstModule,
              "pump selections fit, 8-byte aligned");

int32_t PointerWord(const void* pointer) { return static_cast<int32_t>(reinterpret_cast<intptr_t>(pointer)); }

// The song's effect groups: one ONCE copy a group, copy g from entry g of
// the file with pump infos 2g and 2g + 1, as the fixed effect files are
// made.
void BuildEffectGroups(int32_t* words, int32_t groups) {
  const int32_t count = groups < 0 ? 0 : (groups > kMaxSongEffectGroups ? kMaxSongEffectGroups : groups);
  words[kSongEffectGroupCount] = count;
  for (int32_t g = 0; g < count; ++g) {
    const PoolLoadDescriptor descriptor{stage::kPlayOnce, 0, 0, {}};
    std::memcpy(&words[kSongEffectGroupEntries + 2 * g], &descriptor, sizeof(descriptor));
    const stage::PumpSelection pumps{2 * g, 2 * g + 1, kFixedEffectLength};
    std::memcpy(&words[kSongEffectGroupFiles + 4 * g], &pumps, sizeof(pumps));
  }
}

// The song's props from its prop list, all under stage slot 0; null when
// it has none.
const SongPropEntry* BuildProps(SongPropEntry* entries, const stage::StagePropRecord* list) {
  if (list == nullptr) return nullptr;
  int32_t n = 0;
  for (; n < kMaxSongProps && list[n].fileId != -1; ++n) {
    const stage::StagePropRecord& prop = list[n];
    entries[n] = {prop.parentNodeName, prop.fileId,        prop.cloneSource, 0,
                  prop.billboard,      prop.billboardMode, prop.randomStart};
  }
  entries[n] = {reinterpret_cast<const char*>(kSongPropListEnd), -1, -1, 0, 0, 0, 0};
  return entries;
}

void BuildRecord(SongTable& table, int32_t id) {
  const stage::SongTableRow& row = stage::kBuiltInSongRows[id];
  int32_t* words = table.records[id];
  std::memset(words, 0, sizeof(table.records[id]));
  char* text = table.texts[id];
  std::memset(text, 0, kSongTextBlockBytes);
  std::memcpy(text, row.title, strnlen(row.title, kSongTextBlockBytes - 1));
  words[kSongText] = PointerWord(text);
  words[kSongTempo] = row.tempo;
  words[kSongMusic] = row.music;
  words[kSongStageGroupFile] = -1;
  words[kSongStageGroupCount] = 0;
  for (int32_t i = 0; i < kMaxStageModels; ++i) words[kSongStageModels + i] = -1;
  int32_t stageCount = 0;
  for (int32_t file : row.stages) {
    if (file >= 0) words[kSongStageModels + stageCount++] = file;
  }
  BuildEffectGroups(words, row.effectGroups);
  words[kSongFirstModule] = row.firstModule;
  words[kSongSecondModule] = row.secondModule;
  words[kSongMotionSet] = row.motionSet;
  for (int32_t i = 0; i < kMaxHandItems; ++i) words[kSongHandItems + i] = row.handItems[i];
  words[kSongCameraScenes] = row.cameras[0];
  words[kSongCameraScenes + 1] = row.cameras[1];
  words[kSongEyeTargets] = row.eyeTargets[0];
  words[kSongEyeTargets + 1] = row.eyeTargets[1];
  words[kSongScriptBase] = 4 * id;
  for (int32_t d = 0; d < 4; ++d) words[kSongLevels + d] = row.levels[d];
  words[kSongPropList] = PointerWord(BuildProps(table.props[id], row.props));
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

int32_t GetSongValues(const CGameData& game, int32_t song, int32_t* first, int32_t* second) {
  const int32_t* record = GetSongRecord(song);
  if (record == nullptr && song > kBuiltInSongs - 1) {
    // Values 7 and 8 of the selected extra song; a module outside the
    // built-in ones names none.
    const SongSelection& extra = game.GetSelectedExtraSong();
    *first = extra.values[5];
    *second = extra.values[6] >= 0 && extra.values[6] <= 105 ? extra.values[6] : -1;
    return 1;
  }
  *first = record != nullptr ? ModuleValue(record[kSongFirstModule]) : -1;
  *second = record != nullptr ? ModuleValue(record[kSongSecondModule]) : -1;
  return 1;
}

}  // namespace play
