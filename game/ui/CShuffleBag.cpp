/*
 * Shuffles by random swaps and serves values by rotating the array.
 */
#include "game/ui/CShuffleBag.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace ui {

void CShuffleBag::Clear() {
  count = 0;
  position = 0;
  std::fill(std::begin(entries), std::end(entries), -1);
}

void CShuffleBag::Init(const int32_t* values, int32_t n, IRandomSource& rng) {
  Clear();
  count = std::clamp(n, 0, kCapacity);
  std::copy(values, values + count, entries);
  Shuffle(false, rng);
}

void CShuffleBag::Shuffle(bool avoidRepeat, IRandomSource& rng) {
  position = 0;
  if (count < 2) return;
  int32_t tracked = 0;  // where the value that was first has gone
  auto exchange = [&] {
    const int32_t i = RandomRange(rng, 0, count - 1);
    const int32_t j = RandomRange(rng, 0, count - 1);
    std::swap(entries[i], entries[j]);
    // Example: tracked 0 with i 2 and j 0 makes tracked 2.
    if (i == tracked) {
      tracked = j;
    } else if (j == tracked) {
      tracked = i;
    }
  };
  for (int k = 0; k < kCapacity; ++k) exchange();
  while (avoidRepeat && tracked == 0) exchange();
}

void CShuffleBag::Next(IRandomSource& rng) {
  ++position;
  if (position < count) {
    // With {5, 8, 2} two calls serve 8 and 2; the third starts a new cycle, and 2, then at the
    // front, is the one kept from coming first.
    std::rotate(entries, entries + 1, entries + count);
  } else {
    Shuffle(true, rng);
  }
}

}  // namespace ui
