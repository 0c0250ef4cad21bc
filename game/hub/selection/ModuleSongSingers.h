// The chosen song's singers as the module states show them beside the list:
// a face picture for each in the module thumbnail and their names in the two
// text lines. The song's modules come from its record; an extra-content
// song's record is the catalogue's and may name anything, so a module
// outside the built-in ones stands for no singer rather than for singer 0.
#pragma once

#include <cstdint>

namespace MyRoom {

// Singer indices 0 to 8; -1: none shown.
struct SongSingers {
  int32_t first;
  int32_t second;
};
// The singers of the song's modules: none with no song (a singer count of
// 0), the first's with one, also the second's with two (none when the song
// names no second module).
SongSingers GetSongSingers(int32_t songFirst, int32_t songSecond, int32_t singerCount);

// The thumbnail's face sprite of singer 0 to 8 (sprite group 2); -1 for none.
inline constexpr int32_t kFirstSingerFaceSprite = 47;
int32_t GetSingerFaceSprite(int32_t singer);

}  // namespace MyRoom
