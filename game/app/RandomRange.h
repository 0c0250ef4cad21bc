// Random integers and floats in a closed range over a 32-bit generator.
#pragma once

#include <cstdint>

namespace ui {

// A source of 32-bit random values; the program-wide generator answers
// through it.
class IRandomSource {
 public:
  virtual uint32_t Next() = 0;

 protected:
  ~IRandomSource() = default;
};

// lo + (next mod (hi - lo + 1)) when lo <= hi; lo otherwise (one value is
// still drawn only in the first case).
int32_t RandomRange(IRandomSource& rng, int32_t lo, int32_t hi);

// lo + (hi - lo) x next / 4294967295: uniform over [lo, hi], both ends
// included; one value drawn.
float RandomFloat(IRandomSource& rng, float lo, float hi);

}  // namespace ui
