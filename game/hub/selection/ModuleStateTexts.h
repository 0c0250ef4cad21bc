// What both module states show of the song they came from (none when they
// came from the menu): the song's modules and title, the two text lines of
// its singers' names beside the thumbnail, and the states' notices.
#pragma once

#include <cstdint>

#include "game/hub/core/CThumbnail.h"

namespace MyRoom {

// The song's first and second modules (-1 none); both -1 with a singer
// count of 0.
struct ModuleSong {
  int32_t first;
  int32_t second;
};
ModuleSong GetModuleSong(int32_t singerCount);
// The chosen song's title ("" with a singer count of 0).
const char* GetModuleSongTitle(int32_t singerCount);

// The two lines: the names of the song's singers at (352, 103) and
// (352, 136), when the states came from a song the player owns (every
// extra-content song counts); else empty.
void SetSongSingerLines(ThumbnailText (&lines)[2], int32_t singerCount, const ModuleSong& song);
// Prints the lines in white at `alpha`, then resets the print colour.
void DrawSongSingerLines(const ThumbnailText (&lines)[2], float alpha);

// The notice banner emptied, then 41, 27 and (from a song) 26 in the
// module window or 41 and (from a song) 27 in the category window, then 2
// and 11, slid in.
void ShowModuleNotices(int32_t singerCount, bool moduleWindow);

}  // namespace MyRoom
