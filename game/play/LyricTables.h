// The built-in songs' lyric tables: one table a song (0 to 46) of lines of 41
// bytes, each a zero-terminated, zero-padded line of game text. Script line
// number i + 1 shows line i. Song 46 has no lyrics: one empty line.
#pragma once

#include <cstdint>

namespace play {

inline constexpr int32_t kLyricSongs = 47;
inline constexpr int32_t kLyricLineBytes = 41;

// Lines of song `song`'s table; 0 for a song outside 0 to 46.
int32_t GetLyricLineCount(int32_t song);
// Line `line` of song `song`'s table (41 bytes); null for a song or line
// outside its table.
const char* GetLyricLine(int32_t song, int32_t line);

}  // namespace play
