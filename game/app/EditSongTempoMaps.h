// The tempo and time-signature maps of the 56 game songs an edit can be
// written on: per song up to 10 {start measure, value} pairs, ended by a
// start measure of -1.
#pragma once

#include <cstdint>

inline constexpr int32_t kEditSongs = 56;
inline constexpr int32_t kEditSongMapPairs = 10;

struct EditSongTempoMap {
  int32_t tempos[kEditSongMapPairs][2];      // {start measure, BPM}
  int32_t signatures[kEditSongMapPairs][2];  // {start measure, signature index}
};

// The map of game song `song`; null outside 0..55.
const EditSongTempoMap* GetEditSongTempoMap(int32_t song);
