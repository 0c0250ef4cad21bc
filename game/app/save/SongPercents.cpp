/*
 * Counts the owned songs among the built-in ones and gives that count as a percentage of them all.
 */
#include "game/app/save/SongPercents.h"

#include <cstdint>

#include "game/app/save/CKruSaveData.h"
#include "game/app/save/ContentTables.h"
#include "game/app/save/SaveBits.h"

float BuiltInSongPercent(const CKruSaveData& save) {
  int32_t count = 0;
  for (int32_t song = 0; song < kBuiltInSongs; ++song) count += save.IsSongOwned(song) ? 1 : 0;
  return Percent(count, kBuiltInSongs);
}
