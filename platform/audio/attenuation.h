// Volumes of the middleware kit are attenuations in tenths of a decibel:
// 0 is full level, -960 (or less) is silence.
#pragma once

#include <cstdint>

namespace platform::audio {

constexpr int32_t kSilentAttenuation = -960;

// The linear gain of an attenuation of `tenthsDb`: 10^(v/200), 0 at or below
// -960; levels above 0 are held at full level (the kit only attenuates).
float gainFromAttenuation(int32_t tenthsDb);

}  // namespace platform::audio
