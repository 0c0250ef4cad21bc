#include "game/app/RandomRange.h"

namespace ui {

int32_t RandomRange(IRandomSource& rng, int32_t lo, int32_t hi) {
  if (lo > hi) return lo;
  const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
  // A span of 2^32 wraps to 0: every value is in range.
  const uint32_t value = rng.Next();
  return static_cast<int32_t>(static_cast<uint32_t>(lo) + (span == 0 ? value : value % span));
}

float RandomFloat(IRandomSource& rng, float lo, float hi) {
  return lo + (hi - lo) * static_cast<float>(rng.Next()) / 4294967295.0f;
}

}  // namespace ui
