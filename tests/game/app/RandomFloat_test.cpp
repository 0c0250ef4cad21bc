/*
 * Checks that RandomFloat maps a 32-bit draw linearly onto a range, from lo at 0 to hi at
 * 0xffffffff, using a source that returns a preset value.
 */
#include <gtest/gtest.h>

#include "game/app/RandomRange.h"

namespace ui {
namespace {

struct FixedRandom final : IRandomSource {
  uint32_t value = 0;
  uint32_t Next() override { return value; }
};

TEST(RandomFloatTest, BothEndsOfTheRangeAreReached) {
  // The ends may be reversed: in 3..1 the highest draw gives 1.
  const struct {
    uint32_t next;
    float lo, hi, result;
  } kCases[] = {{0, 0, 199, 0},          {0xffffffffu, 0, 199, 199}, {0x80000000u, 0, 199, 99.5f},
                {0x80000000u, -2, 2, 0}, {0xffffffffu, 3, 1, 1},     {0, 3, 1, 3}};
  FixedRandom rng;
  for (const auto& c : kCases) {
    rng.value = c.next;
    EXPECT_NEAR(RandomFloat(rng, c.lo, c.hi), c.result, 1e-4f) << c.next << " in " << c.lo << ".." << c.hi;
  }
}

}  // namespace
}  // namespace ui
