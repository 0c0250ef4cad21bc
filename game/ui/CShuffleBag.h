// A shuffled order of up to 70 values without an immediate repeat across
// cycles. The current value is always entries[0].
#pragma once

#include <cstdint>

#include "game/app/RandomRange.h"

namespace ui {

class CShuffleBag {
 public:
  static constexpr int kCapacity = 70;

  // Count 0, position 0, every entry -1.
  void Clear();
  // Clear, then the first n values (n is cut to 0..kCapacity) in a shuffled
  // order.
  void Init(const int32_t* values, int32_t n, IRandomSource& rng);
  // Starts a cycle: position 0 and 70 random exchanges; with avoidRepeat
  // the value that was first does not stay first. Bags of fewer than two
  // values stay as they are.
  void Shuffle(bool avoidRepeat, IRandomSource& rng);
  // Moves to the next value of the cycle (rotating the entries left), or
  // starts a new cycle whose first value differs from the last one served.
  void Next(IRandomSource& rng);

  int32_t count = 0;
  int32_t position = 0;  // values served in this cycle minus one
  int32_t entries[kCapacity] = {};
};

}  // namespace ui
