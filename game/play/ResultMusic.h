// The music of the result screen: one row of six sound-archive streams per
// singer 0 to 8, the first five for clear ranks 1 to 5, the sixth for a
// failed song.
#pragma once

#include <cstdint>

namespace play {

inline constexpr int32_t kResultMusicSingers = 9;
inline constexpr int32_t kResultMusicEntries = 6;

// The stream for singer 0 to 8 and clear rank 0 to 5; -1 (no music) for a
// singer or rank outside those.
int32_t GetResultMusic(int32_t singer, int32_t rank);

}  // namespace play
