// The song's effect-model groups: file 1356 + song id in the object pool's
// groups from 0, one copy a group.
#include "game/app/CObjectPool.h"
#include "game/play/CPlayScene.h"
#include "game/play/SongTable.h"

namespace play {

int32_t CPlayScene::LoadEffectGroups(const int32_t* record) { return LoadSongEffectGroups(songId_, record); }

int32_t LoadSongEffectGroups(int32_t songId, const int32_t* record) {
  const int32_t groups = record != nullptr ? record[kSongEffectGroupCount] : 0;
  if (groups <= 0 || groups > kMaxSongEffectGroups) return 1;
  const int32_t file = kSongEffectFileBase + songId;
  const auto* descriptors = reinterpret_cast<const PoolLoadDescriptor*>(&record[kSongEffectGroupEntries]);
  CObjectPool& pool = GetObjectPool();
  if (groups == 1) return pool.LoadGroup(file, 0, 1, descriptors[0], 0, false);
  const auto* pumps = reinterpret_cast<const stage::PumpSelection*>(&record[kSongEffectGroupFiles]);
  const int32_t done = pool.LoadGroupSpread(file, 0, groups, pumps, descriptors, nullptr, 0, false);
  // The spread load leaves its step at its end: the next load starts anew.
  if (done != 0) pool.ResetLoadState();
  return done;
}

}  // namespace play
