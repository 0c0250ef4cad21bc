// What the effect instructions' files share: the script's value units.
#pragma once

#include <cstdint>

namespace play {

// A word in thousandths (positions, angles, milliseconds) as a float.
inline float PvThousandths(int32_t word) { return static_cast<float>(word) * 0.001f; }

}  // namespace play
