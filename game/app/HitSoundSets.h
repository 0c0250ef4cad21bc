// The hit-sound sets an edit can choose (set 0 the default): the sound
// bank each hit of its notes plays.
#pragma once

#include <cstdint>

inline constexpr int32_t kHitSoundSetCount = 43;

struct HitSoundSetRow {
  int32_t soundId;  // -1: no bank (the default set)
};

// The row of set 0..42; null for any other index.
const HitSoundSetRow* GetHitSoundSetEntry(int32_t set);
