// The parameter words of each music-video script opcode: the play scene's
// script player walks scripts by them, and the edit builds and converts its
// script by them.
#pragma once

#include <cstdint>

namespace play {

inline constexpr int32_t kPvOpcodeCount = 49;

// Parameter words per opcode, as the player's table counts them: opcode 26
// counts 1 here, which is its edit-script form (song scripts carry 2).
inline constexpr int32_t kPvParamCounts[kPvOpcodeCount] = {
    0, 1,  4, 2, 2, 2, 11, 3, 2, 6,  // 0-9
    2, 1,  6, 2, 1, 1, 3,  2, 3, 4,  // 10-19
    3, 4,  2, 3, 1, 0, 1,  4, 2, 2,  // 20-29
    1, 21, 0, 3, 2, 5, 1,  1, 7, 1,  // 30-39
    1, 2,  1, 2, 1, 2, 3,  3, 1,     // 40-48
};
static_assert(sizeof(kPvParamCounts) / sizeof(kPvParamCounts[0]) == kPvOpcodeCount, "all 49 opcodes");

}  // namespace play
