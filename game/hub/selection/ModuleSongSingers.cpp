/*
 * Finds the singers behind a song's modules and their face sprites, with -1 passed along wherever
 * there is no singer.
 */
#include "game/hub/selection/ModuleSongSingers.h"

#include "game/app/save/ContentTables.h"

namespace MyRoom {
namespace {

constexpr int32_t kSingers = 9;

// The range test comes first, so ModuleSinger is not asked about -1 or an extra-content id.
int32_t SingerOf(int32_t module) { return module >= 0 && module < kBuiltInModules ? ModuleSinger(module) : -1; }

}  // namespace

SongSingers GetSongSingers(int32_t songFirst, int32_t songSecond, int32_t singerCount) {
  if (singerCount == 0) return {-1, -1};
  return {SingerOf(songFirst), singerCount == 2 ? SingerOf(songSecond) : -1};
}

int32_t GetSingerFaceSprite(int32_t singer) {
  return singer >= 0 && singer < kSingers ? kFirstSingerFaceSprite + singer : -1;
}

}  // namespace MyRoom
